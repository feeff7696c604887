// The design window at start-up: menu 100 with its check marks and greyed
// items, the start values, the About box of the first paint, command routing
// and the out-of-memory title.
#include <set>
#include <vector>

#include "design_window_fixture.h"
#include "platform/display.h"
#include "platform/raster/colour_table.h"
#include "view/window_commands.h"

namespace lw::test {
namespace {

// The menu as the user reads it: one line per item, "-" for a separator,
// "[x]" for a check mark, "(grey)" for a greyed item.
std::vector<std::string> MenuLines(const TMenuTemplate& menu) {
    std::vector<std::string> lines;
    for (const auto& popup : menu.Popups) {
        lines.push_back(popup.Text);
        for (const auto& item : popup.Items) {
            if (item.Kind == TMenuItemTemplate::TKind::Separator) {
                lines.push_back("  -");
                continue;
            }
            std::string line = "  " + std::to_string(item.Command) + " " + item.Text;
            if (item.Checked) line += " [x]";
            if (item.Greyed) line += " (grey)";
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(Menu100, HasEveryPopupItemAndSeparatorInOrder) {
    const std::vector<std::string> expected = {
        "&File",
        "  24329 &New",
        "  24330 &Open...",
        "  24333 &Save",
        "  24334 Save &as...",
        "  108 &Import...",
        "  111 &Export OXS...",
        "  112 I&mport OXS...",
        "  109 &A&utoSave",
        "  -",
        "  105 &Print...",
        "  107 P&rinter setup...",
        "  110 Pre&view Symbols",
        "  -",
        "  24340 E&xit",
        "&Zoom",
        "  200 &1/  100%",
        "  201 &2/  200%",
        "  202 &3/  300% [x]",
        "  203 &4/  400%",
        "  204 &5/  600%",
        "  205 &6/  1200%",
        "  -",
        "  206 Zoom &In",
        "  207 Zoom &Out",
        "&Block",
        "  600 &Define",
        "  601 Cu&t (grey)",
        "  602 &Copy (grey)",
        "  603 &Paste (grey)",
        "  604 D&elete (grey)",
        "  605 &Fill (grey)",
        "  606 &Rotate 90 (grey)",
        "  607 &Reflect &X (grey)",
        "  608 &Reflect &Y (grey)",
        "  609 &To Object (grey)",
        "&Tools",
        "  700 Cross [x]",
        "  -",
        "  701 Half upper right",
        "  702 Half lower left",
        "  703 Half lower right",
        "  704 Half upper left",
        "  -",
        "  716 Quarter stitch",
        "  717 Petite stitch",
        "  718 Tent stitch falling",
        "  719 Tent stitch rising",
        "  -",
        "  705 Back stitch top",
        "  706 Back stitch left",
        "  707 Back stitch falling",
        "  708 Back stitch rising",
        "  -",
        "  709 Back line",
        "  -",
        "  720 French knot",
        "  721 Bead",
        "  -",
        "  710 Block",
        "  711 Flood fill",
        "  712 Text",
        "  713 Bitmap",
        "  714 Select",
        "  -",
        "  715 Undo",
        "  -",
        "  410 &Undo",
        "  411 &Redo",
        "  -",
        "  401 &Show Tool Window [x]",
        "  402 &Hide Tool Window",
        "&Palette",
        "  301 &Show [x]",
        "  302 &Hide",
        "  303 &Vert",
        "  304 Hori&z [x]",
        "  -",
        "  306 &Colour Change...",
        "  307 S&wap Colour...",
        "  308 &Remove Duplicates",
        "  309 Symbols by &Use",
        "  310 &Thread Colours...",
        "&Design",
        "  801 &Blocks",
        "  802 &Crosses [x]",
        "  -",
        "  812 &Grid [x]",
        "  813 Center &Marks",
        "  -",
        "  814 Aspect &Ratio...",
        "  -",
        "  803 &A/  150 X 100 [x]",
        "  804 &B/  100 X 150",
        "  805 &C/  300 X 200",
        "  806 &D/  200 X 300",
        "  807 &E/  600 X 400",
        "  808 &F/  400 X 600",
        "  809 &G/  1200 X 800",
        "  810 &H/  800 X 1200",
        "&Info",
        "  501 XY_&Show [x]",
        "  502 XY_&Hide",
        "  504 XY&WH_Show",
        "  -",
        "  503 Si&zes...",
        "&Help",
        "  901 &Index",
        "  902 &About",
    };
    EXPECT_EQ(MenuLines(DesignWindowMenu()), expected);
}

// Every command of the menu with its state in the live menu bar.
std::vector<int32_t> AllCommands() {
    std::vector<int32_t> commands;
    for (const auto& popup : DesignWindowMenu().Popups)
        for (const auto& item : popup.Items)
            if (item.Kind == TMenuItemTemplate::TKind::Item) commands.push_back(item.Command);
    return commands;
}

void ExpectMenuState(TDesignWindow& w, const std::set<int32_t>& checked,
                     const std::set<int32_t>& greyed) {
    for (int32_t command : AllCommands()) {
        ASSERT_TRUE(w.HasMenuItem(command)) << command;
        EXPECT_EQ(w.IsMenuItemChecked(command), checked.count(command) == 1) << command;
        EXPECT_EQ(w.IsMenuItemEnabled(command), greyed.count(command) == 0) << command;
    }
}

const std::set<int32_t> kBlockCommands = {601, 602, 603, 604, 605, 606, 607, 608, 609};

TEST_F(DesignWindowTest, StartsWithTheMenuStatesAndValuesOfAFreshProgram) {
    ExpectMenuState(W(), {202, 700, 301, 304, 401, 802, 812, 803, 501}, kBlockCommands);
    EXPECT_EQ(W().Title(), "Lindwell - Untitled");
    EXPECT_EQ(W().AboutBoxCount, 1);
    EXPECT_EQ(D().DesignWidth, 150);
    EXPECT_EQ(D().DesignHeight, 100);
    EXPECT_FALSE(D().Modified);
    EXPECT_TRUE(D().Untitled);
    EXPECT_EQ(V().CellWidth, 6);
    EXPECT_EQ(V().CellHeight, 6);
    EXPECT_EQ(V().GridMargin, 24);
    EXPECT_EQ(V().CentreX, 75);
    EXPECT_EQ(V().CentreY, 50);
    EXPECT_EQ(W().CurrentTool, 0);
    EXPECT_EQ(W().Palette().CurrentColour, 1);
    EXPECT_TRUE(W().CellImages().CellCacheValid);
    EXPECT_TRUE(W().InfoWindow().IsVisible());
    // Full screen, with both scroll bars over the design.
    EXPECT_EQ(W().WindowRect().Width(), ScreenSize().Width);
    EXPECT_EQ(W().GetScrollMax(SB_HORZ), 149);
    EXPECT_EQ(W().GetScrollMax(SB_VERT), 99);
    // The tools menu shows the tool pictures.
    for (int32_t command = cmToolFirst; command <= cmToolLast; ++command)
        EXPECT_TRUE(W().MenuItemHasBitmap(command)) << command;
}

TEST_F(DesignWindowTest, ShowsTheAboutBoxOnlyOnceAndAgainOnRequest) {
    W().Invalidate(true);
    Settle(); // later paints show nothing modal (the strict script would fail)
    TModalScript script;
    script.Dialog("ABOUTBOXB", IDOK, [](TDialog& d) {
        EXPECT_EQ(d.Template().Caption, "Lindwell");
        EXPECT_EQ(d.GetText(IDOK), "&Ok");
    });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmAbout); }), "");
    EXPECT_EQ(W().AboutBoxCount, 2);
}

TEST_F(DesignWindowTest, PaintsTheGridAfterTheAboutBox) {
    EXPECT_FALSE(gridUnderAbout_);
    // Column boundary 0 is a black line at x = 24; boundary 1 is in entry 219.
    const TBitmap& s = W().Screen();
    ASSERT_GT(s.Width(), 100);
    EXPECT_EQ(s.Pixel(24, 3), kPixelBlack);
    EXPECT_EQ(s.Pixel(30, 3), DesignPixel(219));
    EXPECT_EQ(s.Pixel(27, 3), DesignPixel(0)); // a cell's face shows the fabric
}

TEST_F(DesignWindowTest, OutOfMemoryTitleLastsUntilTheNextPaint) {
    W().ShowOutOfMemory();
    EXPECT_EQ(W().Title(), "Lindwell - Out of Memory");
    EXPECT_EQ(W().OutOfMemory, 2);
    W().Invalidate(TRect{30, 30, 40, 40}, false);
    Settle();
    EXPECT_EQ(W().Title(), "Lindwell - Untitled");
    EXPECT_EQ(W().OutOfMemory, 0);
}

TEST_F(DesignWindowTest, ToolCommandsMoveTheCheckMarkFromMenuAndToolWindowMessage) {
    W().ChooseMenuItem(cmToolFirst + 5);
    EXPECT_EQ(W().CurrentTool, 5);
    EXPECT_TRUE(W().IsMenuItemChecked(705));
    EXPECT_FALSE(W().IsMenuItemChecked(700));
    // The tool window's way: WM_USER + 101 with the command in wParam.
    W().SendMessage(WM_USER + 101, 714, 0);
    EXPECT_EQ(W().CurrentTool, 14);
    EXPECT_TRUE(W().IsMenuItemChecked(714));
    EXPECT_FALSE(W().IsMenuItemChecked(705));
    // Block/Define chooses the block tool.
    W().ChooseMenuItem(cmBlockDefine);
    EXPECT_EQ(W().CurrentTool, 10);
    EXPECT_TRUE(W().IsMenuItemChecked(710));
    EXPECT_FALSE(W().IsMenuItemChecked(714));
}

TEST_F(DesignWindowTest, ResizeKeepsTheToolAndMovesTheSizeCheckMark) {
    W().ChooseMenuItem(cmToolFirst + 3);
    Stitch(149, 99, 4);
    W().ChooseMenuItem(cmSizeFirst + 2); // "&C/  300 X 200"
    EXPECT_EQ(D().DesignWidth, 300);
    EXPECT_EQ(D().DesignHeight, 200);
    EXPECT_EQ(D().Stitch(149, 99).UpperColour, 4);
    EXPECT_EQ(W().CurrentTool, 3);
    EXPECT_TRUE(W().IsMenuItemChecked(703));
    EXPECT_TRUE(W().IsMenuItemChecked(805));
    EXPECT_FALSE(W().IsMenuItemChecked(803));
    EXPECT_EQ(W().GetScrollMax(SB_HORZ), 299);
    EXPECT_EQ(W().GetScrollMax(SB_VERT), 199);
    // The same through the WM_USER + 101 path.
    W().SendMessage(WM_USER + 101, 803, 0);
    EXPECT_EQ(D().DesignWidth, 150);
    EXPECT_TRUE(W().IsMenuItemChecked(803));
    EXPECT_FALSE(W().IsMenuItemChecked(805));
}

TEST_F(DesignWindowTest, SelectingAToolEndsTheBlockSelection) {
    W().BlockDefined = true;
    W().BlockRect = {30, 6, 60, 30};
    for (int32_t c = cmBlockCut; c <= cmBlockToObject; ++c)
        W().EnableMenuItem(c, true);
    W().SendMessage(WM_USER + 101, 701, 0);
    EXPECT_FALSE(W().BlockDefined);
    for (int32_t c = cmBlockCut; c <= cmBlockToObject; ++c)
        EXPECT_FALSE(W().IsMenuItemEnabled(c)) << c;
}

TEST_F(DesignWindowTest, PaletteAndToolWindowCommandsMoveTheirCheckMarks) {
    W().ChooseMenuItem(cmPaletteHide);
    EXPECT_FALSE(W().PaletteShown);
    EXPECT_TRUE(W().IsMenuItemChecked(302));
    EXPECT_FALSE(W().IsMenuItemChecked(301));
    W().ChooseMenuItem(cmPaletteVert);
    EXPECT_TRUE(W().PaletteVertical);
    EXPECT_TRUE(W().IsMenuItemChecked(303));
    EXPECT_FALSE(W().IsMenuItemChecked(304));
    W().ChooseMenuItem(cmToolWindowHide);
    EXPECT_FALSE(W().ToolWindowShown);
    EXPECT_TRUE(W().IsMenuItemChecked(cmToolWindowHide));
    EXPECT_FALSE(W().IsMenuItemChecked(cmToolWindowShow));
    W().ChooseMenuItem(cmToolWindowShow);
    EXPECT_TRUE(W().ToolWindowShown);
    EXPECT_TRUE(W().IsMenuItemChecked(cmToolWindowShow));
    EXPECT_FALSE(W().IsMenuItemChecked(cmToolWindowHide));
}

TEST_F(DesignWindowTest, PaletteChangesFromOthersMarkTheDesignModifiedAndRecolourTheTable) {
    W().Palette().SetColour(5, {10, 20, 30});
    W().Palette().AnnounceChange(&W()); // its own announcement
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(DisplayColourTable().DesignEntry(5), (TDeviceRgb{10, 20, 30}));
    W().Palette().SetColour(6, {40, 50, 60});
    W().Palette().AnnounceChange(nullptr); // someone else's
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(DisplayColourTable().DesignEntry(6), (TDeviceRgb{40, 50, 60}));
}

} // namespace
} // namespace lw::test
