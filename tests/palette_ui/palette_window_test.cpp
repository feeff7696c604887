// The palette strip: painting, picking, scrolling with repeat, keys, the
// right button, double click and the palette-changed rules.
#include <gtest/gtest.h>

#include "palette/symbols_by_use.h"
#include "palette/ui/palette_commands.h"
#include "palette/ui/palette_resources.h"
#include "palette_ui/palette_ui_fixture.h"
#include "platform/timer.h"

namespace lw::test {
namespace {

using PaletteWindowTest = PaletteUiTest;

uint8_t Inverted(uint8_t pixel) {
    return static_cast<uint8_t>(255 - pixel);
}

TEST_F(PaletteWindowTest, LiesAlongTheBottomOfTheHostAndFollowsLayout) {
    const TRect client = Host().ClientRect();
    const TStripPlacement h = StripPlacement(false, {client.Width(), client.Height()}, 24);
    EXPECT_EQ(Strip().Attr.Bounds, h.Bounds);
    EXPECT_EQ(Strip().Screen().Width(), h.Bounds.Width());
    EXPECT_EQ(Strip().Screen().Height(), kStripThickness);
    EXPECT_DOUBLE_EQ(G().Pitch, h.Pitch);

    Strip().Layout(true, 24);
    Settle();
    const TStripPlacement v = StripPlacement(true, {client.Width(), client.Height()}, 24);
    EXPECT_TRUE(Strip().Vertical());
    EXPECT_EQ(Strip().Screen().Width(), kStripThickness);
    EXPECT_EQ(Strip().Screen().Height(), v.Bounds.Height());
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "");
}

TEST_F(PaletteWindowTest, PaintShowsFiftySwatchesTheOutlineTheMarkAndTheArrows) {
    const TBitmap& s = Strip().Screen();
    for (int i = 0; i < kStripSwatches; ++i) {
        const TRect r = G().SwatchRect(i);
        // The centre is clear of the mark (drawn on entry 1, position 1).
        EXPECT_EQ(s.Pixel((r.Left + r.Right) / 2, 9), DesignPixel(i)) << i;
        EXPECT_EQ(s.Pixel(r.Left - 1, 0), kPixelWhite) << "gap before " << i;
        if (i != 1) {
            EXPECT_EQ(s.Pixel(r.Left - 1, 9), kPixelWhite) << "gap before " << i;
        }
    }
    // The black outline of the first swatch; the others have none.
    const TRect first = G().SwatchRect(0);
    EXPECT_EQ(s.Pixel(first.Left, 9), kPixelBlack);
    EXPECT_EQ(s.Pixel(first.Right - 1, 9), kPixelBlack);
    EXPECT_EQ(s.Pixel((first.Left + first.Right) / 2, first.Top), kPixelBlack);
    EXPECT_EQ(s.Pixel(G().SwatchRect(5).Left, 9), DesignPixel(5));

    // The mark on entry 1: the top line inverts the swatch's pixels.
    const TRect one = G().SwatchRect(1);
    EXPECT_EQ(s.Pixel(one.Left + 4, 3), Inverted(DesignPixel(1)));
    EXPECT_EQ(s.Pixel(one.Left + 1, 9), Inverted(DesignPixel(1))) << "left mark line";
    EXPECT_EQ(s.Pixel(one.Left - 1, 3), kPixelBlack) << "white gap inverted";

    // The arrows: ARROW_1 stretched onto the first slot, ARROW_2 onto the last.
    const TBitmap* left = ProgramArrowBitmap(1);
    ASSERT_NE(left, nullptr);
    TBitmap expected(G().FirstArrowRect().Width(), kStripThickness, 0);
    TDeviceContext(expected).StretchMonoBlt(0, 0, expected.Width(), expected.Height(), *left, 0, 0,
                                            23, 23);
    for (int32_t y = 0; y < expected.Height(); ++y)
        for (int32_t x = 0; x < expected.Width(); ++x)
            ASSERT_EQ(s.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
    const TRect last = G().LastArrowRect();
    int black = 0;
    for (int32_t y = 0; y < kStripThickness; ++y)
        for (int32_t x = last.Left; x < last.Right; ++x)
            black += s.Pixel(x, y) == kPixelBlack;
    EXPECT_GT(black, 10);
}

TEST_F(PaletteWindowTest, PickingMovesTheMarkAndTellsTheDesignWindow) {
    const TBitmap before = Strip().Screen();
    Click(1 + 7); // slot 8: entry 7
    EXPECT_EQ(palette_.CurrentColour, 7);
    ASSERT_EQ(Host().Messages.size(), 1u);
    EXPECT_EQ(Host().Messages[0].Msg, WM_USER + 100);
    EXPECT_EQ(Host().Messages[0].WParam, 0);
    EXPECT_EQ(Host().Messages[0].LParam, 0);
    // The mark left entry 1's swatch exactly as it was under it, and the
    // strip now looks like a fresh paint.
    const TRect one = G().SwatchRect(1);
    EXPECT_EQ(Strip().Screen().Pixel(one.Left + 4, 3), DesignPixel(1));
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "");
    EXPECT_NE(Strip().Screen(), before);
    EXPECT_FALSE(Strip().PaintPending()) << "a pick repaints nothing";
    EXPECT_EQ(Ccw().SliderColour(), palette_.ColourOf(7)) << "the Colour Change window follows";
    EXPECT_EQ(Ccw().NameField(), TrimmedName(palette_.Names[7]));

    Click(1); // the first visible swatch, also marked
    EXPECT_EQ(palette_.CurrentColour, 0);
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "");
    Click(kStripSwatches); // the last visible swatch
    EXPECT_EQ(palette_.CurrentColour, 49);
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "");
}

TEST_F(PaletteWindowTest, AnEditedNameIsStoredInThePreviousEntryBeforeThePick) {
    Ccw().SetNameField("My red");
    EXPECT_EQ(Host().Modified, false);
    int edited = 0;
    Strip().EntryEdited = [&] { ++edited; };
    Click(1 + 5);
    EXPECT_EQ(TrimmedName(palette_.Names[1]), "My red");
    EXPECT_EQ(palette_.Names[1], PaddedName("My red"));
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(Ccw().NameField(), TrimmedName(palette_.Names[5]));
    // An untouched field stores nothing: a name with bytes after its end stays.
    palette_.Names[5][28] = 'x';
    palette_.Names[5][29] = ' ';
    const TThreadName odd = palette_.Names[5];
    Ccw().Refresh();
    Click(1 + 6);
    EXPECT_EQ(palette_.Names[5], odd);
    EXPECT_EQ(edited, 1);
}

TEST_F(PaletteWindowTest, ScrollingOutOfViewHidesTheMarkAndBackShowsIt) {
    Click(1 + 2); // entry 2
    Strip().SetScroll(3);
    Settle();
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "");
    for (int i = 0; i < kStripSwatches; ++i) {
        const TRect r = G().SwatchRect(i);
        EXPECT_EQ(Strip().Screen().Pixel(r.Left + 4, 3), DesignPixel(3 + i)) << "no mark " << i;
    }
    Strip().SetScroll(2);
    Settle();
    EXPECT_EQ(Strip().Screen().Pixel(G().SwatchRect(0).Left + 4, 3), Inverted(DesignPixel(2)));
}

TEST_F(PaletteWindowTest, ArrowsAtTheEndsRepaintNothingButStillRepeat) {
    const TPoint first = SlotPoint(0);
    Strip().SendMouseMessage(TMouseMessage::LButtonDown, first, MK_LBUTTON);
    EXPECT_EQ(Strip().Scroll(), 0);
    EXPECT_FALSE(Strip().PaintPending());
    EXPECT_TRUE(Strip().Repeating());
    EXPECT_TRUE(Strip().HasTimer(kArrowTimerId));
    EXPECT_TRUE(Strip().HasCapture());
    Strip().SendMouseMessage(TMouseMessage::LButtonUp, first, 0);
    EXPECT_FALSE(Strip().Repeating());
    EXPECT_FALSE(Strip().HasTimer(kArrowTimerId));
    EXPECT_FALSE(Strip().HasCapture());

    Strip().SetScroll(kStripMaxScroll);
    Settle();
    Strip().SendMouseMessage(TMouseMessage::LButtonDown, SlotPoint(51), MK_LBUTTON);
    EXPECT_EQ(Strip().Scroll(), kStripMaxScroll);
    EXPECT_FALSE(Strip().PaintPending());
    EXPECT_TRUE(Strip().Repeating());
    Strip().SendMouseMessage(TMouseMessage::LButtonUp, SlotPoint(51), 0);

    Strip().SendMouseMessage(TMouseMessage::LButtonDown, first, MK_LBUTTON);
    EXPECT_EQ(Strip().Scroll(), kStripMaxScroll - 1);
    EXPECT_TRUE(Strip().PaintPending());
    Strip().SendMouseMessage(TMouseMessage::LButtonUp, first, 0);
}

TEST_F(PaletteWindowTest, HoldingAnArrowRepeatsFromTheThirdTick) {
    TManualTimerClock clock;
    const TPoint last = SlotPoint(51);
    Strip().SendMouseMessage(TMouseMessage::LButtonDown, last, MK_LBUTTON);
    struct Step {
        int32_t Advance;
        int Scroll;
        int Ticks;
    };
    const Step steps[] = {
        {0, 1, 0},   {99, 1, 0},  {1, 1, 1}, // first tick: nothing yet
        {100, 1, 2},                         // second tick: nothing yet
        {100, 2, 3},                         // third tick: the first repeat
        {100, 3, 4}, {300, 6, 7},            // then one entry per tick
    };
    for (const Step& s : steps) {
        clock.Advance(s.Advance);
        EXPECT_EQ(Strip().Scroll(), s.Scroll) << "at " << clock.Now();
        EXPECT_EQ(Strip().Ticks(), s.Ticks) << "at " << clock.Now();
    }
    Strip().SendMouseMessage(TMouseMessage::LButtonUp, last, 0);
    clock.Advance(1000);
    EXPECT_EQ(Strip().Scroll(), 6);
    Settle();
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "");

    // Up to the end, then the repeat goes on doing nothing until released.
    Strip().SetScroll(kStripMaxScroll - 1);
    Strip().SendMouseMessage(TMouseMessage::LButtonDown, last, MK_LBUTTON);
    clock.Advance(1000);
    EXPECT_EQ(Strip().Scroll(), kStripMaxScroll);
    EXPECT_TRUE(Strip().Repeating());
    Strip().SendMouseMessage(TMouseMessage::LButtonUp, last, 0);
    EXPECT_FALSE(Strip().HasTimer(kArrowTimerId));
}

TEST_F(PaletteWindowTest, ARightButtonRepeatEndsWithTheRightButton) {
    TManualTimerClock clock;
    Strip().SendMouseMessage(TMouseMessage::RButtonDown, SlotPoint(51), MK_RBUTTON);
    EXPECT_EQ(Strip().Scroll(), 1);
    EXPECT_TRUE(Ccw().Shown()) << "the right button also opens the Colour Change window";
    clock.Advance(300);
    EXPECT_EQ(Strip().Scroll(), 2);
    Strip().SendMouseMessage(TMouseMessage::RButtonUp, SlotPoint(51), 0);
    EXPECT_FALSE(Strip().Repeating());
    clock.Advance(500);
    EXPECT_EQ(Strip().Scroll(), 2);
}

TEST_F(PaletteWindowTest, TheRightButtonPicksAndTogglesTheColourChangeWindow) {
    EXPECT_FALSE(Ccw().Shown());
    EXPECT_FALSE(Ccw().IsVisible());
    RightClick(1 + 4);
    EXPECT_EQ(palette_.CurrentColour, 4);
    EXPECT_TRUE(Ccw().Shown());
    EXPECT_TRUE(Ccw().IsVisible());
    EXPECT_EQ(Ccw().SliderColour(), palette_.ColourOf(4));

    // Hiding (command 306) announces with the strip as sender: the strip does
    // not copy the sliders, even when they differ from the entry.
    Ccw().SetScrollPos(idRedSlider, 3);
    const TRgb before = palette_.ColourOf(4);
    Host().Senders.clear();
    Strip().ToggleColourChange();
    EXPECT_FALSE(Ccw().Shown());
    EXPECT_FALSE(Ccw().IsVisible());
    EXPECT_EQ(palette_.ColourOf(4), before);
    ASSERT_EQ(Host().Senders.size(), 1u);
    EXPECT_EQ(Host().Senders[0], static_cast<const void*>(&Strip()));

    RightClick(1 + 9);
    EXPECT_TRUE(Ccw().Shown());
    RightClick(1 + 9);
    EXPECT_FALSE(Ccw().Shown());
    EXPECT_EQ(palette_.CurrentColour, 9);
}

TEST_F(PaletteWindowTest, KeysMoveThePointerAndInsertPicksLikeAClick) {
    Strip().SetCursorPos(SlotPoint(1 + 12));
    Settle();
    const TPoint start = Strip().CursorPos();
    ASSERT_EQ(start, SlotPoint(1 + 12)) << "the platform moves the pointer";
    struct Case {
        int32_t Key;
        TPoint Delta;
    };
    const Case cases[] = {
        {VK_LEFT, {-1, 0}},  {VK_UP, {0, -1}},  {VK_RIGHT, {1, 0}}, {VK_DOWN, {0, 1}},
        {VK_PRIOR, {1, -1}}, {VK_NEXT, {1, 1}}, {VK_END, {-1, 1}},  {VK_HOME, {-1, -1}},
    };
    for (const Case& c : cases) {
        const TPoint from = Strip().CursorPos();
        Strip().SendKey(c.Key);
        Settle();
        EXPECT_EQ(Strip().CursorPos(), (TPoint{from.X + c.Delta.X, from.Y + c.Delta.Y})) << c.Key;
    }
    Strip().SetCursorPos(SlotPoint(1 + 12));
    Settle();
    Strip().SendKey(VK_INSERT);
    EXPECT_EQ(palette_.CurrentColour, 12);
    EXPECT_EQ(Host().Messages.size(), 1u);
    EXPECT_FALSE(Ccw().Shown());
    Strip().SendKey(VK_DELETE);
    EXPECT_TRUE(Ccw().Shown()) << "Delete is the right button";
}

TEST_F(PaletteWindowTest, DoubleClickOpensTheChartPopupForTheSwatch) {
    EXPECT_FALSE(Popup().Shown());
    EXPECT_FALSE(Popup().IsVisible()) << "the pop-up waits until it is asked for";
    Strip().SendMouseMessage(TMouseMessage::LButtonDblClk, SlotPoint(1 + 20), MK_LBUTTON);
    EXPECT_EQ(palette_.CurrentColour, 20);
    EXPECT_TRUE(Popup().Shown());
    EXPECT_TRUE(Popup().IsVisible());
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "") << "the mark moved to the entry";
    // While it is shown the strip ignores presses.
    Click(1 + 3);
    EXPECT_EQ(palette_.CurrentColour, 20);
    EXPECT_TRUE(Host().Messages.empty());
    Popup().SendMouseMessage(TMouseMessage::LButtonDown, {5, 5}, MK_LBUTTON);
    EXPECT_FALSE(Popup().Shown());
    Click(1 + 3);
    EXPECT_EQ(palette_.CurrentColour, 3);

    // A double click on an arrow does nothing.
    Strip().SendMouseMessage(TMouseMessage::LButtonDblClk, SlotPoint(0), MK_LBUTTON);
    EXPECT_FALSE(Popup().Shown());
}

TEST_F(PaletteWindowTest, OwnAnnouncementsAreIgnoredOthersCopyOrRefresh) {
    Click(1 + 6);
    const TRgb entry = palette_.ColourOf(6);
    // Sliders that differ from the entry (as while the user drags one).
    Ccw().SetScrollPos(idRedSlider, 11);
    Ccw().SetScrollPos(idGreenSlider, 22);
    Ccw().SetScrollPos(idBlueSlider, 33);

    palette_.AnnounceChange(&Strip());
    EXPECT_EQ(palette_.ColourOf(6), entry) << "the strip's own announcement copies nothing";
    EXPECT_EQ(Ccw().SliderColour(), Rgb(11, 22, 33));

    palette_.AnnounceChange(&Ccw());
    EXPECT_EQ(palette_.ColourOf(6), Rgb(11, 22, 33)) << "the Colour Change window's sliders";
    EXPECT_EQ(DisplayColourTable().DesignEntry(6), (TDeviceRgb{11, 22, 33}));

    // Anyone else changed the entry itself: the sliders follow it.
    palette_.SetColour(6, {90, 80, 70});
    palette_.AnnounceChange(nullptr);
    EXPECT_EQ(Ccw().SliderColour(), Rgb(90, 80, 70));
    EXPECT_EQ(Ccw().GetText(idRedValue), " 90");
    EXPECT_EQ(DisplayColourTable().DesignEntry(6), (TDeviceRgb{90, 80, 70}));
    EXPECT_TRUE(Host().Modified);
}

TEST_F(PaletteWindowTest, MatchToChartKeepsTheMatchedColourWithTheWindowHidden) {
    palette_.SetColour(1, {250, 10, 10});
    Ccw().Refresh();
    palette_.SetColour(1, {252, 155, 150}); // the model changes it without the window
    palette_.MatchToChart(5);
    EXPECT_EQ(palette_.ColourOf(1), (TRgb{253, 156, 151})) << "DMC 352";
    EXPECT_EQ(Ccw().SliderColour(), (TRgb{253, 156, 151}));
    EXPECT_EQ(DisplayColourTable().DesignEntry(1), (TDeviceRgb{253, 156, 151}));
}

TEST_F(PaletteWindowTest, AColourChangeRedrawsOnlyTheCurrentSwatch) {
    for (bool vertical : {false, true}) {
        Strip().Layout(vertical, 24);
        Settle();
        for (int entry : {0, 1, 49}) {
            Click(1 + entry);
            Ccw().UserScroll(idGreenSlider, SB_THUMBTRACK, 17);
            EXPECT_FALSE(Strip().PaintPending());
            EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "")
                << "entry " << entry << " v " << vertical;
        }
    }
}

TEST_F(PaletteWindowTest, APaletteReplacedAsAWholeMovesTheMarkToItsCurrentEntry) {
    TDesignPalette opened; // as a design file brings it
    opened.CurrentColour = 30;
    opened.SetColour(30, {5, 6, 7});
    palette_ = opened;
    palette_.AnnounceChange(nullptr);
    Settle();
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "");
    const TRect r = G().SwatchRect(30);
    EXPECT_EQ(Strip().Screen().Pixel(r.Left + 4, 3), Inverted(DesignPixel(30)));
    EXPECT_EQ(Strip().Screen().Pixel(G().SwatchRect(1).Left + 4, 3), DesignPixel(1));
    EXPECT_EQ(Ccw().SliderColour(), Rgb(5, 6, 7));
    Click(1 + 31);
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "");
}

TEST_F(PaletteWindowTest, RemoveDuplicatesAnnouncesForTheDesignWindowAndRepaintsIt) {
    TDesign design;
    design.Stitch(2, 2) = {40, 41, 0, 0};
    palette_.SetColour(41, palette_.ColourOf(40));
    palette_.CurrentColour = 41;
    Ccw().Refresh();
    Host().Validate();
    Strip().RemoveDuplicates(design);
    EXPECT_EQ(design.Stitch(2, 2).LowerColour, 40);
    EXPECT_TRUE(design.Modified);
    EXPECT_EQ(palette_.ColourOf(41), kMergedEntryColour);
    EXPECT_EQ(palette_.CurrentColour, 40) << "the current colour follows its stitches";
    EXPECT_EQ(Ccw().SliderColour(), palette_.ColourOf(40)) << "refreshed from the current entry";
    EXPECT_EQ(BitmapDiff(Strip().Screen(), FreshPaint()), "") << "the mark moved with it";
    EXPECT_EQ(DisplayColourTable().DesignEntry(41), (TDeviceRgb{255, 255, 254}));
    ASSERT_EQ(Host().Senders.size(), 1u);
    EXPECT_EQ(Host().Senders[0], static_cast<const void*>(&Host()));
    EXPECT_FALSE(Host().Modified) << "the design window ignores its own announcement";
    EXPECT_TRUE(Host().PaintPending());

    // Nothing to merge: still announced and repainted.
    Host().Validate();
    Host().Senders.clear();
    design.Modified = false;
    Strip().RemoveDuplicates(design);
    EXPECT_EQ(Host().Senders.size(), 1u);
    EXPECT_TRUE(Host().PaintPending());
    EXPECT_TRUE(design.Modified);
}

TEST_F(PaletteWindowTest, SymbolsByUseAsksFirstThenHandsOutByStitches) {
    TDesign design;
    for (int32_t x = 0; x < 10; ++x)
        design.Stitch(x, 0) = {30, 30, 0, 0};
    design.Stitch(0, 1) = {5, 0, 0, 0}; // a half stitch
    int edited = 0;
    Strip().EntryEdited = [&edited] { ++edited; };
    const auto before = palette_.Symbols;
    {
        ScopedModalScript modals;
        modals.Message(kSymbolsByUseQuestion, IDNO);
        EXPECT_FALSE(Strip().SymbolsByUse(design));
    }
    EXPECT_EQ(palette_.Symbols, before);
    EXPECT_EQ(edited, 0);
    {
        ScopedModalScript modals;
        modals.Message(kSymbolsByUseQuestion, IDYES);
        EXPECT_TRUE(Strip().SymbolsByUse(design));
    }
    const std::vector<int16_t> order = SymbolsInOrderOfUse(2);
    EXPECT_EQ(palette_.SymbolOf(30), order[0]);
    EXPECT_EQ(palette_.SymbolOf(5), order[1]);
    EXPECT_EQ(palette_.SymbolOf(0), 0);
    EXPECT_EQ(edited, 1);
}

TEST_F(PaletteWindowTest, AskingTheStripToCloseHidesIt) {
    EXPECT_FALSE(Strip().CloseWindow());
    EXPECT_TRUE(Strip().IsCreated());
    EXPECT_FALSE(Strip().IsVisible());
    Strip().ShowStrip(true);
    EXPECT_TRUE(Strip().IsVisible());
    Strip().ShowStrip(false);
    EXPECT_FALSE(Strip().IsVisible());
}

TEST_F(PaletteWindowTest, APickGivesTheKeyboardBackToTheDesignWindowTheArrowsDoNot) {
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
