#include "palette/ui/chart_pickers.h"

#include <string>

#include "palette/ui/colour_change_window.h"
#include "palette/ui/palette_resources.h"
#include "platform/display.h"
#include "platform/raster/device_context.h"
#include "resources/dialogs_palette.h"

namespace lw {

// ---- chart picker ------------------------------------------------------------------

TChartPickerDialog::TChartPickerDialog(TWindow* parent, TColourChangeWindow& colourChange,
                                       EThreadBrand brand)
    : TDialog(parent, brand == EThreadBrand::Anchor ? AnchorPickerTemplate() : DmcPickerTemplate()),
      colourChange_(colourChange), brand_(brand),
      chart_(brand == EThreadBrand::Anchor ? AnchorChart() : DmcChart()) {}

void TChartPickerDialog::SetupWindow() {
    for (const TThreadColour& row : chart_)
        ListAdd(idPickerList, NumberAndName(brand_, TrimmedName(PaddedName(row.Number))));
    ListSelect(idPickerList, -1);
}

void TChartPickerDialog::Command(int32_t id, int32_t notify) {
    if (id != idPickerList) {
        TDialog::Command(id, notify);
        return;
    }
    if (notify != LBN_SELCHANGE) return;
    const int32_t r = ListSelection(idPickerList);
    if (r < 0 || r >= static_cast<int32_t>(chart_.size())) return;
    TDesignPalette& palette = colourChange_.Palette();
    const TThreadColour& row = chart_[r];
    palette.SetColour(palette.CurrentColour, row.Rgb());
    colourChange_.Refresh();
    palette.AnnounceChange(this);
    const std::string number = TrimmedName(PaddedName(row.Number));
    colourChange_.SetNameField(
        brand_ == EThreadBrand::Anchor ? std::string(BrandPrefix(brand_)) + " " + number : number);
}

void TChartPickerDialog::DrawItem(int32_t id, TBitmap& item) {
    if (id != idPickerPreview) return;
    const int entry = colourChange_.Palette().CurrentColour;
    TDeviceContext dc(item, DisplayColourTable());
    dc.SetPen(TPen::Solid(PaletteIndex(entry)));
    dc.SetBrush(TBrush::Solid(PaletteIndex(entry)));
    dc.Rectangle(0, 0, item.Width(), item.Height());
}

// ---- symbol picker -----------------------------------------------------------------

TSymbolDialog::TSymbolDialog(TWindow* parent, TDesignPalette& palette, TSymbolBitmaps symbols)
    : TDialog(parent, SymbolPickerTemplate()), palette_(palette),
      symbols_(symbols ? std::move(symbols) : TSymbolBitmaps(ProgramSymbolBitmap)) {}

void TSymbolDialog::SetupWindow() {
    for (int n = 1; n <= kSymbolCount; ++n) {
        std::string text = std::to_string(n);
        ListAdd(idPickerList, std::string(3 - std::min<size_t>(3, text.size()), ' ') + text);
    }
    // The symbol shown is the low byte of the stored number (a file may hold
    // 261 for symbol 5).
    const int symbol = palette_.ShownSymbol(palette_.CurrentColour);
    item_ = shown_ = symbol >= 1 && symbol <= kSymbolCount ? symbol - 1 : -1;
    ListSelect(idPickerList, item_);
    InvalidateControl(idPickerPreview);
}

void TSymbolDialog::Command(int32_t id, int32_t notify) {
    if (id != idPickerList) {
        TDialog::Command(id, notify);
        return;
    }
    if (notify != LBN_SELCHANGE) return;
    item_ = ListSelection(idPickerList);
    InvalidateControl(idPickerPreview);
}

void TSymbolDialog::Ok() {
    // An unchanged choice keeps the stored number as it is.
    if (item_ >= 0 && item_ != shown_)
        palette_.SetSymbol(palette_.CurrentColour, static_cast<int16_t>(item_ + 1));
    TDialog::Ok();
}

void TSymbolDialog::DrawItem(int32_t id, TBitmap& item) {
    if (id != idPickerPreview) return;
    TDeviceContext dc(item, DisplayColourTable());
    dc.FillRect({0, 0, item.Width(), item.Height()}, TColour::Pixel(kPixelWhite));
    const TBitmap* symbol = symbols_ ? symbols_(item_ + 1) : nullptr;
    if (symbol == nullptr || symbol->Empty()) return;
    dc.MonoBlt(0, 0, kSymbolSize, kSymbolSize, *symbol, 0, 0);
}

} // namespace lw
