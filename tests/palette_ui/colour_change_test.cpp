// The Colour Change window, its pickers and the live recolouring of the
// design through the display colour table.
#include <gtest/gtest.h>

#include "palette/ui/chart_pickers.h"
#include "palette/ui/palette_resources.h"
#include "palette_ui/palette_ui_fixture.h"
#include "resources/dialogs_palette.h"

namespace lw::test {
namespace {

using ColourChangeTest = PaletteUiTest;

TRgb RowRgb(std::span<const TThreadColour> chart, int r) {
    return chart[r].Rgb();
}
std::string RowName(std::span<const TThreadColour> chart, int r) {
    return TrimmedName(PaddedName(chart[r].Number));
}

TEST(ColourChangeTemplate, ControlsIdsAndPlaces) {
    const TDialogTemplate t = ColourChangeTemplate();
    EXPECT_EQ(t.Caption, "Colour Change");
    EXPECT_FALSE(t.DialogUnits);
    EXPECT_EQ(t.Width, 300);
    EXPECT_EQ(t.Height, 150);
    struct Case {
        int32_t Id;
        TControlKind Kind;
        TRect Bounds;
    };
    const Case cases[] = {
        {idRedSlider, TControlKind::HorizontalScrollBar, TRect::FromSize(30, 5, 140, 17)},
        {idGreenSlider, TControlKind::HorizontalScrollBar, TRect::FromSize(30, 27, 140, 17)},
        {idBlueSlider, TControlKind::HorizontalScrollBar, TRect::FromSize(30, 49, 140, 17)},
        {idRedValue, TControlKind::Static, TRect::FromSize(170, 5, 60, 17)},
        {idGreenValue, TControlKind::Static, TRect::FromSize(170, 27, 60, 17)},
        {idBlueValue, TControlKind::Static, TRect::FromSize(170, 49, 60, 17)},
        {idAnchorButton, TControlKind::PushButton, TRect::FromSize(230, 5, 65, 22)},
        {idDmcButton, TControlKind::PushButton, TRect::FromSize(230, 27, 65, 22)},
        {idSymbolsButton, TControlKind::PushButton, TRect::FromSize(230, 49, 65, 22)},
        {IDOK, TControlKind::PushButton, TRect::FromSize(230, 71, 65, 22)},
        {idNameField, TControlKind::Edit, TRect::FromSize(95, 81, 100, 32)},
    };
    for (const Case& c : cases) {
        const TControlTemplate* found = nullptr;
        for (const TControlTemplate& control : t.Controls)
            if (control.Id == c.Id) found = &control;
        ASSERT_NE(found, nullptr) << c.Id;
        EXPECT_EQ(found->Kind, c.Kind) << c.Id;
        EXPECT_EQ(found->Bounds, c.Bounds) << c.Id;
        if (c.Kind == TControlKind::HorizontalScrollBar) {
            EXPECT_EQ(found->Min, 0);
            EXPECT_EQ(found->Max, 255);
            EXPECT_EQ(found->LineStep, 1);
            EXPECT_EQ(found->PageStep, 10);
        }
    }
    for (const TControlTemplate& control : t.Controls) {
        if (control.Id == idNameField) {
            EXPECT_EQ(control.MaxLength, 30);
        }
    }
}

TEST(ColourChangeTemplate, ValueTextsAreRightAlignedInThree) {
    EXPECT_EQ(SliderValueText(0), "  0");
    EXPECT_EQ(SliderValueText(7), "  7");
    EXPECT_EQ(SliderValueText(42), " 42");
    EXPECT_EQ(SliderValueText(255), "255");
}

TEST(PickerTemplates, CaptionsListsAndPreviews) {
    struct Case {
        TDialogTemplate T;
        const char* Name;
        const char* Caption;
        TRect Ok, Preview;
    };
    const Case cases[] = {
        {DmcPickerTemplate(), "DMC", "DMC Colours", TRect::FromSize(116, 105, 25, 16),
         TRect::FromSize(110, 22, 38, 71)},
        {AnchorPickerTemplate(), "ANC", "Anchor Colours", TRect::FromSize(116, 105, 25, 16),
         TRect::FromSize(110, 22, 38, 71)},
        {SymbolPickerTemplate(), "SYM", "Pattern Symbol", TRect::FromSize(113, 104, 33, 20),
         TRect::FromSize(119, 68, 33, 29)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.T.Name, c.Name);
        EXPECT_EQ(c.T.Caption, c.Caption);
        EXPECT_EQ(c.T.Width, 166);
        EXPECT_EQ(c.T.Height, 172);
        EXPECT_FALSE(c.T.CloseBox);
        for (const TControlTemplate& control : c.T.Controls) {
            if (control.Id == idPickerList) {
                EXPECT_EQ(control.Kind, TControlKind::ListBox);
                EXPECT_FALSE(control.Sorted);
                EXPECT_EQ(control.Bounds, TRect::FromSize(18, 22, 78, 124));
            }
            if (control.Id == IDOK) {
                EXPECT_EQ(control.Bounds, c.Ok);
            }
            if (control.Id == idPickerPreview) {
                EXPECT_EQ(control.Kind, TControlKind::OwnerDraw);
                EXPECT_EQ(control.Bounds, c.Preview);
            }
        }
    }
}

TEST_F(ColourChangeTest, SlidersFollowTheThumbAndStepByOneAndTen) {
    Click(1 + 3);
    const TRgb start = palette_.ColourOf(3);
    Ccw().UserScroll(idRedSlider, SB_LINEDOWN);
    EXPECT_EQ(palette_.ColourOf(3).Red, start.Red + 1);
    Ccw().UserScroll(idRedSlider, SB_PAGEUP);
    EXPECT_EQ(palette_.ColourOf(3).Red, start.Red - 9);
    EXPECT_EQ(Ccw().GetText(idRedValue), SliderValueText(start.Red - 9));
    for (int pos : {0, 1, 128, 255}) {
        Ccw().UserScroll(idBlueSlider, SB_THUMBTRACK, pos);
        EXPECT_EQ(palette_.ColourOf(3).Blue, pos);
        EXPECT_EQ(Ccw().GetText(idBlueValue), SliderValueText(pos));
        EXPECT_EQ(DisplayColourTable().DesignEntry(3).Blue, pos);
    }
    EXPECT_EQ(palette_.ColourOf(3).Green, start.Green);
    EXPECT_TRUE(Host().Modified) << "another window changed the palette";
}

// The design window draws entry 3 everywhere; moving a slider changes what its
// screen shows through the colour table, without touching a pixel or
// painting.
TEST_F(ColourChangeTest, ASliderMoveRecoloursTheDesignsPixelsWithoutAPaint) {
    Host().PaintEntry = 3;
    Host().Invalidate(true);
    Settle();
    Click(1 + 3);
    const TBitmap pixels = Host().Screen();
    const int paints = Host().Paints;
    ASSERT_EQ(pixels.Pixel(100, 100), DesignPixel(3));

    for (int pos : {10, 200, 77}) {
        Ccw().UserScroll(idGreenSlider, SB_THUMBTRACK, pos);
        Settle();
        EXPECT_EQ(Host().Screen(), pixels) << "no pixel changes";
        EXPECT_EQ(Host().Paints, paints) << "nothing repainted";
        const TRgb want = palette_.ColourOf(3);
        EXPECT_EQ(want.Green, pos);
        const std::vector<uint32_t> shown = ToArgb32(Host().Screen(), DisplayColourTable());
        EXPECT_EQ(UnpackArgb(shown[100 * Host().Screen().Width() + 100]),
                  (TDeviceRgb{want.Red, want.Green, want.Blue}));
    }
}

TEST_F(ColourChangeTest, DmcCancelRestoresColourAndNameExactly) {
    Click(1 + 8);
    const TPaletteEntry colour = palette_.Colours[8];
    const TThreadName name = palette_.Names[8];
    const auto dmc = DmcChart();
    {
        ScopedModalScript modals;
        modals.Dialog("DMC", IDCANCEL, [&](TDialog& d) {
            // Every row, the catalogue's further threads after the maker's 360.
            EXPECT_EQ(d.ListCount(idPickerList), static_cast<int32_t>(dmc.size()));
            EXPECT_GT(d.ListCount(idPickerList), kDmcRows);
            EXPECT_EQ(d.ListSelection(idPickerList), -1);
            EXPECT_EQ(d.ListText(idPickerList, 0), "3713 Salmon Very Light");
            EXPECT_EQ(d.ListText(idPickerList, 306), "ECRU");
            EXPECT_EQ(d.ListText(idPickerList, 324), "WHITE");
            EXPECT_EQ(d.ListText(idPickerList, kDmcRows), "B5200 Snow White");
            for (int r : {0, 180, 359, kDmcRows + 20, 42}) {
                d.ChooseListItem(idPickerList, r);
                EXPECT_EQ(palette_.ColourOf(8), RowRgb(dmc, r));
                EXPECT_EQ(Ccw().NameField(), RowName(dmc, r));
                EXPECT_EQ(Ccw().SliderColour(), RowRgb(dmc, r));
                EXPECT_EQ(DisplayColourTable().DesignEntry(8),
                          (TDeviceRgb{dmc[r].Red, dmc[r].Green, dmc[r].Blue}));
                // The preview is the entry's own pixel.
                EXPECT_EQ(d.ControlBitmap(idPickerPreview)->Pixel(3, 3), DesignPixel(8));
            }
            EXPECT_TRUE(Ccw().Busy());
            // While the picker runs, the sliders and the strip do nothing.
            Ccw().UserScroll(idRedSlider, SB_THUMBTRACK, 1);
            EXPECT_EQ(palette_.ColourOf(8), RowRgb(dmc, 42));
            EXPECT_EQ(Ccw().SliderColour(), RowRgb(dmc, 42));
            Click(1 + 2);
            EXPECT_EQ(palette_.CurrentColour, 8);
            Ccw().Click(idSymbolsButton); // ignored: no nested modal
        });
        Ccw().Click(idDmcButton);
    }
    EXPECT_FALSE(Ccw().Busy());
    EXPECT_EQ(palette_.Colours[8], colour);
    EXPECT_EQ(palette_.Names[8], name);
    EXPECT_EQ(Ccw().NameField(), TrimmedName(name));
    EXPECT_EQ(Ccw().SliderColour(), palette_.ColourOf(8));
    EXPECT_EQ(DisplayColourTable().DesignEntry(8),
              (TDeviceRgb{colour.Red, colour.Green, colour.Blue}));
}

TEST_F(ColourChangeTest, DmcOkKeepsTheColourAndTheNameWaitsForTheCommit) {
    Click(1 + 8);
    const TThreadName name = palette_.Names[8];
    const auto dmc = DmcChart();
    {
        ScopedModalScript modals;
        modals.Dialog("DMC", IDOK, [&](TDialog& d) { d.ChooseListItem(idPickerList, 324); });
        Ccw().Click(idDmcButton);
    }
    EXPECT_EQ(palette_.ColourOf(8), (TRgb{252, 251, 248}));
    EXPECT_EQ(Ccw().NameField(), "WHITE");
    EXPECT_EQ(palette_.Names[8], name) << "not yet";
    // Confirming the window stores it.
    Ccw().Click(IDOK);
    EXPECT_EQ(TrimmedName(palette_.Names[8]), "WHITE");
    EXPECT_FALSE(Ccw().IsVisible());
    EXPECT_FALSE(Ccw().Shown());
    EXPECT_EQ(palette_.ColourOf(8), (TRgb{252, 251, 248}));
}

// A number picked earlier with OK is on the field, not yet in the entry:
// Cancel goes back to it, not to the entry's stored name.
TEST_F(ColourChangeTest, DmcCancelRestoresTheFieldAsItWasWhenThePickerOpened) {
    Click(1 + 8);
    const auto dmc = DmcChart();
    int row347 = -1;
    for (int r = 0; r < kDmcRows; ++r)
        if (RowName(dmc, r) == "347") row347 = r;
    ASSERT_GE(row347, 0);
    {
        ScopedModalScript modals;
        modals.Dialog("DMC", IDOK, [&](TDialog& d) { d.ChooseListItem(idPickerList, row347); });
        modals.Dialog("DMC", IDCANCEL, [&](TDialog& d) { d.ChooseListItem(idPickerList, 5); });
        Ccw().Click(idDmcButton);
        Ccw().Click(idDmcButton);
    }
    EXPECT_EQ(Ccw().NameField(), "347");
    EXPECT_EQ(palette_.ColourOf(8), RowRgb(dmc, row347));
    EXPECT_EQ(Ccw().SliderColour(), RowRgb(dmc, row347));
}

// Announcements mark the design modified: opening and closing the window, or
// a picker cancelled at once, announce nothing.
TEST_F(ColourChangeTest, NothingChangedAnnouncesNothing) {
    RightClick(1 + 5);
    ASSERT_TRUE(Ccw().Shown());
    Ccw().Click(IDOK);
    EXPECT_FALSE(Ccw().Shown());
    Strip().ToggleColourChange();
    ASSERT_TRUE(Ccw().Shown());
    {
        ScopedModalScript modals;
        modals.Dialog("DMC", IDCANCEL);
        Ccw().Click(idDmcButton);
    }
    Strip().ToggleColourChange();
    EXPECT_FALSE(Ccw().Shown());
    EXPECT_TRUE(Host().Senders.empty());
    EXPECT_FALSE(Host().Modified);

    // A new name is a change.
    Strip().ToggleColourChange();
    Ccw().TypeText(idNameField, "Moss");
    Ccw().Click(IDOK);
    EXPECT_EQ(Host().Senders.size(), 1u);
    EXPECT_TRUE(Host().Modified);
}

TEST_F(ColourChangeTest, TheAnchorButtonRunsTheAnchorPicker) {
    Click(1 + 2);
    {
        ScopedModalScript modals;
        modals.Dialog("ANC", IDOK, [&](TDialog& d) {
            EXPECT_EQ(d.Caption(), "Anchor Colours");
            ASSERT_EQ(d.ListCount(idPickerList), kAnchorRows);
            EXPECT_EQ(d.ListText(idPickerList, 1), "703");
            d.ChooseListItem(idPickerList, 1);
        });
        Ccw().Click(idAnchorButton);
    }
    EXPECT_EQ(palette_.ColourOf(2), (TRgb{62, 120, 0}));
    // The brand goes with the number: a bare 703 would be DMC's Chartreuse.
    EXPECT_EQ(Ccw().NameField(), "ANC 703");
}

TEST_F(ColourChangeTest, EscapeCommitsTheNameLikeOk) {
    RightClick(1 + 5);
    ASSERT_TRUE(Ccw().Shown());
    Ccw().TypeText(idNameField, "Moss green, a long name past thirty chars");
    EXPECT_EQ(Ccw().NameField().size(), 30u);
    Host().Senders.clear();
    Ccw().PressEscape();
    EXPECT_FALSE(Ccw().Shown());
    EXPECT_FALSE(Ccw().IsVisible());
    EXPECT_EQ(TrimmedName(palette_.Names[5]), "Moss green, a long name past t");
    ASSERT_EQ(Host().Senders.size(), 1u);
    EXPECT_EQ(Host().Senders[0], static_cast<const void*>(&Ccw()));
}

TEST_F(ColourChangeTest, SymbolPickerShowsChoosesAndCancels) {
    Click(1 + 4);
    int edited = 0;
    Strip().EntryEdited = [&] { ++edited; };
    {
        ScopedModalScript modals;
        modals.Dialog("SYM", IDOK, [&](TDialog& d) {
            EXPECT_EQ(d.ListCount(idPickerList), 220);
            EXPECT_EQ(d.ListText(idPickerList, 0), "  1");
            EXPECT_EQ(d.ListText(idPickerList, 219), "220");
            EXPECT_EQ(d.ListSelection(idPickerList), 3) << "symbol 4 selected";
            d.ChooseListItem(idPickerList, 11);
            // The preview: SYMBOL_12 at its top-left corner.
            const TBitmap* preview = d.ControlBitmap(idPickerPreview);
            const TBitmap* symbol = ProgramSymbolBitmap(12);
            ASSERT_NE(preview, nullptr);
            ASSERT_NE(symbol, nullptr);
            ASSERT_GE(preview->Width(), 40);
            ASSERT_GE(preview->Height(), 40);
            for (int32_t y = 0; y < 40; ++y)
                for (int32_t x = 0; x < 40; ++x)
                    ASSERT_EQ(preview->Pixel(x, y),
                              symbol->Pixel(x, y) == 0 ? kPixelBlack : kPixelWhite)
                        << x << "," << y;
        });
        Ccw().Click(idSymbolsButton);
    }
    EXPECT_EQ(palette_.SymbolOf(4), 12);
    EXPECT_EQ(edited, 1);
    {
        ScopedModalScript modals;
        modals.Dialog("SYM", IDCANCEL, [&](TDialog& d) { d.ChooseListItem(idPickerList, 99); });
        Ccw().Click(idSymbolsButton);
    }
    EXPECT_EQ(palette_.SymbolOf(4), 12);
    EXPECT_EQ(edited, 1);
    EXPECT_TRUE(Host().Senders.empty()) << "choosing a symbol announces nothing";
}

// A stored number above 220 shows the symbol of its low byte; OK without a
// new choice keeps the stored number (the file's bytes stay as they were).
TEST_F(ColourChangeTest, TheSymbolPickerShowsTheLowByteOfTheStoredNumber) {
    palette_.SetSymbol(4, 261);
    Click(1 + 4);
    int edited = 0;
    Strip().EntryEdited = [&] { ++edited; };
    {
        ScopedModalScript modals;
        modals.Dialog("SYM", IDOK, [&](TDialog& d) {
            EXPECT_EQ(d.ListSelection(idPickerList), 4) << "symbol 5 selected";
        });
        Ccw().Click(idSymbolsButton);
    }
    EXPECT_EQ(palette_.SymbolOf(4), 261);
    EXPECT_EQ(edited, 0);
    {
        ScopedModalScript modals;
        modals.Dialog("SYM", IDOK, [&](TDialog& d) { d.ChooseListItem(idPickerList, 6); });
        Ccw().Click(idSymbolsButton);
    }
    EXPECT_EQ(palette_.SymbolOf(4), 7);
    EXPECT_EQ(edited, 1);
}

TEST_F(ColourChangeTest, TheSymbolPickerForTheFabricSelectsNothing) {
    Click(1 + 0);
    {
        ScopedModalScript modals;
        modals.Dialog("SYM", IDOK, [&](TDialog& d) {
            EXPECT_EQ(d.ListSelection(idPickerList), -1);
            const TBitmap* preview = d.ControlBitmap(idPickerPreview);
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->Pixel(0, 0), kPixelWhite) << "no symbol drawn";
        });
        Ccw().Click(idSymbolsButton);
    }
    EXPECT_EQ(palette_.SymbolOf(0), 0);
}

} // namespace
} // namespace lw::test
