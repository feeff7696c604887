#include "tools/mouse_dispatch.h"

#include <algorithm>

#include "editing/undo_manager.h"
#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/display.h"
#include "view/design_window.h"
#include "view/keyboard_pointer.h"

namespace lw {

namespace {

// Division rounding toward minus infinity, in 64 bits so that no client
// point or scroll position can overflow.
int32_t FloorDiv64(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

// The stroke tools, whose strokes write every cell they pass.
bool WalksCells(int32_t tool) {
    return IsStitchTool(tool) || IsBackStitchTool(tool);
}

} // namespace

TMouseDispatch::TMouseDispatch(TDesignWindow& window) : window_(window) {}

TMouseDispatch::~TMouseDispatch() = default;

void TMouseDispatch::Register(int32_t tool, std::unique_ptr<TToolHandler> handler) {
    if (!ValidTool(tool)) return;
    handlers_[tool] = std::move(handler);
}

TToolHandler* TMouseDispatch::Handler(int32_t tool) const {
    return ValidTool(tool) ? handlers_[tool].get() : nullptr;
}

TToolHandler* TMouseDispatch::Current() const {
    return Handler(window_.CurrentTool);
}

const TToolSlot* TMouseDispatch::CurrentSlot() const {
    const int32_t tool = window_.CurrentTool;
    return ValidTool(tool) ? &kToolSlots[tool] : nullptr;
}

// ---- the parts of the window -------------------------------------------------------

TDesign& TMouseDispatch::Design() {
    return window_.Design();
}
TViewState& TMouseDispatch::View() {
    return window_.View();
}
const TViewState& TMouseDispatch::View() const {
    return window_.View();
}
TCellImages& TMouseDispatch::Cells() {
    return window_.CellImages();
}
TGridPainter& TMouseDispatch::Painter() {
    return window_.Painter();
}
TUndoManager* TMouseDispatch::Undo() {
    return window_.UndoManager();
}

uint8_t TMouseDispatch::CurrentColour() const {
    const int colour = window_.Palette().CurrentColour;
    return static_cast<uint8_t>(std::clamp(colour, 0, kDesignEntries - 1));
}

void TMouseDispatch::SetModified() {
    window_.Design().Modified = true;
}

void TMouseDispatch::BeginGroup() {
    if (TUndoManager* undo = Undo()) undo->BeginGroup();
}

TCellWriter& TMouseDispatch::Writer() {
    if (!writer_) writer_.emplace(Design(), Undo());
    return *writer_;
}

// ---- geometry ----------------------------------------------------------------------------

TPoint TMouseDispatch::PointToCell(TPoint client) const {
    const TViewState& v = View();
    return {FloorDiv64(int64_t{v.XPos} * v.CellWidth + client.X - v.GridMargin, v.CellWidth),
            FloorDiv64(int64_t{v.YPos} * v.CellHeight + client.Y, v.CellHeight)};
}

TPoint TMouseDispatch::PointToGridPoint(TPoint client) const {
    // Half a cell added before the division, kept exact for odd cell sizes
    // by doubling both sides.
    const TViewState& v = View();
    const int64_t x = int64_t{v.XPos} * v.CellWidth + client.X - v.GridMargin;
    const int64_t y = int64_t{v.YPos} * v.CellHeight + client.Y;
    return {FloorDiv64(2 * x + v.CellWidth, 2 * int64_t{v.CellWidth}),
            FloorDiv64(2 * y + v.CellHeight, 2 * int64_t{v.CellHeight})};
}

bool TMouseDispatch::InView(TPoint client) const {
    const TViewState& v = View();
    const int64_t x = int64_t{FloorDiv64(client.X, v.CellWidth)} * v.CellWidth;
    const int64_t y = int64_t{FloorDiv64(client.Y, v.CellHeight)} * v.CellHeight;
    const TRect client_area = window_.ClientRect();
    int32_t width = client_area.Width(), height = client_area.Height();
    if (window_.PaletteShown) {
        if (window_.PaletteVertical)
            width -= kPaletteStripSize;
        else
            height -= kPaletteStripSize;
    }
    return x >= 0 && y >= 0 && x < width && y < height;
}

bool TMouseDispatch::IsDesignCell(TPoint p) const {
    const TDesign& d = window_.Design();
    return p.X >= 0 && p.Y >= 0 && p.X < d.DesignWidth && p.Y < d.DesignHeight;
}

bool TMouseDispatch::IsDesignGridPoint(TPoint p) const {
    const TDesign& d = window_.Design();
    return p.X >= 0 && p.Y >= 0 && p.X <= d.DesignWidth && p.Y <= d.DesignHeight;
}

TPoint TMouseDispatch::WindowPos(TPoint p) const {
    const TViewState& v = View();
    return {v.WindowX(p.X), v.WindowY(p.Y)};
}

TPoint TMouseDispatch::MovePoint(TPoint client) const {
    const TToolSlot* slot = CurrentSlot();
    if (slot && slot->Point == TPointKind::GridPoint) return PointToGridPoint(client);
    return PointToCell(client);
}

// ---- the stroke --------------------------------------------------------------------------

TDeviceContext TMouseDispatch::ScreenDC() {
    return TDeviceContext(window_.Screen(), DisplayColourTable());
}

void TMouseDispatch::BeginStroke(bool left) {
    TViewState& v = View();
    v.MouseBusy = true;
    v.LeftDown = left;
    v.RightDown = !left;
    eraseMode_ = !left;
    writer_.emplace(Design(), Undo());
    window_.SetCapture();
    // The display colour table is live: the design palette is realised in
    // every context of the screen without further steps.
    strokeDC_.emplace(window_.Screen(), DisplayColourTable());
}

void TMouseDispatch::EndStroke() {
    window_.ReleaseCapture();
    strokeDC_.reset();
}

void TMouseDispatch::Widen(TPoint p) {
    TCellRange& b = strokeBox_;
    b.FirstColumn = std::min(b.FirstColumn, p.X);
    b.LastColumn = std::max(b.LastColumn, p.X);
    b.FirstRow = std::min(b.FirstRow, p.Y);
    b.LastRow = std::max(b.LastRow, p.Y);
}

void TMouseDispatch::CentreMarks() {
    window_.RefreshCentreMarks();
}

// ---- events ------------------------------------------------------------------------------

void TMouseDispatch::LButtonDown(TPoint client) {
    TViewState& v = View();
    if (v.MouseBusy) return;
    // The click that ends the symbol preview does nothing else: the user
    // could not see what it would have changed.
    if (v.SymbolView) {
        window_.SetSymbolView(false);
        return;
    }
    BeginStroke(true);
    const TToolSlot* slot = CurrentSlot();
    const TPoint p = MovePoint(client);
    strokeBox_ = {p.X, p.Y, p.X, p.Y};
    lastCell_ = previous_ = p;
    if (slot && slot->StrokeGroup) BeginGroup();
    if (TToolHandler* h = Current()) h->LeftPress(*this, p, client);
}

void TMouseDispatch::RButtonDown(TPoint client) {
    if (View().MouseBusy) return;
    BeginStroke(false);
    const TToolSlot* slot = CurrentSlot();
    const TPoint p = PointToCell(client);
    strokeBox_ = {p.X, p.Y, p.X, p.Y};
    lastCell_ = previous_ = p;
    if (slot && slot->StrokeGroup) BeginGroup();
    if (TToolHandler* h = Current()) h->RightPress(*this, p, client);
}

void TMouseDispatch::MouseMove(TPoint client, bool enteredCell) {
    enteredCell_ = enteredCell;
    TViewState& v = View();
    TToolHandler* h = Current();
    if (!v.MouseBusy) {
        if (h) h->Hover(*this, client);
        return;
    }
    // A fresh state for this event: the window may have been resized.
    if (strokeDC_) strokeDC_.emplace(window_.Screen(), DisplayColourTable());
    const TToolSlot* slot = CurrentSlot();
    const TPoint p = MovePoint(client);
    Widen(p);
    const TPoint from = previous_;
    previous_ = p;
    // A quick drag of a stroke tool skips cells between two pointer
    // positions: the cells on the segment between them are stepped through
    // first, each as if the pointer had entered it.
    if (h && ValidTool(window_.CurrentTool) && WalksCells(window_.CurrentTool))
        WalkCells(from, p, [&](TPoint q) {
            if (q == lastCell_ || !IsDesignCell(q)) return;
            const TPoint at = WindowPos(q);
            if (!InView(at)) return;
            lastCell_ = q;
            h->Step(*this, q, at);
        });
    const bool accepted =
        IsDesignCell(p) || (slot && slot->AcceptsGridPoints && IsDesignGridPoint(p));
    if (!accepted || !InView(client)) return;
    if (p != lastCell_) {
        lastCell_ = p;
        if (h) h->Step(*this, p, client);
    }
    if (v.LeftDown && h) h->LeftDrag(*this, p, client);
}

void TMouseDispatch::LButtonUp(TPoint) {
    TViewState& v = View();
    if (v.MouseBusy && v.LeftDown) {
        v.MouseBusy = false;
        v.LeftDown = false;
        if (strokeDC_) strokeDC_.emplace(window_.Screen(), DisplayColourTable());
        const TToolSlot* slot = CurrentSlot();
        if (TToolHandler* h = Current()) h->LeftRelease(*this);
        window_.ReleaseCapture();
        if ((!slot || slot->BackLinesAfterLeftRelease) && strokeDC_) DrawBackLines(*strokeDC_);
        strokeDC_.reset();
    }
    CentreMarks();
    window_.PlaceInfoWindow();
}

void TMouseDispatch::RButtonUp(TPoint) {
    CentreMarks();
    TViewState& v = View();
    if (v.MouseBusy && v.RightDown) {
        v.MouseBusy = false;
        v.RightDown = false;
        if (strokeDC_) strokeDC_.emplace(window_.Screen(), DisplayColourTable());
        if (TToolHandler* h = Current()) h->RightRelease(*this);
        EndStroke();
    }
}

void TMouseDispatch::LButtonDblClk(TPoint client) {
    if (TToolHandler* h = Current()) h->DoubleClick(*this, client);
}

void TMouseDispatch::ColourPicked() {
    if (TToolHandler* h = Current()) h->ColourPicked(*this);
}

// ---- drawing -------------------------------------------------------------------------------

void TMouseDispatch::PaintCellFace(TDeviceContext& dc, TPoint windowPos, const TBitmap& image) {
    const TViewState& v = View();
    dc.BitBlt(windowPos.X + 1, windowPos.Y + 1, v.CellWidth - 1, v.CellHeight - 1, image, 0, 0);
}

void TMouseDispatch::ClearCellFace(TDeviceContext& dc, TPoint windowPos) {
    const TViewState& v = View();
    dc.FillRect(
        {windowPos.X + 1, windowPos.Y + 1, windowPos.X + v.CellWidth, windowPos.Y + v.CellHeight},
        PaletteIndex(0));
}

void TMouseDispatch::DrawBackStitches(TDeviceContext& dc, TPoint cell) {
    if (!IsDesignCell(cell)) return;
    Painter().DrawBackStitches(dc, cell.X, cell.Y);
}

void TMouseDispatch::RedrawObjectsOver(TDeviceContext& dc, int32_t x1, int32_t y1, int32_t x2,
                                       int32_t y2) {
    THugeCollection* objects = Design().DesignObjects.get();
    if (!DrawObject || !objects) return;
    const TCellRange cells{x1, y1, x2, y2};
    for (int32_t i = 0; i < objects->Count(); ++i) {
        TDesignObject& o = Design().ObjectAt(i);
        // Both ends count on both sides: an object covers X..X + W.
        const bool meets =
            o.X <= x2 && int64_t{o.X} + o.W >= x1 && o.Y <= y2 && int64_t{o.Y} + o.H >= y1;
        if (!meets) continue;
        const TDcState saved = dc.State();
        DrawObject(dc, cells, o);
        dc.SetState(saved);
    }
}

void TMouseDispatch::DrawBackLines(TDeviceContext& dc) {
    const auto& draw = Painter().Hooks.DrawBackLines;
    if (!draw) return;
    const TDcState saved = dc.State();
    draw(dc);
    dc.SetState(saved);
}

} // namespace lw
