// The Print Configuration dialog and the numbers it reads.
#include <gtest/gtest.h>

#include <cstring>

#include "model/design.h"
#include "platform/application.h"
#include "print/print_settings.h"
#include "print/ui/print_config_dialog.h"
#include "resources/dialogs_print.h"
#include "support/modal_script.h"

namespace lw {
namespace {

struct TReadCase {
    const char* Name;
    std::string Text;
    int32_t Value;
};

class ReadSettingNumberTest : public ::testing::TestWithParam<TReadCase> {};

TEST_P(ReadSettingNumberTest, ReadsAsTheDialogDoes) {
    EXPECT_EQ(ReadSettingNumber(GetParam().Text), GetParam().Value)
        << "\"" << GetParam().Text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadSettingNumberTest,
    ::testing::Values(TReadCase{"Empty", "", 0}, TReadCase{"Blanks", "   ", 0},
                      TReadCase{"Plain", "12", 12}, TReadCase{"LeadingBlanks", "   25", 25},
                      TReadCase{"Negative", "-7", -7}, TReadCase{"Plus", "+8", 8},
                      TReadCase{"PlusMinus", "+-8", 0}, TReadCase{"WithUnit", "12mm", 0},
                      TReadCase{"TrailingBlank", "12 ", 0}, TReadCase{"Decimal", "1.5", 0},
                      TReadCase{"Letters", "ten", 0},
                      TReadCase{"Largest", "2147483647", 2147483647},
                      TReadCase{"Smallest", "-2147483648", -2147483647 - 1},
                      TReadCase{"Overflow", "2147483648", 0},
                      // Only 30 characters are read: the digits after them are not seen.
                      TReadCase{"ThirtyCharacters", std::string(28, ' ') + "4567", 45},
                      TReadCase{"DigitsPastThirty", std::string(29, '0') + "1" + "9", 1}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TCentreCase {
    const char* Name;
    int32_t Min, Max;
    double Centre;
};

class PrintCentreTest : public ::testing::TestWithParam<TCentreCase> {};

TEST_P(PrintCentreTest, RoundsToTheHalfCellWithHalvesUp) {
    EXPECT_DOUBLE_EQ(PrintCentreOf(GetParam().Min, GetParam().Max), GetParam().Centre);
}

INSTANTIATE_TEST_SUITE_P(Table, PrintCentreTest,
                         ::testing::Values(TCentreCase{"Columns0To9", 0, 9, 4.5},
                                           TCentreCase{"Rows0To4", 0, 4, 2.0},
                                           TCentreCase{"OneCell", 7, 7, 7.0},
                                           TCentreCase{"OddSpan", 3, 10, 6.5},
                                           TCentreCase{"EmptyDesign", 150, 0, 75.0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PrintCentre, UsedAreaGivesBothMarks) {
    TDesign d;
    d.Stitch(0, 0) = {1, 1, 1, 0};
    d.Stitch(9, 4) = {2, 2, 1, 0};
    TPrintSettings s;
    SetPrintCentre(s, GetUsedArea(d));
    EXPECT_DOUBLE_EQ(s.PrintCentreX, 4.5);
    EXPECT_DOUBLE_EQ(s.PrintCentreY, 2.0);
}

class PrintConfigDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        std::strcpy(design.DesignTitle, "Roses");
        design.Stitch(3, 4) = {5, 5, 1, 0};
        design.Stitch(20, 10) = {6, 6, 1, 0};
        // Values left from an earlier Print.
        settings.ScalePercent = 55;
        settings.MarginTop = 9;
        settings.PrintColours = true;
        settings.ResetChoices();
    }
    int32_t Run(int32_t closeId, const std::function<void(TDialog&)>& act) {
        test::ScopedModalScript modals;
        modals.Dialog("PRINTCON", closeId, act);
        TPrintConfigDialog dialog(nullptr, design, settings);
        return dialog.Execute();
    }
    TDesign design;
    TPrintSettings settings;
};

TEST_F(PrintConfigDialogTest, OpensWithTheDefaultsAndEmptyEdits) {
    Run(IDCANCEL, [](TDialog& d) {
        EXPECT_EQ(d.Template().Caption, "Print Configuration");
        for (int32_t id : {idPrintAutoCrop, idPrintFit, idPrintKeyEach, idPrintSymbol, idPrintGrid,
                           idPrintCentreMarks})
            EXPECT_TRUE(d.GetCheck(id)) << id;
        for (int32_t id :
             {idPrintAll, idPrintAreaManual, idPrintScaleManual, idPrintKeyOwn, idPrintColour})
            EXPECT_FALSE(d.GetCheck(id)) << id;
        for (int32_t id :
             {idPrintFromX, idPrintToX, idPrintFromY, idPrintToY, idPrintPercent, idPrintMarginTop,
              idPrintMarginBottom, idPrintMarginLeft, idPrintMarginRight})
            EXPECT_EQ(d.GetText(id), "") << id;
        EXPECT_EQ(d.GetText(idPrintTitle), "Roses");
    });
}

TEST_F(PrintConfigDialogTest, OkWithNothingTypedGivesTheDefaultsAndZeros) {
    ASSERT_EQ(Run(IDOK, {}), IDOK);
    EXPECT_FALSE(settings.AreaAll);
    EXPECT_FALSE(settings.AreaManual);
    EXPECT_TRUE(settings.ScaleFit);
    EXPECT_FALSE(settings.ScaleManual);
    EXPECT_TRUE(settings.KeyEachSheet);
    EXPECT_TRUE(settings.PrintGrid);
    EXPECT_TRUE(settings.PrintCentreMarks);
    EXPECT_FALSE(settings.PrintColours);
    for (int32_t v :
         {settings.FromX, settings.ToX, settings.FromY, settings.ToY, settings.ScalePercent,
          settings.MarginTop, settings.MarginBottom, settings.MarginLeft, settings.MarginRight})
        EXPECT_EQ(v, 0);
    // The Auto Crop area is the used area at OK.
    EXPECT_EQ(settings.PrintMinX, 3);
    EXPECT_EQ(settings.PrintMinY, 4);
    EXPECT_EQ(settings.PrintMaxX, 20);
    EXPECT_EQ(settings.PrintMaxY, 10);
}

TEST_F(PrintConfigDialogTest, ClicksSetTheSettingsAndOkReadsEveryEdit) {
    Run(IDOK, [](TDialog& d) {
        d.Click(idPrintAreaManual);
        d.Click(idPrintScaleManual);
        d.Click(idPrintKeyOwn);
        d.Click(idPrintColour);
        d.Click(idPrintCentreMarks);
        d.Click(idPrintGrid); // twice: on again
        d.Click(idPrintGrid);
        d.TypeText(idPrintFromX, "2");
        d.TypeText(idPrintToX, "40");
        d.TypeText(idPrintFromY, " 1");
        d.TypeText(idPrintToY, "30");
        d.TypeText(idPrintPercent, "150");
        d.TypeText(idPrintMarginTop, "12mm");
        d.TypeText(idPrintMarginBottom, "-3");
        d.TypeText(idPrintMarginLeft, "10");
        d.TypeText(idPrintMarginRight, "x");
        d.TypeText(idPrintTitle, "Roses and thorns");
    });
    EXPECT_TRUE(settings.AreaManual);
    EXPECT_FALSE(settings.AreaAll);
    EXPECT_TRUE(settings.ScaleManual);
    EXPECT_FALSE(settings.ScaleFit);
    EXPECT_FALSE(settings.KeyEachSheet);
    EXPECT_TRUE(settings.PrintColours);
    EXPECT_FALSE(settings.PrintCentreMarks);
    EXPECT_TRUE(settings.PrintGrid);
    EXPECT_EQ(settings.FromX, 2);
    EXPECT_EQ(settings.ToX, 40);
    EXPECT_EQ(settings.FromY, 1);
    EXPECT_EQ(settings.ToY, 30);
    EXPECT_EQ(settings.ScalePercent, 150);
    EXPECT_EQ(settings.MarginTop, 0);     // a unit after the digits is not a number
    EXPECT_EQ(settings.MarginBottom, -3); // no range check in the dialog
    EXPECT_EQ(settings.MarginLeft, 10);
    EXPECT_EQ(settings.MarginRight, 0);
    EXPECT_STREQ(design.DesignTitle, "Roses and thorns");
}

TEST_F(PrintConfigDialogTest, AllThenAutoCropClearsBothAreaChoices) {
    Run(IDOK, [](TDialog& d) {
        d.Click(idPrintAll);
        d.Click(idPrintAutoCrop);
        d.Click(idPrintSymbol);
    });
    EXPECT_FALSE(settings.AreaAll);
    EXPECT_FALSE(settings.AreaManual);
    EXPECT_FALSE(settings.PrintColours);
}

TEST_F(PrintConfigDialogTest, CancelKeepsTheTitle) {
    Run(IDCANCEL, [](TDialog& d) { d.TypeText(idPrintTitle, "Other"); });
    EXPECT_STREQ(design.DesignTitle, "Roses");
}

TEST_F(PrintConfigDialogTest, TheTitleKeepsThirtyCharacters) {
    Run(IDOK, [](TDialog& d) { d.TypeText(idPrintTitle, std::string(40, 'a')); });
    EXPECT_EQ(std::string(design.DesignTitle), std::string(30, 'a'));
}

} // namespace
} // namespace lw
