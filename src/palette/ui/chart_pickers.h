#pragma once
// The modal pickers of the Colour Change window.
//
// TChartPickerDialog (resources DMC "DMC Colours" and ANC "Anchor Colours"):
// list 101 holds every row of the chart in row order, each as its number and
// the catalogue's colour name ("321 Red"), nothing selected. Choosing a row
// gives the current entry the row's colour, refreshes the Colour Change
// window, announces the change with the picker as sender and puts the row's
// number into the Name field (an Anchor number with its brand, "ANC 703", so
// that it is not taken for the DMC thread of that number); the
// preview 102 shows the current entry's colour (a palette pixel, so it
// follows the entry live). OK and Cancel just close; restoring after Cancel
// is the Colour Change window's part.
//
// TSymbolDialog (resource SYM "Pattern Symbol"): list 101 holds "  1" ..
// "220", the entry's symbol selected (none for symbol 0); the preview shows
// the chosen symbol's 40 x 40 bitmap at its top-left corner; OK sets the
// current entry's symbol to the chosen number (unchanged when none was
// chosen), Cancel changes nothing.
#include <cstdint>
#include <functional>
#include <span>

#include "palette/design_palette.h"
#include "palette/thread_catalogue.h"
#include "platform/dialog.h"

namespace lw {

class TColourChangeWindow;

class TChartPickerDialog : public TDialog {
public:
    // The brand's chart in its dialog: DMC "DMC Colours", Anchor "Anchor Colours".
    TChartPickerDialog(TWindow* parent, TColourChangeWindow& colourChange, EThreadBrand brand);

    void SetupWindow() override;
    void Command(int32_t id, int32_t notify) override;
    void DrawItem(int32_t id, TBitmap& item) override;

private:
    TColourChangeWindow& colourChange_;
    EThreadBrand brand_;
    std::span<const TThreadColour> chart_;
};

// The 40 x 40 monochrome bitmap of symbol n (0 black, 1 white), or null.
using TSymbolBitmaps = std::function<const TBitmap*(int number)>;

class TSymbolDialog : public TDialog {
public:
    // symbols: empty means the program's own SYMBOL_1..SYMBOL_220.
    TSymbolDialog(TWindow* parent, TDesignPalette& palette, TSymbolBitmaps symbols = {});

    // The chosen list item (symbol - 1), -1 when none.
    int32_t Item() const { return item_; }

    void SetupWindow() override;
    void Command(int32_t id, int32_t notify) override;
    void Ok() override;
    void DrawItem(int32_t id, TBitmap& item) override;

private:
    TDesignPalette& palette_;
    TSymbolBitmaps symbols_;
    int32_t item_ = -1;
    int32_t shown_ = -1; // the item of the symbol shown when the picker opened
};

} // namespace lw
