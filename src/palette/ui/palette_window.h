#pragma once
// TPaletteWindow: the palette strip, 18 pixels thick, along the bottom or the
// right edge of the design window's client area. It shows 50 consecutive
// palette entries as swatches between two arrows, marks the current colour,
// and lets the user pick the current colour (left button), scroll through
// the 220 entries (the arrows, repeating while held), open and close the
// Colour Change window (right button) and open the chart pop-up (double
// click). It owns the Colour Change window and the chart pop-up.
//
// Live colour: the palette window is the one that applies the design palette
// to the display colour table. It listens to the palette's announcements:
//  - its own are ignored;
//  - one from the Colour Change window (a slider moved, a picker ended, the
//    window was confirmed) first copies the three slider positions into the
//    current entry;
//  - any other first refreshes the Colour Change window from the current
//    entry (the sender changed the entry, or the whole palette);
// then the colours go to the display colour table, which recolours every
// pixel drawn with a changed entry in every window without a repaint, and
// the current swatch is redrawn.
//
// The design window, which owns it, calls: Create() from its SetupWindow;
// Layout(vertical, GridMargin) on every paint and for the commands 303/304;
// ShowStrip for 301/302; ToggleColourChange (306), SwapColour (307),
// RemoveDuplicates (308). It receives um_ColourPicked after every pick.
#include <cstdint>
#include <functional>

#include "model/design.h"
#include "palette/design_palette.h"
#include "palette/ui/chart_popup.h"
#include "palette/ui/colour_change_window.h"
#include "palette/ui/palette_geometry.h"
#include "platform/raster/device_context.h"
#include "platform/window.h"
#include "platform/window_message.h"

namespace lw {

inline constexpr const char* kSymbolsByUseCaption = "Symbols by Use";
inline constexpr const char* kSymbolsByUseQuestion =
    "Give every colour a new symbol by how much it is used? The colours with the most "
    "stitches take the lightest, clearest symbols.";

// Sent to the design window after a swatch was picked.
inline constexpr int32_t um_ColourPicked = WM_USER + 100;
using TColourPicked = TPlainMessage<um_ColourPicked>;
// The arrow-repeat timer: id 100, every 100 ms; the first repeat comes on the
// third tick.
inline constexpr int32_t kArrowTimerId = 100;
inline constexpr int32_t kArrowTimerMs = 100;
inline constexpr int kArrowRepeatAfterTicks = 2;

class TPaletteWindow : public TWindow {
public:
    // parent: the design window (created before this window). The palette
    // must outlive this window; the palette window subscribes to it.
    TPaletteWindow(TWindow* parent, TDesignPalette& palette);
    ~TPaletteWindow() override;

    TDesignPalette& Palette() { return palette_; }
    TColourChangeWindow& ColourChange() { return colourChange_; }
    TChartPopup& ChartPopup() { return chartPopup_; }

    // The first visible entry (0..170).
    int Scroll() const { return scroll_; }
    // Clamps to 0..170 and repaints the strip when it changed.
    void SetScroll(int scroll);
    bool Vertical() const { return geometry_.Vertical; }
    const TStripGeometry& Geometry() const { return geometry_; }
    bool Repeating() const { return repeating_; }
    int Ticks() const { return ticks_; }

    // ---- what the design window calls ----
    // Lays the strip (and the Colour Change window) out along the bottom
    // (horizontal) or the right edge (vertical) of the parent's client area
    // and repaints it when its place or pitch changed.
    void Layout(bool vertical, int32_t gridMargin);
    // 301 "&Show" (without activating) / 302 "&Hide".
    void ShowStrip(bool shown);
    // 306 "&Colour Change...": the Colour Change window's Toggle, with this
    // window as the caller.
    void ToggleColourChange();
    // Makes `entry` current and shows the chart pop-up for it (double click).
    void ShowChartPopup(int entry);
    // 307 "S&wap Colour...": the chart pop-up for the current entry.
    void SwapColour() { ShowChartPopup(palette_.CurrentColour); }
    // 308 "&Remove Duplicates": merges entries of equal colour (see
    // palette_commands.h), refreshes the Colour Change window, applies the
    // colours, announces the change with the parent (the design window) as
    // the sender, sets Modified and repaints the parent without erasing,
    // under the wait cursor. Records no undo step.
    void RemoveDuplicates(TDesign& design);
    // 309 "Symbols by &Use": asks first (kSymbolsByUseQuestion); on Yes the
    // colours take their symbols by stitch count (palette/symbols_by_use.h),
    // the strip is repainted and EntryEdited runs. Records no undo step.
    // True when the symbols were handed out.
    bool SymbolsByUse(const TDesign& design);
    // 310 "&Thread Colours...": asks whether to give the entries named by a
    // catalogue thread (see CatalogueRecolouring) the thread's colour, saying
    // how many change; on Yes sets them, refreshes the Colour Change window,
    // applies the colours, announces the change with the parent as sender,
    // sets Modified and repaints the parent. With nothing to change it says
    // so and changes nothing. Records no undo step, as Remove Duplicates.
    void ThreadColours(TDesign& design);
    // Repaints the current entry's swatch (nothing when it is not visible).
    void RedrawCurrentSwatch();
    // Applies the palette's colours to the display colour table.
    void ApplyColours();

    // Runs when a name or symbol of an entry changed without a colour
    // announcement (the Name field committed by a pick, a symbol chosen): the
    // design window marks the design modified and, in symbol view, repaints.
    std::function<void()> EntryEdited;

    // ---- handlers ----
    void SetupWindow() override;
    void Paint(TBitmap& screen, const TRect& area) override;
    void LButtonDown(TPoint point, uint32_t keyState) override;
    void LButtonUp(TPoint point, uint32_t keyState) override;
    void LButtonDblClk(TPoint point, uint32_t keyState) override;
    void RButtonDown(TPoint point, uint32_t keyState) override;
    void RButtonUp(TPoint point, uint32_t keyState) override;
    void KeyDown(int32_t key, uint32_t keyState) override;
    void KeyUp(int32_t key, uint32_t keyState) override;
    void Timer(int32_t id) override;
    // Asking the strip to close hides it.
    bool CanClose() override;

private:
    void Press(TPoint point, uint32_t keyState);
    void StartRepeat(TPoint point, uint32_t keyState);
    void StopRepeat();
    // Moves the selection mark to `entry` and makes it current.
    void SelectEntry(int entry);
    // Visible position of an entry, -1 when it is not visible.
    int VisiblePosition(int entry) const;
    void DrawMark(TDeviceContext& dc, int position);
    void FillSwatch(TDeviceContext& dc, int position);
    void PaletteAnnounced(const void* sender);
    void EditedWithoutAnnouncement();

    TDesignPalette& palette_;
    TColourChangeWindow colourChange_;
    TChartPopup chartPopup_;
    int token_ = 0;
    TStripGeometry geometry_;
    int32_t gridMargin_ = 24;
    int scroll_ = 0;
    // The entry whose selection mark the screen shows, -1 for none.
    int markedEntry_ = -1;
    bool repeating_ = false;
    int ticks_ = 0;
    TPoint savedPoint_{};
    uint32_t savedKeys_ = 0;
};

} // namespace lw
