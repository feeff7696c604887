// Escape on the chart pop-up gives the entry its colour back; after a pick
// in the strip the keyboard goes back to the design window.
#include <gtest/gtest.h>

#include "palette_ui/palette_ui_fixture.h"

namespace lw::test {
namespace {

using EscapeAndFocus = PaletteUiTest;

TPoint CellCentre(const TChartPopup& popup, int row) {
    const TRect r = ChartCellRect(row, popup.ChartCellWidth());
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TEST_F(EscapeAndFocus, EscapeClosesThePopupAndTheEntryKeepsTheColourItHad) {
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

TEST_F(EscapeAndFocus, EscapeBeforeAnyMoveChangesNothingAndOtherwiseDoesNothing) {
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

TEST_F(EscapeAndFocus, APickGivesTheKeyboardBackToTheDesignWindowTheArrowsDoNot) {
    Host().Show(TShow::Show);
    Strip().ShowStrip(true);
    Settle();
    Strip().SetFocus();
    ASSERT_TRUE(Strip().HasFocus());
    Click(1 + 7);
    EXPECT_EQ(palette_.CurrentColour, 7);
    EXPECT_TRUE(Host().HasFocus());
    EXPECT_FALSE(Strip().HasFocus());
    Click(0); // the first arrow: the strip's own keys go on
    EXPECT_TRUE(Strip().HasFocus());
    Host().Show(TShow::Hide);
}

} // namespace
} // namespace lw::test
