#include "palette/ui/colour_change_window.h"

#include <algorithm>
#include <cstdio>

#include "palette/ui/chart_pickers.h"
#include "palette/ui/palette_geometry.h"
#include "resources/dialogs_palette.h"

namespace lw {

namespace {

constexpr int32_t kSliderHeight = 17;

constexpr auto& Control = MakeControl;

TControlTemplate Slider(int32_t id, int32_t y) {
    TControlTemplate c =
        Control(TControlKind::HorizontalScrollBar, id, "", 30, y, 140, kSliderHeight);
    c.Min = 0;
    c.Max = 255;
    c.LineStep = 1;
    c.PageStep = 10;
    return c;
}

TControlTemplate Button(int32_t id, std::string text, int32_t y, bool isDefault = false) {
    TControlTemplate c = Control(TControlKind::PushButton, id, std::move(text), 230, y, 65, 22);
    c.Default = isDefault;
    return c;
}

uint8_t Byte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

TDialogTemplate ColourChangeTemplate() {
    TDialogTemplate t;
    t.Name = "Colour Change";
    t.Caption = "Colour Change";
    t.Width = kColourChangeWidth;
    t.Height = kColourChangeHeight;
    t.DialogUnits = false;
    TControlTemplate name = Control(TControlKind::Edit, idNameField, "", 95, 81, 100, 32);
    name.MaxLength = kNameFieldLength;
    t.Controls = {
        Control(TControlKind::Static, -1, "R", 5, 5, 20, 17),
        Control(TControlKind::Static, -1, "G", 5, 27, 20, 17),
        Control(TControlKind::Static, -1, "B", 5, 49, 20, 17),
        Slider(idRedSlider, 5),
        Slider(idGreenSlider, 27),
        Slider(idBlueSlider, 49),
        Control(TControlKind::Static, idRedValue, "", 170, 5, 60, 17),
        Control(TControlKind::Static, idGreenValue, "", 170, 27, 60, 17),
        Control(TControlKind::Static, idBlueValue, "", 170, 49, 60, 17),
        // The Anchor picker has no place in the classic layout; it takes the
        // free spot above "DMC".
        Button(idAnchorButton, "Anchor", 5),
        Button(idDmcButton, "DMC", 27),
        Button(idSymbolsButton, "Symbols", 49),
        Button(IDOK, "OK", 71, true),
        Control(TControlKind::Static, -1, "Name:", 5, 86, 60, 17),
        name,
    };
    return t;
}

std::string SliderValueText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    return text;
}

TColourChangeWindow::TColourChangeWindow(TWindow* owner, TDesignPalette& palette)
    : TDialog(owner, ColourChangeTemplate()), palette_(palette) {}

void TColourChangeWindow::SetupWindow() {
    for (int32_t id : {idRedSlider, idGreenSlider, idBlueSlider})
        SetScrollRange(id, 0, 255);
    Refresh();
}

void TColourChangeWindow::SetValueTexts() {
    SetText(idRedValue, SliderValueText(GetScrollPos(idRedSlider)));
    SetText(idGreenValue, SliderValueText(GetScrollPos(idGreenSlider)));
    SetText(idBlueValue, SliderValueText(GetScrollPos(idBlueSlider)));
}

void TColourChangeWindow::Refresh() {
    const int entry = palette_.CurrentColour;
    const TRgb colour = palette_.ColourOf(entry);
    SetScrollPos(idRedSlider, colour.Red);
    SetScrollPos(idGreenSlider, colour.Green);
    SetScrollPos(idBlueSlider, colour.Blue);
    SetValueTexts();
    if (entry >= 0 && entry < kPaletteEntries) SetNameField(TrimmedName(palette_.Names[entry]));
}

TRgb TColourChangeWindow::SliderColour() const {
    return {Byte(GetScrollPos(idRedSlider)), Byte(GetScrollPos(idGreenSlider)),
            Byte(GetScrollPos(idBlueSlider))};
}

std::string TColourChangeWindow::NameField() const {
    std::string text = GetText(idNameField);
    if (text.size() > static_cast<size_t>(kNameFieldLength)) text.resize(kNameFieldLength);
    return text;
}

void TColourChangeWindow::SetNameField(const std::string& text) {
    SetText(idNameField, text);
}

bool TColourChangeWindow::CommitName() {
    const int entry = palette_.CurrentColour;
    if (entry < 0 || entry >= kPaletteEntries || !IsCreated()) return false;
    const std::string text = NameField();
    if (text == TrimmedName(palette_.Names[entry])) return false;
    palette_.SetName(entry, text.c_str());
    return true;
}

bool TColourChangeWindow::SlidersDiffer() const {
    return IsCreated() && SliderColour() != palette_.ColourOf(palette_.CurrentColour);
}

void TColourChangeWindow::Toggle(const void* caller) {
    if (shown_) {
        shown_ = false;
        const bool changed = SlidersDiffer();
        Hide();
        // Only a change is announced: every receiver takes an announcement
        // for an edit of the design.
        if (changed) palette_.AnnounceChange(caller);
    } else {
        shown_ = true;
        Show(TShow::ShowNoActivate);
        SetFocus(idRedSlider);
    }
}

void TColourChangeWindow::ScrollBar(int32_t id, TScrollCode code, int32_t) {
    if (id != idRedSlider && id != idGreenSlider && id != idBlueSlider) return;
    if (code == SB_ENDSCROLL) return;
    if (busy_) {
        // The slider moved by itself; put it back, so that it still equals
        // the entry when the picker's end announces the colour.
        const TRgb colour = palette_.ColourOf(palette_.CurrentColour);
        SetScrollPos(id, id == idRedSlider     ? colour.Red
                         : id == idGreenSlider ? colour.Green
                                               : colour.Blue);
        return;
    }
    SetValueTexts();
    palette_.AnnounceChange(this);
}

void TColourChangeWindow::Command(int32_t id, int32_t notify) {
    if (busy_) return;
    switch (id) {
    case idDmcButton:
    case idAnchorButton:
        if (notify == BN_CLICKED) RunChartPicker(id == idAnchorButton);
        return;
    case idNameField:
        return;
    case idSymbolsButton:
        if (notify == BN_CLICKED) RunSymbolPicker();
        return;
    default:
        break;
    }
    // OK, Enter, Esc and the close box: commit and hide.
    const bool changed = CommitName() || SlidersDiffer();
    Hide();
    shown_ = false;
    if (changed) palette_.AnnounceChange(this);
}

void TColourChangeWindow::RunChartPicker(bool anchor) {
    const int entry = palette_.CurrentColour;
    saved_ = palette_.ColourOf(entry);
    // What the field shows now, also a picked number not yet committed.
    const std::string savedName = NameField();
    int32_t result;
    busy_ = true;
    {
        TChartPickerDialog picker(Parent(), *this,
                                  anchor ? EThreadBrand::Anchor : EThreadBrand::Dmc);
        result = picker.Execute();
    }
    busy_ = false;
    const bool browsed = palette_.ColourOf(entry) != saved_;
    if (result != IDOK) {
        // Browsing changed only the colour and the Name field; both go back
        // to what they were when the picker opened.
        palette_.SetColour(entry, saved_);
        Refresh();
        SetNameField(savedName);
    }
    if (browsed) palette_.AnnounceChange(this);
}

void TColourChangeWindow::RunSymbolPicker() {
    const int entry = palette_.CurrentColour;
    const int16_t before = palette_.SymbolOf(entry);
    busy_ = true;
    {
        TSymbolDialog picker(Parent(), palette_);
        picker.Execute();
    }
    busy_ = false;
    if (palette_.SymbolOf(entry) != before && EntryEdited) EntryEdited();
}

} // namespace lw
