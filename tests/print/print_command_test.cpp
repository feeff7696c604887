// "&Print..." and "P&rinter setup..." of the design window, with a printer
// that records the job.
#include <gtest/gtest.h>

#include <cstring>

#include "print/print_fixture.h"
#include "print/ui/print_command.h"
#include "resources/dialogs_print.h"
#include "resources/menu_100.h"
#include "view/design_window_fixture.h"

namespace lw {
namespace {

class PrintCommandTest : public test::DesignWindowTest {
protected:
    void SetUp() override {
        test::DesignWindowTest::SetUp();
        auto printer = std::make_unique<test::TFakePrinter>();
        printer_ = printer.get();
        W().SetPrinter(std::move(printer));
        InstallPrinting(W());
        Stitch(0, 0, 5);
        Stitch(9, 4, 6);
        D().Modified = false;
    }
    std::string Print(TModalScript& script) {
        return test::Scripted(script, [this] { W().ChooseMenuItem(cmPrint); });
    }
    test::TFakePrinter* printer_ = nullptr;
};

TEST_F(PrintCommandTest, PrintsTheChartWithTheDefaults) {
    TModalScript script;
    script.Dialog("PRINTCON", IDOK);
    ASSERT_EQ(Print(script), "");
    ASSERT_EQ(printer_->Titles.size(), 1u);
    EXPECT_EQ(printer_->Titles[0], "LINDWELL");
    ASSERT_EQ(printer_->Pages.size(), 1u);
    // Auto Crop: the used area 0..9 by 0..4, centre marks at 4.5 and 2.0.
    EXPECT_TRUE(printer_->Pages[0].HasText("sheet 1 of 1, columns 1-10, rows 1-5"));
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(D().Stitch(9, 4).UpperColour, 6);
}

TEST_F(PrintCommandTest, CancelPrintsNothing) {
    TModalScript script;
    script.Dialog("PRINTCON", IDCANCEL);
    ASSERT_EQ(Print(script), "");
    EXPECT_TRUE(printer_->Titles.empty());
}

TEST_F(PrintCommandTest, ValuesNoPageCanUseAreRefusedWithAMessage) {
    TModalScript script;
    script
        .Dialog("PRINTCON", IDOK,
                [](TDialog& d) {
                    d.Click(idPrintScaleManual); // and no percent typed: 0 %
                })
        .Message("The chart was not printed. The scale must be more than 0 % (it is 0 %).", "Print",
                 MB_OK | MB_ICONEXCLAMATION, IDOK);
    ASSERT_EQ(Print(script), "");
    EXPECT_TRUE(printer_->Pages.empty());
}

TEST_F(PrintCommandTest, AFailedJobIsReportedAndTheTitleStaysInTheDesign) {
    printer_->Fail = true;
    TModalScript script;
    script.Dialog("PRINTCON", IDOK, [](TDialog& d) { d.TypeText(idPrintTitle, "Spring"); })
        .Message("The chart was not printed. The printer is out of paper.", IDOK);
    ASSERT_EQ(Print(script), "");
    EXPECT_STREQ(D().DesignTitle, "Spring");
    EXPECT_TRUE(D().Modified); // the new title is to be saved
    EXPECT_EQ(D().Stitch(0, 0).UpperColour, 5);
}

TEST_F(PrintCommandTest, EachPrintStartsFromTheDefaultChoices) {
    TModalScript first;
    first.Dialog("PRINTCON", IDOK, [](TDialog& d) {
        d.Click(idPrintColour);
        d.Click(idPrintAll);
    });
    ASSERT_EQ(Print(first), "");
    TModalScript second;
    second.Dialog("PRINTCON", IDOK, [](TDialog& d) {
        EXPECT_TRUE(d.GetCheck(idPrintSymbol));
        EXPECT_TRUE(d.GetCheck(idPrintAutoCrop));
    });
    ASSERT_EQ(Print(second), "");
    // All of 150 x 100 takes six sheets, then Auto Crop one.
    ASSERT_EQ(printer_->Pages.size(), 7u);
    EXPECT_TRUE(printer_->Pages[6].HasText("sheet 1 of 1, columns 1-10, rows 1-5"));
}

TEST_F(PrintCommandTest, TheFabricCountOfDesignInformationSetsTheThreadLengths) {
    TModalScript info;
    info.Dialog("DESINFO", IDOK, [](TDialog& d) { d.TypeText(115, "18"); });
    ASSERT_EQ(test::Scripted(info, [this] { W().ChooseMenuItem(503); }), "");
    EXPECT_EQ(W().FabricCount, 18);
    TModalScript script;
    script.Dialog("PRINTCON", IDOK);
    ASSERT_EQ(Print(script), "");
    ASSERT_EQ(printer_->Pages.size(), 1u);
    EXPECT_TRUE(printer_->Pages[0].HasText("on 18-count fabric"));
}

TEST_F(PrintCommandTest, PrinterSetupUsesTheWindowsPrinterObject) {
    W().ChooseMenuItem(cmPrinterSetup);
    EXPECT_EQ(printer_->Setups, 1);
    EXPECT_EQ(&W().Printer(), printer_);
}

} // namespace
} // namespace lw
