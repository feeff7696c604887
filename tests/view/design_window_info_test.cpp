// The info window, the Design Information dialog, the New Design Size dialog
// and the Help commands.
#include <string>
#include <utility>
#include <vector>

#include "design_window_fixture.h"
#include "platform/core/text_rasteriser.h"
#include "platform/keys.h"
#include "resources/dialogs_view.h"
#include "view/design_info_dialog.h"
#include "view/design_size_dialog.h"
#include "view/help_path.h"
#include "view/info_window.h"

namespace lw::test {
namespace {

// ---- the info window -----------------------------------------------------------------

TEST(InfoText, CoordinatesAreRightAlignedOrDashes) {
    struct TCase {
        int32_t Value, Limit;
        const char* Text;
    };
    const TCase cases[] = {
        {0, 150, "    0"},  {99, 100, "   99"}, {149, 150, "  149"}, {1199, 1200, " 1199"},
        {150, 150, "----"}, {-1, 150, "----"},  {-30, 100, "----"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(InfoCoordinate(c.Value, c.Limit), c.Text) << c.Value;
}

TEST(InfoText, LinesOfTheInfoWindow) {
    TInfoValues v;
    v.MouseCellX = 12;
    v.MouseCellY = 99;
    EXPECT_EQ(InfoLine1(v), " X:   12  Y:   99");
    v.MouseCellX = -1;
    EXPECT_EQ(InfoLine1(v), " X:----  Y:   99");
    EXPECT_EQ(InfoLine2(v), ""); // not in WHMode
    v.WHMode = true;
    EXPECT_EQ(InfoLine2(v), ""); // not before the view has painted
    v.UsedAreaKnown = true;
    EXPECT_EQ(InfoLine2(v), " W:    0  H:    0"); // nothing drawn
    v.UsedMinX = 5, v.UsedMaxX = 24, v.UsedMinY = 7, v.UsedMaxY = 7;
    EXPECT_EQ(InfoLine2(v), " W:   20  H:    1");
}

TEST_F(DesignWindowTest, PointerOverTheTopLeftCellShowsZeroAndNinetyNine) {
    W().MouseMove({24 + 2, 3}, 0);
    EXPECT_EQ(W().MouseCellX, 0);
    EXPECT_EQ(W().MouseCellY, 99);
    EXPECT_EQ(InfoLine1(W().InfoWindow().Values), " X:    0  Y:   99");
    W().MouseMove({10, 3}, 0); // left of column 0
    EXPECT_EQ(InfoLine1(W().InfoWindow().Values), " X:----  Y:   99");
    W().MouseMove({24 + 6 * 149 + 1, 6 * 99 + 1}, 0); // the bottom-right cell
    EXPECT_EQ(InfoLine1(W().InfoWindow().Values), " X:  149  Y:    0");
    // Scrolled by 10 columns and 5 rows, the same point is another cell.
    W().ScrollTo(10, 5);
    W().MouseMove({24 + 2, 3}, 0);
    EXPECT_EQ(W().MouseCellX, 10);
    EXPECT_EQ(W().MouseCellY, 94);
}

TEST_F(DesignWindowTest, InfoWindowSitsTopRightAndDoublesInWHMode) {
    TInfoWindow& info = W().InfoWindow();
    const TSize small{info.ClientRect().Width(), info.ClientRect().Height()};
    ASSERT_GT(small.Width, 0);
    const TPoint corner = W().ScreenToClient({info.WindowRect().Left, info.WindowRect().Top});
    EXPECT_EQ(corner.X + small.Width, W().ClientRect().Width());
    EXPECT_EQ(corner.Y, 3);
    // The text fits: the X and Y line is inside the window.
    EXPECT_LE(TextExtent(InfoFont(), " X: 1199  Y: 1199").Width, small.Width);

    Stitch(5, 7);
    Stitch(24, 7);
    W().ChooseMenuItem(cmInfoWHShow);
    EXPECT_TRUE(V().WHMode);
    EXPECT_TRUE(W().IsMenuItemChecked(504));
    EXPECT_FALSE(W().IsMenuItemChecked(501));
    EXPECT_EQ(info.ClientRect().Height(), 2 * small.Height);
    EXPECT_EQ(InfoLine2(info.Values), " W:   20  H:    1");

    W().ChooseMenuItem(cmInfoHide);
    EXPECT_FALSE(info.IsVisible());
    EXPECT_TRUE(W().IsMenuItemChecked(502));
    EXPECT_FALSE(W().IsMenuItemChecked(504));
    W().ChooseMenuItem(cmInfoShow);
    EXPECT_TRUE(info.IsVisible());
    EXPECT_FALSE(V().WHMode);
    EXPECT_EQ(info.ClientRect().Height(), small.Height);
    EXPECT_TRUE(W().IsMenuItemChecked(501));
    EXPECT_FALSE(W().IsMenuItemChecked(502));
}

TEST_F(DesignWindowTest, InfoWindowSizeReadoutFollowsNewAfterTheRepaint) {
    Stitch(3, 4);
    Stitch(12, 4);
    W().ChooseMenuItem(cmInfoWHShow);
    EXPECT_EQ(InfoLine2(W().InfoWindow().Values), " W:   10  H:    1");
    TModalScript script;
    script.Message("Do you want to save?", IDNO);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmNew); }), "");
    Settle();
    EXPECT_EQ(InfoLine2(W().InfoWindow().Values), " W:    0  H:    0");
}

TEST_F(DesignWindowTest, ClosingTheInfoWindowHidesIt) {
    EXPECT_FALSE(W().InfoWindow().CloseWindow());
    EXPECT_TRUE(W().InfoWindow().IsCreated());
    EXPECT_FALSE(W().InfoWindow().IsVisible());
}

TEST_F(DesignWindowTest, InfoWindowPaintsItsText) {
    W().MouseMove({24 + 2, 3}, 0);
    W().InfoWindow().UpdateWindow();
    const TBitmap& s = W().InfoWindow().Screen();
    int ink = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            ink += s.Pixel(x, y) == kPixelBlack;
    EXPECT_GT(ink, 20);
}

// ---- Design Information -----------------------------------------------------------------

struct TInfoStep {
    int32_t Id;
    const char* Text; // typed into an edit; nullptr clicks the control
    const char* Hpi;  // the calculated texts afterwards
    const char* Width;
    const char* Height;
};

struct TInfoCase {
    const char* Name;
    std::vector<std::pair<int32_t, int32_t>> Stitches;
    const char* ExactW;
    const char* ExactH;
    const char* CropW;
    const char* CropH;
    std::vector<TInfoStep> Steps;
};

const char* const kStars = "******";

const TInfoCase kInfoCases[] = {
    {"OneStitch", {{12, 7}}, "1", "1", "10", "10", {}},
    {"FiveToTwentyFour", {{5, 3}, {24, 3}}, "20", "1", "30", "10", {}},
    {"Empty", {}, "0", "0", "10", "10", {}},
    {"HpiGivesInchesThenCm",
     {{5, 0}, {144, 99}},
     "140",
     "100",
     "150",
     "100",
     {{idInfoExact, nullptr, kStars, kStars, kStars},
      {idInfoHpi, "14", "      14", "   10.00", "    7.14"},
      {idInfoCm, nullptr, "      14", "   25.40", "   18.14"},
      {idInfoInches, nullptr, "      14", "   10.00", "    7.14"},
      {idInfoAutocrop, nullptr, "      14", "   10.71", "    7.14"}}},
    {"WidthGivesTheSmallestCountThatFits",
     {{0, 0}, {139, 99}},
     "140",
     "100",
     "140",
     "100",
     {{idInfoExact, nullptr, kStars, kStars, kStars},
      {idInfoWidth, "10", "      14", "   10.00", "    7.14"},
      {idInfoWidth, "9.9", "      15", "    9.33", "    6.67"},
      {idInfoCm, nullptr, "      36", "    9.88", "    7.06"}}},
    {"HeightEntered",
     {{0, 0}, {139, 99}},
     "140",
     "100",
     "140",
     "100",
     {{idInfoExact, nullptr, kStars, kStars, kStars},
      {idInfoHeight, "5", "      20", "    7.00", "    5.00"}}},
    {"CentimetresEntered",
     {{0, 0}, {139, 99}},
     "140",
     "100",
     "140",
     "100",
     {{idInfoExact, nullptr, kStars, kStars, kStars},
      {idInfoCm, nullptr, kStars, kStars, kStars},
      {idInfoWidth, "25.4", "      14", "   25.40", "   18.14"}}},
    {"BadEntriesLeaveTheResults",
     {{0, 0}, {139, 99}},
     "140",
     "100",
     "140",
     "100",
     {{idInfoExact, nullptr, kStars, kStars, kStars},
      {idInfoHpi, "abc", kStars, kStars, kStars},
      {idInfoHpi, "14", "      14", "   10.00", "    7.14"},
      {idInfoHpi, "0", "      14", "   10.00", "    7.14"},
      {idInfoHpi, "14x", "      14", "   10.00", "    7.14"},
      {idInfoWidth, "", "      14", "   10.00", "    7.14"},
      {idInfoHpi, " 28", "      28", "    5.00", "    3.57"}}},
    // Only zero and text that is not a number stop; a negative entry is
    // calculated by the same rules.
    {"NegativeEntriesAreCalculated",
     {{0, 0}, {139, 99}},
     "140",
     "100",
     "140",
     "100",
     {{idInfoExact, nullptr, kStars, kStars, kStars},
      {idInfoHpi, "-3", "      -3", "  -46.67", "  -33.33"},
      {idInfoWidth, "-10", "     -13", "  -10.77", "   -7.69"}}},
    // Halves in the last place shown go away from zero: 10 / 16 = 0.625,
    // 1 / 8 = 0.125, an entered 2.5.
    {"TiesRoundAwayFromZero",
     {{12, 7}},
     "1",
     "1",
     "10",
     "10",
     {{idInfoHpi, "16", "      16", "    0.63", "    0.63"},
      {idInfoExact, nullptr, "      16", "    0.06", "    0.06"},
      {idInfoHpi, "8", "       8", "    0.13", "    0.13"},
      {idInfoHpi, "2.5", "       3", "    0.40", "    0.40"},
      {idInfoAutocrop, nullptr, "       3", "    4.00", "    4.00"}}},
    {"EmptyExactGivesZeroSizesAndHpiOne",
     {},
     "0",
     "0",
     "10",
     "10",
     {{idInfoExact, nullptr, kStars, kStars, kStars},
      {idInfoWidth, "5", "       1", "    0.00", "    0.00"}}},
};

class DesignInfoDialog : public DesignWindowTest,
                         public ::testing::WithParamInterface<TInfoCase> {};

TEST_P(DesignInfoDialog, ShowsCountsAndCalculates) {
    const TInfoCase& c = GetParam();
    for (const auto& [x, y] : c.Stitches)
        Stitch(x, y);
    TModalScript script;
    script.Dialog("DESINFO", IDOK, [&](TDialog& d) {
        EXPECT_EQ(d.Template().Caption, "Design Information");
        EXPECT_EQ(d.GetText(idInfoExactW), c.ExactW);
        EXPECT_EQ(d.GetText(idInfoExactH), c.ExactH);
        EXPECT_EQ(d.GetText(idInfoCropW), c.CropW);
        EXPECT_EQ(d.GetText(idInfoCropH), c.CropH);
        EXPECT_TRUE(d.GetCheck(idInfoAutocrop));
        EXPECT_TRUE(d.GetCheck(idInfoInches));
        EXPECT_FALSE(d.GetCheck(idInfoExact));
        EXPECT_FALSE(d.GetCheck(idInfoCm));
        for (int32_t id : {idInfoCalcHpi, idInfoCalcWidth, idInfoCalcHeight})
            EXPECT_EQ(d.GetText(id), kStars);
        int step = 0;
        for (const TInfoStep& s : c.Steps) {
            if (s.Text)
                d.TypeText(s.Id, s.Text);
            else
                d.Click(s.Id);
            EXPECT_EQ(d.GetText(idInfoCalcHpi), s.Hpi) << "step " << step;
            EXPECT_EQ(d.GetText(idInfoCalcWidth), s.Width) << "step " << step;
            EXPECT_EQ(d.GetText(idInfoCalcHeight), s.Height) << "step " << step;
            ++step;
        }
    });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmSizes); }), "");
    // The calculator changes nothing; a count typed into HPI is the fabric's.
    EXPECT_EQ(D().Modified, !c.Stitches.empty() || D().Fabric != TFabric{});
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignInfoDialog, ::testing::ValuesIn(kInfoCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DesignWindowTest, DesignInformationShowsAndSetsTheFabric) {
    D().Modified = false;
    TModalScript script;
    script.Dialog("DESINFO", IDOK, [](TDialog& d) {
        EXPECT_EQ(d.GetText(idInfoHpi), "14") << "the design's count";
        ASSERT_EQ(d.ListCount(idInfoFabricColour), 10);
        EXPECT_EQ(d.ListText(idInfoFabricColour, d.ListSelection(idInfoFabricColour)), "White");
        d.TypeText(idInfoHpi, "16.666");
        d.ChooseListItem(idInfoFabricColour, 9);
        EXPECT_EQ(d.ListText(idInfoFabricColour, 9), "Black");
    });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmSizes); }), "");
    EXPECT_EQ(D().Fabric, (TFabric{16.67, {0, 0, 0}})) << "to the hundredth, as the file keeps it";
    EXPECT_TRUE(D().Modified);

    // Opening again shows what the design now has.
    D().Modified = false;
    TModalScript again;
    again.Dialog("DESINFO", IDOK, [](TDialog& d) {
        EXPECT_EQ(d.GetText(idInfoHpi), "16.67");
        EXPECT_EQ(d.ListText(idInfoFabricColour, d.ListSelection(idInfoFabricColour)), "Black");
    });
    EXPECT_EQ(Scripted(again, [&] { W().ChooseMenuItem(cmSizes); }), "");
    EXPECT_FALSE(D().Modified) << "OK without a change is no change";
}

TEST_F(DesignWindowTest, DesignInformationCountsThePartStitchesKnotsAndBeads) {
    auto counts = [&] {
        std::vector<std::string> texts;
        TModalScript script;
        script.Dialog("DESINFO", IDCANCEL, [&](TDialog& d) {
            for (int32_t id :
                 {idInfoQuarters, idInfoPetites, idInfoTents, idInfoKnots, idInfoBeads})
                texts.push_back(d.GetText(id));
        });
        EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmSizes); }), "");
        return texts;
    };
    EXPECT_EQ(counts(), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
    ASSERT_TRUE(D().EnsurePartGrid());
    TPartCell& cell = D().PartColumn(3)[4];
    cell.SetSlot(qTopLeft, 2, false);
    cell.SetSlot(qTopRight, 3, false);
    cell.SetSlot(qBottomLeft, 4, true);
    cell.SetSlot(psTentFall, 5, false);
    cell.SetSlot(psTentRise, 5, false);
    D().PartColumn(149)[99].SetSlot(psTentRise, 6, false);
    for (int16_t x = 0; x < 4; ++x)
        ASSERT_TRUE(D().Knots.Set({x, 1, 7, 0}));
    ASSERT_TRUE(D().Beads.Set({1, 1, 8, 25}));
    EXPECT_EQ(counts(), (std::vector<std::string>{"2", "1", "3", "4", "1"}));
}

TEST_F(DesignWindowTest, DesignInformationCancelAndBadCountsKeepTheFabric) {
    D().Fabric = {18, {10, 20, 30}}; // a colour of its own, as from an OXS file
    D().Modified = false;
    TModalScript cancel;
    cancel.Dialog("DESINFO", IDCANCEL, [](TDialog& d) {
        ASSERT_EQ(d.ListCount(idInfoFabricColour), 11);
        EXPECT_EQ(d.ListSelection(idInfoFabricColour), 10);
        EXPECT_EQ(d.ListText(idInfoFabricColour, 10), "Other (RGB 10, 20, 30)");
        d.TypeText(idInfoHpi, "22");
        d.ChooseListItem(idInfoFabricColour, 0);
    });
    EXPECT_EQ(Scripted(cancel, [&] { W().ChooseMenuItem(cmSizes); }), "");
    EXPECT_EQ(D().Fabric, (TFabric{18, {10, 20, 30}}));
    EXPECT_FALSE(D().Modified);

    for (const char* bad : {"abc", "0", "-3", "101", ""}) {
        SCOPED_TRACE(bad);
        TModalScript script;
        script.Dialog("DESINFO", IDOK, [bad](TDialog& d) { d.TypeText(idInfoHpi, bad); });
        EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmSizes); }), "");
        EXPECT_EQ(D().Fabric, (TFabric{18, {10, 20, 30}})) << "no count: the design's stays";
        EXPECT_FALSE(D().Modified);
    }
}

TEST(DesignInfoParse, RealNumbers) {
    EXPECT_DOUBLE_EQ(ParseEnteredReal("14"), 14);
    EXPECT_DOUBLE_EQ(ParseEnteredReal("  9.9"), 9.9);
    EXPECT_DOUBLE_EQ(ParseEnteredReal("+2.5 "), 2.5);
    EXPECT_DOUBLE_EQ(ParseEnteredReal(".5"), 0.5);
    EXPECT_DOUBLE_EQ(ParseEnteredReal("-3"), -3);
    for (const char* bad : {"", "abc", "14x", "0", "inf", "nan", "1e999", "1,5", "- 3"})
        EXPECT_EQ(ParseEnteredReal(bad), 0) << bad;
}

struct TFormatCase {
    double Value;
    int Decimals;
    const char* Shown;
};

TEST(DesignInfoFormat, HalvesGoAwayFromZero) {
    const TFormatCase cases[] = {
        {14, 0, "      14"},    {7.142857, 2, "    7.14"},    {0.625, 2, "    0.63"},
        {0.125, 2, "    0.13"}, {2.5, 0, "       3"},         {-2.5, 0, "      -3"},
        {3.5, 0, "       4"},   {0.375, 2, "    0.38"},       {-0.625, 2, "   -0.63"},
        {9.999, 2, "   10.00"}, {99.5, 0, "     100"},        {-0.004, 2, "    0.00"},
        {2.675, 2, "    2.67"}, // stored just below the half
        {0, 2, "    0.00"},     {123456.785, 2, "123456.79"},
    };
    for (const TFormatCase& c : cases)
        EXPECT_EQ(FormatCalculated(c.Value, c.Decimals), c.Shown) << c.Value;
    EXPECT_EQ(FormatCalculated(1e300, 2).find('*'), 0u); // too long to show
    EXPECT_EQ(FormatCalculated(1.0 / 0.0, 2), "********");
}

// ---- New Design Size ---------------------------------------------------------------------

TEST_F(DesignWindowTest, DesignSizeDialogChecksTheSuggestionAndResizesOnOk) {
    Stitch(10, 10, 3);
    TModalScript script;
    script.Dialog("DESSIZE", IDOK, [](TDialog& d) {
        EXPECT_EQ(d.Template().Caption, "New Design Size");
        for (int32_t id = idSizeFirst; id <= idSizeLast; ++id)
            EXPECT_EQ(d.GetCheck(id), id == 112) << id; // suggestion 3: preset 2
    });
    bool ok = false;
    EXPECT_EQ(Scripted(script, [&] { ok = RunDesignSizeDialog(W(), 3); }), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(D().DesignWidth, 300);
    EXPECT_EQ(D().DesignHeight, 200);
    EXPECT_EQ(D().Stitch(10, 10).UpperColour, 3);
    EXPECT_TRUE(W().IsMenuItemChecked(805));
}

TEST_F(DesignWindowTest, DesignSizeDialogArrowsMoveTheChoiceWithinTheGroup) {
    TModalScript script;
    script.DialogActs("DESSIZE", [](TDialog& d) {
        d.SetFocus(idSizeFirst + 2);
        d.PressKey(idSizeFirst + 2, VK_DOWN);
        EXPECT_TRUE(d.GetCheck(idSizeFirst + 3));
        EXPECT_FALSE(d.GetCheck(idSizeFirst + 2));
        EXPECT_EQ(d.FocusedControl(), idSizeFirst + 3);
        d.PressKey(idSizeFirst + 3, VK_DOWN);
        d.PressKey(idSizeFirst + 4, VK_DOWN);
        d.PressKey(idSizeFirst + 5, VK_UP);
        EXPECT_EQ(d.FocusedControl(), idSizeFirst + 4);
        d.PressEnter();
    });
    bool ok = false;
    EXPECT_EQ(Scripted(script, [&] { ok = RunDesignSizeDialog(W(), 3); }), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(D().DesignWidth, 600) << "preset 4, reached by Down, Down, Down, Up";
    EXPECT_EQ(D().DesignHeight, 400);
}

TEST_F(DesignWindowTest, DesignSizeDialogWithoutChoiceOrCancelledChangesNothing) {
    TModalScript none;
    none.Dialog("DESSIZE", IDOK, [](TDialog& d) {
        for (int32_t id = idSizeFirst; id <= idSizeLast; ++id)
            EXPECT_FALSE(d.GetCheck(id));
    });
    EXPECT_EQ(Scripted(none, [&] { RunDesignSizeDialog(W(), 0); }), "");
    EXPECT_EQ(D().DesignWidth, 150);
    TModalScript cancel;
    cancel.DialogActs("DESSIZE", [](TDialog& d) {
        d.Click(idSizeFirst + 7);
        d.PressEscape();
    });
    bool ok = true;
    EXPECT_EQ(Scripted(cancel, [&] { ok = RunDesignSizeDialog(W(), 1); }), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(D().DesignWidth, 150);
    EXPECT_TRUE(W().IsMenuItemChecked(803));
}

// ---- Help ------------------------------------------------------------------------------

TEST(HelpPath, TheHelpFileLiesNextToTheProgram) {
    EXPECT_EQ(HelpPathFor("C:\\APPS\\PROG.EXE"), "C:\\APPS\\Lindwell.hlp");
    EXPECT_EQ(HelpPathFor("A:PROG.EXE"), "A:Lindwell.hlp");
    EXPECT_EQ(HelpPathFor("/usr/local/bin/lindwell"), "/usr/local/bin/Lindwell.hlp");
    EXPECT_EQ(HelpPathFor("lindwell"), "Lindwell.hlp");
    const std::string self = ProgramFilePath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(HelpPathFor(self), self.substr(0, self.rfind('/') + 1) + "Lindwell.hlp");
}

TEST_F(DesignWindowTest, HelpIndexOpensTheProgramsHelpFile) {
    EXPECT_EQ(W().HelpPath, HelpPathFor(ProgramFilePath()));
    TModalScript script;
    script.Help(W().HelpPath);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmHelpIndex); }), "");
}

} // namespace
} // namespace lw::test
