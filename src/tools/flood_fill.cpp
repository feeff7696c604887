#include "tools/flood_fill.h"

#include <cstring>
#include <memory>
#include <new>

#include "editing/undo_manager.h"
#include "platform/cursor.h"
#include "render/cell_images.h"
#include "tools/mouse_dispatch.h"
#include "view/design_window.h"

namespace lw {

int64_t TFloodRegion::Find(const TDesign& design, TPoint p) {
    count_ = 0;
    width_ = height_ = 0;
    if (!design.InDesign(p.X, p.Y)) return 0;
    const int32_t w = design.DesignWidth, h = design.DesignHeight;
    const TStitchCell& pressed = design.Stitch(p.X, p.Y);
    const uint8_t t = pressed.LowerColour;
    if (pressed.UpperColour != t) return 0;
    try {
        stride_ = static_cast<size_t>(h) + 2;
        map_.assign(stride_ * (static_cast<size_t>(w) + 2), kBlocked);
        seeds_.clear();
        seeds_.reserve(1024);
    } catch (const std::bad_alloc&) {
        map_ = {};
        seeds_ = {};
        return -1;
    }
    width_ = w;
    height_ = h;
    // One pass over the grid in its memory order.
    for (int32_t x = 0; x < w; ++x) {
        const TStitchCell* column = design.StitchColumn(x);
        uint8_t* m = &map_[Index(x, 0)];
        for (int32_t y = 0; y < h; ++y)
            m[y] = column[y].UpperColour == t && column[y].LowerColour == t ? kMatching : kBlocked;
    }
    try {
        SeedFill(p.X, p.Y);
    } catch (const std::bad_alloc&) {
        // The seed stack could not grow: nothing is filled rather than part.
        for (uint8_t& m : map_)
            if (m == kFilled) m = kBlocked;
        count_ = 0;
        return -1;
    }
    return count_;
}

namespace {

constexpr uint64_t kEightMatching = 0x0101010101010101ull;

uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

void TFloodRegion::SeedFill(int32_t x0, int32_t y0) {
    // Spans of a column: fill the whole run of matching cells around a seed,
    // then seed every run that touches it in the columns left and right. The
    // border is blocking, so no step needs a bounds check. Runs are walked
    // eight cells at a time; the neighbours are searched with memchr, which
    // skips columns that are filled or blocked already in wide steps.
    static_assert(kMatching == 1);
    seeds_.push_back({x0, y0});
    while (!seeds_.empty()) {
        const auto [sx, sy] = seeds_.back();
        seeds_.pop_back();
        uint8_t* column = &map_[Index(sx, 0)];
        if (column[sy] != kMatching) continue;
        int32_t top = sy, bottom = sy;
        while (top >= 8 && Load8(column + top - 8) == kEightMatching)
            top -= 8;
        while (column[top - 1] == kMatching)
            --top;
        while (Load8(column + bottom + 1) == kEightMatching)
            bottom += 8;
        while (column[bottom + 1] == kMatching)
            ++bottom;
        std::memset(column + top, kFilled, static_cast<size_t>(bottom - top + 1));
        count_ += bottom - top + 1;
        for (const int32_t nx : {sx - 1, sx + 1}) {
            const uint8_t* next = column + (nx - sx) * static_cast<ptrdiff_t>(stride_);
            const uint8_t* at = next + top;
            const uint8_t* const end = next + bottom + 1;
            while (at < end) {
                at = static_cast<const uint8_t*>(std::memchr(at, kMatching, size_t(end - at)));
                if (!at) break;
                seeds_.push_back({nx, static_cast<int32_t>(at - next)});
                while (end - at >= 8 && Load8(at) == kEightMatching)
                    at += 8;
                while (at < end && *at == kMatching)
                    ++at;
            }
        }
    }
}

void FloodFill(TMouseDispatch& d, TPoint p, TFloodRegion& region) {
    TWaitCursor wait;
    TDesign& design = d.Design();
    const int64_t found = region.Find(design, p);
    if (found < 0) d.Window().ShowOutOfMemory();
    d.BeginGroup();
    const uint8_t k = d.CurrentColour();
    if (found > 0) {
        const TCellImage image = d.Cells().CellImage(k, k, 1, /*useCache=*/true);
        if (!image) d.Window().ShowOutOfMemory();
        std::optional<TDeviceContext> own;
        TDeviceContext* dc = d.StrokeDC();
        if (!dc) dc = &own.emplace(d.ScreenDC());
        const TViewState& v = d.View();
        const TRect screen = d.Window().ClientRect();
        TCellWriter& writer = d.Writer();
        for (int32_t x = 0; x < region.Width(); ++x) {
            const int32_t wx = v.WindowX(x);
            // A face off the screen needs no copy (the platform would clip
            // it away); the cell is changed all the same.
            const bool columnShown = wx + v.CellWidth > screen.Left && wx < screen.Right;
            const uint8_t* marks = region.ColumnMarks(x);
            TStitchCell* cells = design.StitchColumn(x);
            const uint8_t* backs = design.BackColumn(x);
            const int32_t h = region.Height();
            for (int32_t y = 0; y < h;) {
                if (marks[y] != TFloodRegion::kInRegion) {
                    ++y;
                    continue;
                }
                // The region's run of cells in this column goes to the writer
                // in one piece, then its faces are painted.
                int32_t end = y + 1;
                while (end < h && marks[end] == TFloodRegion::kInRegion)
                    ++end;
                writer.SetLine(cells + y, 1, x, y, 0, 1, end - y,
                               [k](const TStitchCell& c, int32_t) {
                                   return TStitchCell{k, k, c.Diagonal, 0};
                               });
                if (!columnShown) y = end;
                for (; y < end; ++y) {
                    const int32_t wy = v.WindowY(y);
                    if (wy + v.CellHeight <= screen.Top || wy >= screen.Bottom) continue;
                    if (image) d.PaintCellFace(*dc, {wx, wy}, *image.Bitmap);
                    if (backs[y] != 0) d.DrawBackStitches(*dc, {x, y});
                }
            }
        }
        // Also a fill in the colour the region has already.
        d.SetModified();
    }
    // Objects lie on top again where faces were painted; elsewhere they were
    // never covered.
    const TChangedCells& changed = d.Writer().ChangedCells();
    if (changed.Empty()) return;
    std::optional<TDeviceContext> own;
    TDeviceContext* dc = d.StrokeDC();
    if (!dc) dc = &own.emplace(d.ScreenDC());
    d.RedrawObjectsOver(*dc, changed.FirstColumn, changed.FirstRow, changed.LastColumn,
                        changed.LastRow);
}

namespace {

class TFloodTool final : public TToolHandler {
public:
    void LeftPress(TMouseDispatch& d, TPoint p, TPoint) override { FloodFill(d, p, region_); }

private:
    TFloodRegion region_;
};

} // namespace

void RegisterFloodFill(TMouseDispatch& dispatch) {
    dispatch.Register(toolFlood, std::make_unique<TFloodTool>());
}

} // namespace lw
