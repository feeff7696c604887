#pragma once
// TColourChangeWindow: the modeless "Colour Change" window that edits the
// current palette entry: three sliders (red, green, blue, 0..255, steps 1 on
// the arrows and 10 on the page areas, following the thumb), their value
// texts, the Name field (the entry's thread number, at most 30 characters)
// and the buttons that open the DMC and Anchor chart pickers and the symbol
// picker.
//
// The sliders are the pending state of the current entry's colour: moving
// one announces a palette change with this window as the sender, and the
// palette window (palette_window.h) then copies all three positions into the
// current entry and applies the colours to the display. Every other change
// of the current entry refreshes this window (Refresh) first, so the sliders
// always equal the entry when someone else announces.
//
// Commands (all ignored while a picker runs, Busy):
//  - "DMC" (130) / "Anchor" (131): remember the entry's colour and the Name
//    field, run the chart picker; after Cancel both are restored exactly as
//    they were when it opened. A colour that was browsed is announced with
//    this window as sender.
//  - "Symbols" (133): the symbol picker; announces nothing (EntryEdited runs
//    when the symbol changed).
//  - anything else (OK, Enter, Esc, the close box): the Name field goes into
//    the current entry's name, the window hides, and a change (a new name,
//    sliders that differ from the entry) is announced.
// Nothing is announced where nothing changed: receivers take every
// announcement for an edit of the design.
// Notifications of the Name field (132) are ignored.
#include <cstdint>
#include <functional>
#include <string>

#include "palette/design_palette.h"
#include "platform/dialog.h"

namespace lw {

enum : int32_t {
    idRedSlider = 100,
    idRedValue = 101,
    idGreenSlider = 110,
    idGreenValue = 111,
    idBlueSlider = 120,
    idBlueValue = 121,
    idDmcButton = 130,
    idAnchorButton = 131,
    idNameField = 132,
    idSymbolsButton = 133,
};

inline constexpr int kNameFieldLength = 30;

// The window's controls, in client pixels.
TDialogTemplate ColourChangeTemplate();

// A slider value as its text shows it: decimal, right-aligned in three
// characters ("  7", " 42", "255").
std::string SliderValueText(int value);

class TColourChangeWindow : public TDialog {
public:
    // owner: the window the Colour Change window floats over (the design
    // window). The palette must outlive this window.
    TColourChangeWindow(TWindow* owner, TDesignPalette& palette);

    TDesignPalette& Palette() { return palette_; }

    // True while a picker opened from this window runs.
    bool Busy() const { return busy_; }
    // ColourChangeShown: the window is shown by Toggle.
    bool Shown() const { return shown_; }

    // Sliders, value texts and Name field from the current entry.
    void Refresh();
    // The three slider positions.
    TRgb SliderColour() const;
    // The Name field, cut to 30 characters.
    std::string NameField() const;
    void SetNameField(const std::string& text);
    // Stores the Name field in the current entry's name when it differs from
    // the name shown for it (an untouched field leaves the stored bytes as
    // they are). Returns whether the name changed.
    bool CommitName();

    // Shown: clear ColourChangeShown, hide, announce a change (sliders that
    // differ from the entry) with `caller` as the sender (so the caller, which ignores its own
    // announcements, does not take the sliders). Hidden: set ColourChangeShown, show without
    // activating and give the window the keyboard focus.
    void Toggle(const void* caller);

    // Runs when a name or symbol changed without a colour announcement
    // (the design has changed all the same).
    std::function<void()> EntryEdited;

    // ---- handlers ----
    void SetupWindow() override;
    void Command(int32_t id, int32_t notify) override;
    void ScrollBar(int32_t id, TScrollCode code, int32_t pos) override;

private:
    void RunChartPicker(bool anchor);
    bool SlidersDiffer() const;
    void RunSymbolPicker();
    void SetValueTexts();

    TDesignPalette& palette_;
    bool busy_ = false;
    bool shown_ = false;
    TRgb saved_{};
};

} // namespace lw
