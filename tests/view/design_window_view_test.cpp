// The view commands of the design window: zoom geometry, the aspect-ratio
// dialog and its range rule, Blocks/Crosses, Grid, Center Marks, the symbol
// preview, scrolling and the background.
#include "design_window_fixture.h"
#include "platform/cursor.h"
#include "platform/raster/colour_table.h"
#include "resources/dialogs_view.h"
#include "view/aspect_dialog.h"

namespace lw::test {
namespace {

// The first three numbers are the input and the last three the expected result. A cell is the
// aspect times 2, 4, 6, 8, 12 or 24 pixels for levels 0 to 5. The margin is the smallest multiple
// of the cell width that is at least 24: for 7:1 at level 0 the cell is 14 wide, and 24 rounds up
// to 28.
struct TZoomCase {
    int AspectX, AspectY, Level;
    int32_t CellWidth, CellHeight, GridMargin;
};

// The geometry each zoom level gives, with square and rectangular cells.
const TZoomCase kZoomCases[] = {
    {1, 1, 0, 2, 2, 24},     {1, 1, 1, 4, 4, 24},   {1, 1, 2, 6, 6, 24},   {1, 1, 3, 8, 8, 24},
    {1, 1, 4, 12, 12, 24},   {1, 1, 5, 24, 24, 24}, {5, 1, 0, 10, 2, 30},  {5, 1, 1, 20, 4, 40},
    {5, 1, 2, 30, 6, 30},    {5, 1, 3, 40, 8, 40},  {5, 1, 4, 60, 12, 60}, {5, 1, 5, 120, 24, 120},
    {7, 1, 0, 14, 2, 28},    {2, 1, 5, 48, 24, 48}, {3, 1, 3, 24, 8, 24},  {1, 20, 5, 24, 480, 24},
    {20, 20, 0, 40, 40, 40},
};

class DesignWindowZoom : public DesignWindowTest,
                         public ::testing::WithParamInterface<TZoomCase> {};

TEST_P(DesignWindowZoom, SetsCellSizeMarginCheckMarkAndCellImages) {
    const TZoomCase& c = GetParam();
    // The aspect has to be in place before the zoom command, which works out cell size and margin
    // from it when it runs.
    V().AspectX = static_cast<int16_t>(c.AspectX);
    V().AspectY = static_cast<int16_t>(c.AspectY);
    W().ChooseMenuItem(cmZoomFirst + c.Level);
    EXPECT_EQ(V().ZoomLevel, c.Level);
    EXPECT_EQ(V().CellWidth, c.CellWidth);
    EXPECT_EQ(V().CellHeight, c.CellHeight);
    EXPECT_EQ(V().GridMargin, c.GridMargin);
    // All six zoom items are looked at, so a mark left behind on the old level fails too.
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(W().IsMenuItemChecked(cmZoomFirst + level), level == c.Level) << level;
    // The cached picture of colour 1 must have the new cell size; an image kept from the previous
    // zoom would show up here as a wrong width or height.
    const TBitmap* image = W().CellImages().CachedImage(1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), c.CellWidth);
    EXPECT_EQ(image->Height(), c.CellHeight);
    EXPECT_FALSE(D().Modified);
}

INSTANTIATE_TEST_SUITE_P(Levels, DesignWindowZoom, ::testing::ValuesIn(kZoomCases),
                         [](const ::testing::TestParamInfo<TZoomCase>& info) {
                             // GoogleTest wants names that are unique and made of letters and
                             // digits, hence "x" between the two numbers: {5, 1, 0, ...} becomes
                             // "Aspect5x1Zoom0".
                             const TZoomCase& c = info.param;
                             return "Aspect" + std::to_string(c.AspectX) + "x" +
                                    std::to_string(c.AspectY) + "Zoom" + std::to_string(c.Level);
                         });

TEST_F(DesignWindowTest, ZoomDrawsTheGridAtTheNewCellSize) {
    W().ChooseMenuItem(cmZoomFirst + 3); // 400%: cells of 8 pixels
    Settle();
    const TBitmap& s = W().Screen();
    // Boundaries 0 and 10 are black and boundary 1 has the grid colour of entry 219. At y = 2 the
    // samples are inside the first row of cells, clear of horizontal lines.
    EXPECT_EQ(s.Pixel(24, 2), kPixelBlack);      // boundary 0
    EXPECT_EQ(s.Pixel(32, 2), DesignPixel(219)); // boundary 1
    EXPECT_EQ(s.Pixel(24 + 80, 2), kPixelBlack); // boundary 10
    EXPECT_EQ(s.Pixel(28, 2), DesignPixel(0));   // inside cell 0
}

// The position box names the cell under the pointer at the new cell size,
// without waiting for the pointer to move.
TEST_F(DesignWindowTest, AfterAZoomThePositionBoxShowsTheCellUnderThePointer) {
    // The 24 is the left margin; there is none at the top. The added 3 puts the pointer in the
    // middle of a 6 pixel cell, at (267, 183).
    W().SetCursorPos({24 + 6 * 40 + 3, 6 * 30 + 3}); // cell (40, 30) at 300%
    ProcessPendingEvents();
    // These checks are fatal because the figures after the zoom depend on the pointer really being
    // there.
    ASSERT_EQ(W().CursorPos(), (TPoint{24 + 6 * 40 + 3, 6 * 30 + 3}));
    ASSERT_EQ(W().MouseCellX, 40);
    // The row shown counts from the bottom of the design: row 30 from the top of 100 rows reads 99
    // - 30 = 69.
    ASSERT_EQ(W().MouseCellY, 99 - 30);
    W().ChooseMenuItem(cmZoomFirst + 5); // 1200%: cells of 24 pixels
    // The pointer has not moved, but the cells are larger: 243 / 24 gives column 10, and 183 / 24
    // gives row 7, shown as 99 - 7 = 92.
    EXPECT_EQ(W().MouseCellX, (6 * 40 + 3) / 24);
    EXPECT_EQ(W().MouseCellY, 99 - (6 * 30 + 3) / 24);
    EXPECT_EQ(W().InfoWindow().Values.MouseCellX, W().MouseCellX);
    EXPECT_EQ(W().InfoWindow().Values.MouseCellY, W().MouseCellY);
}

// Long operations and the undo history's memory handler show the wait cursor;
// its picture is the program's own WAITCURSOR.
TEST_F(DesignWindowTest, TheWaitCursorIsTheProgramsPicture) {
    EXPECT_FALSE(WaitCursorIsPicture());
    {
        // The object holds the wait cursor for the length of its scope. The inner braces end it
        // before the second half, which does the same with an explicit Begin and End that must
        // balance.
        TWaitCursor wait;
        EXPECT_EQ(ShownCursor(), TCursorShape::Wait);
        EXPECT_TRUE(WaitCursorIsPicture());
    }
    BeginWaitCursor(); // as the undo list's handler does
    EXPECT_TRUE(WaitCursorIsPicture());
    EndWaitCursor();
    EXPECT_FALSE(WaitCursorIsPicture());
}

// A smaller window is not repainted; the strip moves to its new bottom edge
// all the same.
TEST_F(DesignWindowTest, TheStripFollowsAWindowThatGetsSmaller) {
    Settle();
    const TRect before = W().ClientRect();
    const TRect frame = W().WindowRect();
    // The new outer size is taken from the old client size less 200 and 150, so the client area is
    // certain to shrink whatever the frame takes up.
    W().Move(TRect::FromSize(frame.Left, frame.Top, before.Width() - 200, before.Height() - 150));
    ProcessPendingEvents();
    const TRect now = W().ClientRect();
    ASSERT_LT(now.Height(), before.Height());
    // The strip's bounds are measured inside the client area, so resting on the bottom edge means
    // that its Bottom equals the client height.
    EXPECT_EQ(W().PaletteWindow().Attr.Bounds.Bottom, now.Height());
    EXPECT_LE(W().PaletteWindow().Attr.Bounds.Right, now.Width());
}

TEST_F(DesignWindowTest, AspectRangeErrorsKeepTheDialogOpenAndEscapeKeepsTheOldValues) {
    // Starting from 100% makes the later jump to level 3 visible; the dialog must cause it even
    // when it ends in a cancel.
    W().ChooseMenuItem(cmZoomFirst + 0);
    TModalScript script;
    script.DialogActs("ASPECT", [&](TDialog& d) {
        EXPECT_EQ(d.GetText(idAspectX), "1");
        EXPECT_EQ(d.GetText(idAspectY), "1");
        // The five entries cover below range, above range, a fraction, a letter and an empty
        // field. Each refusal must leave the dialog running for the next try.
        for (const char* bad : {"0", "21", "2.5", "x", ""}) {
            d.TypeText(idAspectX, bad);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsRunning()) << bad;
        }
        // X is now valid, so the refusal that follows can come from Y alone. The 3 must not
        // survive Escape either, which the check for an aspect of 1 proves.
        d.TypeText(idAspectX, "3");
        d.TypeText(idAspectY, "0");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsRunning());
        d.PressEscape();
    });
    // Six message boxes are expected: one for each of the five bad X values and one for the Y of
    // 0.
    for (int i = 0; i < 6; ++i)
        script.Message(kAspectRangeText, kAspectRangeCaption, MB_OK | MB_ICONEXCLAMATION, IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmAspectRatio); }), "");
    EXPECT_EQ(V().AspectX, 1);
    EXPECT_EQ(V().AspectY, 1);
    EXPECT_EQ(V().ZoomLevel, 3); // 400% after the dialog, also when cancelled
    EXPECT_EQ(V().CellWidth, 8);
    EXPECT_TRUE(W().IsMenuItemChecked(203));
    EXPECT_FALSE(W().IsMenuItemChecked(200));
}

TEST_F(DesignWindowTest, AspectThreeToOneGivesWideCellsAtFourHundredPercent) {
    TModalScript script;
    script.Dialog("ASPECT", IDOK, [](TDialog& d) {
        d.TypeText(idAspectX, "3");
        // The blanks around the 1 are deliberate: they must be ignored and not refused as a bad
        // number.
        d.TypeText(idAspectY, " 1 ");
    });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmAspectRatio); }), "");
    EXPECT_EQ(V().AspectX, 3);
    EXPECT_EQ(V().AspectY, 1);
    // At 400% the base is 8 pixels, so 3:1 gives cells of 3 * 8 = 24 by 8, and a margin of 24 is
    // already a whole cell.
    EXPECT_EQ(V().CellWidth, 24);
    EXPECT_EQ(V().CellHeight, 8);
    EXPECT_EQ(V().GridMargin, 24);
    // The next dialog starts from the new values.
    TModalScript again;
    again.Dialog("ASPECT", IDCANCEL, [](TDialog& d) {
        EXPECT_EQ(d.GetText(idAspectX), "3");
        EXPECT_EQ(d.GetText(idAspectY), "1");
    });
    EXPECT_EQ(Scripted(again, [&] { W().ChooseMenuItem(cmAspectRatio); }), "");
    EXPECT_EQ(V().CellWidth, 24);
}

TEST(AspectParse, AcceptsOnlyWholeNumbers) {
    EXPECT_EQ(ParseWholeNumber("7"), 7);
    EXPECT_EQ(ParseWholeNumber("  20 "), 20);
    EXPECT_EQ(ParseWholeNumber("+3"), 3);
    // A negative number parses, since this function judges the form and not the range; the range
    // rule of 1 to 20 is applied elsewhere.
    EXPECT_EQ(ParseWholeNumber("-3"), -3);
    // The long row of digits is well formed but too large for an integer, and must give no value
    // instead of a wrapped one.
    for (const char* bad : {"", " ", "2.5", "1e1", "x", "3x", "+", "99999999999999999999"})
        EXPECT_FALSE(ParseWholeNumber(bad).has_value()) << bad;
}

TEST_F(DesignWindowTest, BlocksAndCrossesSwitchTheModeAndItsCheckMarks) {
    Stitch(0, 0, 5);
    W().ChooseMenuItem(cmBlocks);
    EXPECT_FALSE(V().CrossesMode);
    EXPECT_TRUE(W().IsMenuItemChecked(801));
    EXPECT_FALSE(W().IsMenuItemChecked(802));
    Settle();
    // A full cross is a solid square in Blocks mode: every face pixel in 5.
    const TBitmap& s = W().Screen();
    // Cell (0, 0) runs from x = 24 and y = 0 with its grid lines there, which leaves a face of 5 x
    // 5 pixels: x 25 to 29 and y 1 to 5.
    for (int y = 1; y < 6; ++y)
        for (int x = 25; x < 30; ++x)
            EXPECT_EQ(s.Pixel(x, y), DesignPixel(5)) << x << "," << y;
    W().ChooseMenuItem(cmCrosses);
    EXPECT_TRUE(V().CrossesMode);
    EXPECT_TRUE(W().IsMenuItemChecked(802));
    EXPECT_FALSE(W().IsMenuItemChecked(801));
    Settle();
    // In Crosses mode the same cell shows fabric between the arms.
    int fabric = 0;
    // Each comparison adds 0 or 1, so the sum counts fabric pixels. Their exact number depends on
    // the drawing of the cross, so one is enough.
    for (int y = 1; y < 6; ++y)
        for (int x = 25; x < 30; ++x)
            fabric += s.Pixel(x, y) == DesignPixel(0);
    EXPECT_GT(fabric, 0);
}

TEST_F(DesignWindowTest, GridOffAndOnRemovesAndRestoresTheLinesButNotTheStitches) {
    Stitch(2, 2, 7);
    W().ChooseMenuItem(cmGrid);
    EXPECT_FALSE(V().GridVisible);
    EXPECT_FALSE(W().IsMenuItemChecked(812));
    Settle();
    // This is a reference to the live screen, not a copy, so the reads after the second Settle see
    // the repainted picture.
    const TBitmap& s = W().Screen();
    EXPECT_EQ(s.Pixel(24, 3), DesignPixel(0));
    EXPECT_EQ(s.Pixel(30, 3), DesignPixel(0));
    // The sample is the middle of cell (2, 2), at (39, 15), away from its grid lines, so switching
    // the grid must not change it.
    const uint8_t cell = s.Pixel(24 + 2 * 6 + 3, 2 * 6 + 3);
    EXPECT_EQ(cell, DesignPixel(7));
    W().ChooseMenuItem(cmGrid);
    EXPECT_TRUE(V().GridVisible);
    EXPECT_TRUE(W().IsMenuItemChecked(812));
    Settle();
    EXPECT_EQ(s.Pixel(24, 3), kPixelBlack);
    EXPECT_EQ(s.Pixel(30, 3), DesignPixel(219));
    EXPECT_EQ(s.Pixel(24 + 2 * 6 + 3, 2 * 6 + 3), cell);
}

TEST_F(DesignWindowTest, CentreMarksFollowTheUsedAreaAndAreDrawnAtOnce) {
    W().ChooseMenuItem(cmCentreMarks);
    EXPECT_TRUE(V().CentreMarksVisible);
    EXPECT_TRUE(W().IsMenuItemChecked(813));
    EXPECT_EQ(V().CentreX, 75); // an empty design: the middle of 150 x 100
    EXPECT_EQ(V().CentreY, 50);
    // Drawn without a repaint: column boundary 75 (x = 474) turns dash-dot
    // black, its gaps in the fabric colour.
    const TBitmap& s = W().Screen();
    EXPECT_FALSE(W().PaintPending());
    EXPECT_EQ(s.Pixel(474, 1), kPixelBlack);
    EXPECT_EQ(s.Pixel(474, 10), DesignPixel(0));
    W().ChooseMenuItem(cmCentreMarks); // off
    // The stitch is placed while the marks are off. The centre is worked out again when they are
    // switched on, and the used area is then this one cell.
    Stitch(10, 20);
    W().ChooseMenuItem(cmCentreMarks); // on again: moved to the single stitch
    EXPECT_EQ(V().CentreX, 10);
    EXPECT_EQ(V().CentreY, 20);
    EXPECT_EQ(s.Pixel(474, 1), DesignPixel(219)); // the old mark is erased
    W().ChooseMenuItem(cmCentreMarks);
    EXPECT_FALSE(V().CentreMarksVisible);
    EXPECT_FALSE(W().IsMenuItemChecked(813));
}

TEST_F(DesignWindowTest, PreviewSymbolsSwitchesTheSymbolViewOnAndOff) {
    W().ChooseMenuItem(cmPreviewSymbols);
    EXPECT_TRUE(V().SymbolView);
    EXPECT_TRUE(W().IsMenuItemChecked(cmPreviewSymbols));
    // Unlike the centre marks, which are drawn directly, this switch leaves a repaint waiting.
    EXPECT_TRUE(W().PaintPending());
    Settle();
    W().ChooseMenuItem(cmPreviewSymbols);
    EXPECT_FALSE(V().SymbolView);
    EXPECT_FALSE(W().IsMenuItemChecked(cmPreviewSymbols));
}

TEST_F(DesignWindowTest, ScrollBarsMoveByCellsAndPages) {
    W().UserScroll(SB_HORZ, SB_LINERIGHT);
    EXPECT_EQ(V().XPos, 1);
    W().UserScroll(SB_VERT, SB_LINEDOWN);
    W().UserScroll(SB_VERT, SB_LINEDOWN);
    EXPECT_EQ(V().YPos, 2);
    W().UserScroll(SB_HORZ, SB_THUMBPOSITION, 40);
    EXPECT_EQ(V().XPos, 40);
    W().UserScroll(SB_HORZ, SB_PAGELEFT);
    // A page can be wider than the 40 cells to the left, so the expected position stops at 0.
    EXPECT_EQ(V().XPos, std::max(0, 40 - W().PageCellsX()));
    W().UserScroll(SB_HORZ, SB_LEFT);
    EXPECT_EQ(V().XPos, 0);
    // The end position is the last row, 100 - 1 = 99, and one more line down must not pass it.
    W().UserScroll(SB_VERT, SB_BOTTOM);
    EXPECT_EQ(V().YPos, 99);
    W().UserScroll(SB_VERT, SB_LINEDOWN); // already at the end
    EXPECT_EQ(V().YPos, 99);
    EXPECT_EQ(W().GetScrollPos(SB_VERT), 99);
    EXPECT_FALSE(D().Modified);
}

TEST_F(DesignWindowTest, ScrolledPictureEqualsAFreshPaint) {
    // The stitches run diagonally with changing colours, for example x = 105 gives cell (105, 5)
    // in colour 16, so a picture shifted by the wrong amount cannot match by chance.
    for (int x = 0; x < 150; x += 7)
        Stitch(x, x % 100, static_cast<uint8_t>(1 + x % 30));
    W().Invalidate(true);
    Settle();
    W().UserScroll(SB_HORZ, SB_THUMBTRACK, 13);
    W().UserScroll(SB_VERT, SB_THUMBTRACK, 5);
    Settle();
    // A copy is needed here: a reference would show the fresh paint as well, and the comparison
    // would hold the screen against itself.
    const TBitmap scrolled = W().Screen();
    W().Invalidate(true);
    Settle();
    EXPECT_TRUE(scrolled == W().Screen());
}

TEST_F(DesignWindowTest, ScrollingEndsTheBlockSelection) {
    W().BlockDefined = true;
    W().BlockRect = {30, 6, 60, 30};
    for (int32_t c = cmBlockCut; c <= cmBlockToObject; ++c)
        W().EnableMenuItem(c, true);
    // The scroll itself must still take effect while it ends the selection, hence the check of
    // YPos below.
    W().UserScroll(SB_VERT, SB_LINEDOWN);
    EXPECT_FALSE(W().BlockDefined);
    EXPECT_FALSE(W().IsMenuItemEnabled(cmBlockCopy));
    EXPECT_EQ(V().YPos, 1);
}

TEST_F(DesignWindowTest, ErasesTheBackgroundInTheFabricColour) {
    W().Palette().SetColour(0, {200, 220, 255});
    W().Palette().AnnounceChange(nullptr);
    // The bitmap starts black, so a pixel the erase missed keeps a value other than the fabric's
    // and is found by the loop.
    TBitmap screen(40, 30, kPixelBlack);
    EXPECT_TRUE(W().EraseBackground(screen, {0, 0, 40, 30}));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(screen.Pixel(x, y), DesignPixel(0));
    // The pixels hold table entries, not colours, so the new fabric shade has to be looked up in
    // the display table.
    EXPECT_EQ(DisplayColourTable().Rgb(DesignPixel(0)), (TDeviceRgb{200, 220, 255}));
}

} // namespace
} // namespace lw::test
