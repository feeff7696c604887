// The chart pop-up: placement, cells, the current entry following the mouse,
// closing, and Escape giving the entry its colour back.
#include <gtest/gtest.h>

#include "palette/thread_catalogue.h"
#include "palette_ui/palette_ui_fixture.h"

namespace lw::test {
namespace {

using ChartPopupTest = PaletteUiTest;

TPoint CellCentre(const TChartPopup& popup, int row) {
    const TRect r = ChartCellRect(row, popup.ChartCellWidth());
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TEST_F(ChartPopupTest, StartsHiddenAndOpensAboveTheStripForTheCurrentEntry) {
    EXPECT_FALSE(Popup().Shown());
    EXPECT_EQ(Popup().LastChartRow(), -1);
    Click(1 + 6);
    Strip().SwapColour();
    EXPECT_TRUE(Popup().Shown());
    EXPECT_EQ(palette_.CurrentColour, 6);
    Settle();
    EXPECT_EQ(Popup().ChartRowHeight(), 18);
    EXPECT_DOUBLE_EQ(Popup().ChartCellWidth(), Popup().Screen().Width() / 50.0);
    const TRect client = Host().ClientRect();
    const TRect frame = ChartPopupFrame({client.Width(), client.Height()}, 24);
    const TRect shown = Popup().WindowRect();
    const TPoint origin = Host().ClientToScreen({frame.Left, frame.Top});
    EXPECT_EQ(shown.Left, origin.X);
    EXPECT_EQ(shown.Top, origin.Y);
    EXPECT_EQ(shown.Width(), frame.Width());
    EXPECT_EQ(shown.Height(), frame.Height());
}

TEST_F(ChartPopupTest, CellsUseLiveEntriesOnlyForExactColoursOfOtherEntries) {
    // Entry 1 is DMC row 1 exactly, entry 2 row 3; row 0 matches no entry.
    Click(1 + 2);
    Strip().SwapColour();
    Settle();
    const TBitmap& s = Popup().Screen();
    const TPoint row1 = CellCentre(Popup(), 1);
    const TPoint row3 = CellCentre(Popup(), 3);
    const TPoint row0 = CellCentre(Popup(), 0);
    EXPECT_EQ(s.Pixel(row1.X, row1.Y), DesignPixel(1)) << "another entry's exact colour";
    EXPECT_NE(s.Pixel(row3.X, row3.Y), DesignPixel(2)) << "the current entry's row is fixed";
    const auto dmc = DmcChart();
    EXPECT_EQ(s.Pixel(row0.X, row0.Y),
              NearestPixelExcept(DisplayColourTable(), {dmc[0].Red, dmc[0].Green, dmc[0].Blue},
                                 DesignPixel(2)));
    // Every pixel of a cell has its colour (brush and pen alike).
    const TRect cell = ChartCellRect(1, Popup().ChartCellWidth());
    for (int32_t y = cell.Top; y < cell.Bottom; ++y)
        for (int32_t x = cell.Left; x < cell.Right; ++x)
            ASSERT_EQ(s.Pixel(x, y), DesignPixel(1)) << x << "," << y;
}

TEST_F(ChartPopupTest, TheCurrentEntryFollowsTheMouseAndAClickKeepsIt) {
    Click(1 + 10);
    Strip().SwapColour();
    Settle();
    const auto dmc = DmcChart();
    const TPoint row3 = CellCentre(Popup(), 3);
    const uint8_t row3Pixel = Popup().Screen().Pixel(row3.X, row3.Y);
    // Rows of the maker's chart and the catalogue's further threads after them.
    for (int r : {57, 3, 359, 420, 200}) {
        Host().Senders.clear();
        Popup().SendMouseMessage(TMouseMessage::MouseMove, CellCentre(Popup(), r));
        EXPECT_EQ(Popup().LastChartRow(), r);
        EXPECT_EQ(palette_.ColourOf(10), dmc[r].Rgb());
        EXPECT_EQ(palette_.Names[10], PaddedName(dmc[r].Number));
        EXPECT_EQ(Popup().Title(),
                  NumberAndName(EThreadBrand::Dmc, TrimmedName(PaddedName(dmc[r].Number))));
        EXPECT_EQ(Ccw().SliderColour(), dmc[r].Rgb());
        EXPECT_EQ(Ccw().NameField(), TrimmedName(PaddedName(dmc[r].Number)));
        EXPECT_EQ(DisplayColourTable().DesignEntry(10),
                  (TDeviceRgb{dmc[r].Red, dmc[r].Green, dmc[r].Blue}));
        ASSERT_EQ(Host().Senders.size(), 1u);
        EXPECT_EQ(Host().Senders[0], static_cast<const void*>(&Popup()));
    }
    EXPECT_TRUE(Host().Modified);
    Popup().SendMouseMessage(TMouseMessage::MouseMove, CellCentre(Popup(), 359));
    EXPECT_EQ(Popup().Title(), "310 Black") << "number and name";
    Popup().SendMouseMessage(TMouseMessage::MouseMove, CellCentre(Popup(), 200));
    EXPECT_EQ(Popup().Screen().Pixel(row3.X, row3.Y), row3Pixel) << "cells are not repainted";

    // Moving within the same row, or beyond the last row, changes nothing.
    Host().Senders.clear();
    Popup().SendMouseMessage(TMouseMessage::MouseMove, CellCentre(Popup(), 200));
    const int lastRow = static_cast<int>(dmc.size()) - 1;
    const TRect below = ChartCellRect(lastRow, Popup().ChartCellWidth());
    EXPECT_LE(below.Bottom, Popup().Screen().Height()) << "every row fits the pop-up";
    Popup().SendMouseMessage(TMouseMessage::MouseMove, {below.Right + 5, below.Top + 2});
    Popup().SendMouseMessage(TMouseMessage::MouseMove, {5, 18 * (lastRow / 50 + 1) + 2});
    EXPECT_EQ(Popup().LastChartRow(), 200);
    EXPECT_TRUE(Host().Senders.empty());

    Popup().SendMouseMessage(TMouseMessage::LButtonDown, CellCentre(Popup(), 8), MK_LBUTTON);
    EXPECT_FALSE(Popup().Shown());
    EXPECT_FALSE(Popup().IsVisible());
    EXPECT_EQ(palette_.ColourOf(10), dmc[200].Rgb()) << "the last colour taken stays";
}

TEST_F(ChartPopupTest, TheCloseBoxHidesIt) {
    Strip().SwapColour();
    EXPECT_FALSE(Popup().CloseWindow());
    EXPECT_TRUE(Popup().IsCreated());
    EXPECT_FALSE(Popup().Shown());
    Click(1 + 4);
    EXPECT_EQ(palette_.CurrentColour, 4) << "the strip takes presses again";
}

TEST_F(ChartPopupTest, EscapeClosesThePopupAndTheEntryKeepsTheColourItHad) {
    Click(1 + 10);
    const TRgb colour = palette_.ColourOf(10);
    const TThreadName name = palette_.Names[10];
    Strip().SwapColour();
    Settle();
    for (int r : {57, 200})
        Popup().SendMouseMessage(TMouseMessage::MouseMove, CellCentre(Popup(), r));
    ASSERT_NE(palette_.ColourOf(10), colour);
    Host().Senders.clear();
    Strip().SendKey(VK_ESCAPE);
    EXPECT_FALSE(Popup().Shown());
    EXPECT_FALSE(Popup().IsVisible());
    EXPECT_EQ(palette_.ColourOf(10), colour);
    EXPECT_EQ(palette_.Names[10], name);
    const TRgb shown{DisplayColourTable().DesignEntry(10).Red,
                     DisplayColourTable().DesignEntry(10).Green,
                     DisplayColourTable().DesignEntry(10).Blue};
    EXPECT_EQ(shown, colour) << "the screen shows it again";
    EXPECT_EQ(Ccw().SliderColour(), colour);
    ASSERT_EQ(Host().Senders.size(), 1u) << "the other windows hear of it";
    Click(1 + 4); // the strip takes presses again
    EXPECT_EQ(palette_.CurrentColour, 4);
}

TEST_F(ChartPopupTest, EscapeBeforeAnyMoveChangesNothingAndOtherwiseDoesNothing) {
    Click(1 + 3);
    const TRgb colour = palette_.ColourOf(3);
    Strip().SendKey(VK_ESCAPE); // no pop-up: nothing
    Strip().SwapColour();
    Host().Senders.clear();
    Strip().SendKey(VK_ESCAPE);
    EXPECT_FALSE(Popup().Shown());
    EXPECT_EQ(palette_.ColourOf(3), colour);
    EXPECT_TRUE(Host().Senders.empty()) << "nothing was changed, nothing announced";
}

} // namespace
} // namespace lw::test
