#include "tools/mouse_dispatch.h"

#include <algorithm>

#include "editing/undo_manager.h"
#include "model/design.h"
#include "model/part_stitches.h"
#include "model/point_stitches.h"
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

// The stroke tools, whose strokes write every cell (or point) they pass.
bool WalksCells(int32_t tool) {
    return IsStitchTool(tool) || IsBackStitchTool(tool) || IsPartStitchTool(tool) ||
           IsPointStitchTool(tool);
}

// The kinds of point that only the part and point stitch tools use; their
// right presses map as their left ones do.
bool IsFinePoint(TPointKind kind) {
    return kind == TPointKind::Quarter || kind == TPointKind::HalfPoint ||
           kind == TPointKind::BeadPoint;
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

TPoint TMouseDispatch::PointToQuarter(TPoint client) const {
    const TViewState& v = View();
    const TPoint cell = PointToCell(client);
    const int64_t x = int64_t{v.XPos} * v.CellWidth + client.X - v.GridMargin;
    const int64_t y = int64_t{v.YPos} * v.CellHeight + client.Y;
    const auto fx = static_cast<int32_t>(x - int64_t{cell.X} * v.CellWidth);
    const auto fy = static_cast<int32_t>(y - int64_t{cell.Y} * v.CellHeight);
    const uint8_t q = QuarterAt(fx, fy, v.CellWidth, v.CellHeight);
    return {static_cast<int32_t>(
                std::clamp<int64_t>(2 * int64_t{cell.X} + (q & 1), INT32_MIN, INT32_MAX)),
            static_cast<int32_t>(
                std::clamp<int64_t>(2 * int64_t{cell.Y} + (q >> 1), INT32_MIN, INT32_MAX))};
}

TPoint TMouseDispatch::PointToHalfPoint(TPoint client, bool beadPoints) const {
    const TViewState& v = View();
    int64_t x = int64_t{v.XPos} * v.CellWidth + client.X - v.GridMargin;
    int64_t y = int64_t{v.YPos} * v.CellHeight + client.Y;
    // NearestHalfPoint keeps its answer at 0 or more: a place left of or
    // above the design is moved right or down by whole cells first, which
    // keeps the kind of every point, and the answer moved back.
    const auto cellsBefore = [](int64_t p, int32_t cell) -> int64_t {
        return p < int64_t{cell} ? (int64_t{cell} - p) / cell + 1 : 0;
    };
    const int64_t sx = cellsBefore(x, v.CellWidth), sy = cellsBefore(y, v.CellHeight);
    x += sx * v.CellWidth;
    y += sy * v.CellHeight;
    // A pointer far beyond the design cannot come near any point of it.
    constexpr int64_t kFar = INT32_MAX / 8;
    x = std::min(x, kFar);
    y = std::min(y, kFar);
    const THalfPoint h = NearestHalfPoint(static_cast<int32_t>(x), static_cast<int32_t>(y),
                                          v.CellWidth, v.CellHeight, beadPoints);
    return {static_cast<int32_t>(std::max<int64_t>(h.X - 2 * sx, INT32_MIN)),
            static_cast<int32_t>(std::max<int64_t>(h.Y - 2 * sy, INT32_MIN))};
}

TPoint TMouseDispatch::ToolPoint(TPoint client) const {
    switch (CurrentKind()) {
    case TPointKind::GridPoint:
        return PointToGridPoint(client);
    case TPointKind::Quarter:
        return PointToQuarter(client);
    case TPointKind::HalfPoint:
        return PointToHalfPoint(client, false);
    case TPointKind::BeadPoint:
        return PointToHalfPoint(client, true);
    case TPointKind::Cell:
        break;
    }
    return PointToCell(client);
}

bool TMouseDispatch::Accepts(TPoint p) const {
    const TToolSlot* slot = CurrentSlot();
    const TDesign& d = window_.Design();
    const auto inHalfGrid = [&] {
        return p.X >= 0 && p.Y >= 0 && p.X <= 2 * d.DesignWidth && p.Y <= 2 * d.DesignHeight;
    };
    switch (CurrentKind()) {
    case TPointKind::Quarter:
        return IsDesignCell(CellOfPoint(TPointKind::Quarter, p));
    case TPointKind::HalfPoint:
        return inHalfGrid();
    case TPointKind::BeadPoint:
        return inHalfGrid() && IsBeadPoint(p.X, p.Y);
    case TPointKind::Cell:
    case TPointKind::GridPoint:
        break;
    }
    return IsDesignCell(p) || (slot && slot->AcceptsGridPoints && IsDesignGridPoint(p));
}

TPoint TMouseDispatch::ClientOf(TPoint p) const {
    const TPointKind kind = CurrentKind();
    if (!IsFinePoint(kind)) return WindowPos(p);
    const TViewState& v = View();
    const TPoint cell = WindowPos(CellOfPoint(kind, p));
    // A quarter's middle lies a quarter of the cell inside it; a half-grid
    // point lies half a cell on from the corner for an odd coordinate.
    const int32_t inX = kind == TPointKind::Quarter ? v.CellWidth / 4 : 0;
    const int32_t inY = kind == TPointKind::Quarter ? v.CellHeight / 4 : 0;
    return {cell.X + (p.X & 1) * v.CellWidth / 2 + inX,
            cell.Y + (p.Y & 1) * v.CellHeight / 2 + inY};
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

TPointKind TMouseDispatch::CurrentKind() const {
    const TToolSlot* slot = CurrentSlot();
    return slot ? slot->Point : TPointKind::Cell;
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
    const TPoint p = ToolPoint(client);
    strokeBox_ = {p.X, p.Y, p.X, p.Y};
    lastCell_ = previous_ = p;
    if (slot && slot->StrokeGroup) BeginGroup();
    if (TToolHandler* h = Current()) h->LeftPress(*this, p, client);
}

void TMouseDispatch::RButtonDown(TPoint client) {
    if (View().MouseBusy) return;
    BeginStroke(false);
    const TToolSlot* slot = CurrentSlot();
    const TPoint p = IsFinePoint(CurrentKind()) ? ToolPoint(client) : PointToCell(client);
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
    const TPoint p = ToolPoint(client);
    Widen(p);
    const TPoint from = previous_;
    previous_ = p;
    // A quick drag of a stroke tool skips cells between two pointer
    // positions: the cells (quarters, points) on the segment between them are
    // stepped through first, each as if the pointer had entered it.
    if (h && ValidTool(window_.CurrentTool) && WalksCells(window_.CurrentTool))
        WalkCells(from, p, [&](TPoint q) {
            if (q == lastCell_ || !Accepts(q)) return;
            const TPoint at = ClientOf(q);
            if (!InView(at)) return;
            lastCell_ = q;
            h->Step(*this, q, at);
        });
    if (!Accepts(p) || !InView(client)) return;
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
    DrawOverFace(dc, windowPos);
}

void TMouseDispatch::ClearCellFace(TDeviceContext& dc, TPoint windowPos) {
    const TViewState& v = View();
    dc.FillRect(
        {windowPos.X + 1, windowPos.Y + 1, windowPos.X + v.CellWidth, windowPos.Y + v.CellHeight},
        PaletteIndex(0));
    DrawOverFace(dc, windowPos);
}

void TMouseDispatch::DrawOverFace(TDeviceContext& dc, TPoint windowPos) {
    const TViewState& v = View();
    const TPoint cell{v.ColumnAt(windowPos.X), v.RowAt(windowPos.Y)};
    if (!IsDesignCell(cell)) return;
    Painter().DrawPartStitches(dc, cell.X, cell.Y);
    DrawPointsOver(dc, cell);
}

void TMouseDispatch::DrawPointsOver(TDeviceContext& dc, TPoint cell) {
    const TViewState& v = View();
    Painter().DrawPointStitches(dc, {v.WindowX(cell.X), v.WindowY(cell.Y),
                                     v.WindowX(cell.X + 1) + 1, v.WindowY(cell.Y + 1) + 1});
}

void TMouseDispatch::DrawBackStitches(TDeviceContext& dc, TPoint cell) {
    if (!IsDesignCell(cell)) return;
    Painter().DrawBackStitches(dc, cell.X, cell.Y);
    DrawPointsOver(dc, cell);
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

void TMouseDispatch::InvalidateCells(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const TDesign& d = Design();
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, d.DesignWidth - 1);
    y2 = std::min(y2, d.DesignHeight - 1);
    if (x2 < x1 || y2 < y1) return;
    const TViewState& v = View();
    window_.Invalidate({v.WindowX(x1), v.WindowY(y1), v.WindowX(x2 + 1) + 1, v.WindowY(y2 + 1) + 1},
                       true);
}

} // namespace lw
