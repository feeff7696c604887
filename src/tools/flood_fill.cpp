#include "tools/flood_fill.h"

#include <memory>
#include <new>

#include "platform/cursor.h"
#include "tools/mouse_dispatch.h"
#include "view/cell_images.h"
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
        stride_ = static_cast<size_t>(w) + 2;
        map_.assign(stride_ * (static_cast<size_t>(h) + 2), kBlocked);
        seeds_.clear();
        seeds_.reserve(1024);
    } catch (const std::bad_alloc&) {
        map_ = {};
        seeds_ = {};
        return -1;
    }
    width_ = w;
    height_ = h;
    // One pass over the grid, column by column as it lies in memory.
    for (int32_t x = 0; x < w; ++x) {
        const TStitchCell* column = design.StitchColumn(x);
        uint8_t* m = &map_[Index(x, 0)];
        for (int32_t y = 0; y < h; ++y, m += stride_)
            *m = column[y].UpperColour == t && column[y].LowerColour == t ? kMatching : kBlocked;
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

void TFloodRegion::SeedFill(int32_t x0, int32_t y0) {
    // Spans of a row: fill the whole run of matching cells around a seed,
    // then seed every run that touches it in the rows above and below. The
    // border is blocking, so no step needs a bounds check.
    seeds_.push_back({x0, y0});
    while (!seeds_.empty()) {
        const auto [sx, sy] = seeds_.back();
        seeds_.pop_back();
        uint8_t* row = &map_[Index(0, sy)];
        if (row[sx] != kMatching) continue;
        int32_t left = sx, right = sx;
        while (row[left - 1] == kMatching) --left;
        while (row[right + 1] == kMatching) ++right;
        for (int32_t x = left; x <= right; ++x) row[x] = kFilled;
        count_ += right - left + 1;
        for (const int32_t ny : {sy - 1, sy + 1}) {
            const uint8_t* next = row + (ny - sy) * static_cast<ptrdiff_t>(stride_);
            bool inRun = false;
            for (int32_t x = left; x <= right; ++x) {
                const bool matching = next[x] == kMatching;
                if (matching && !inRun) seeds_.push_back({x, ny});
                inRun = matching;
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
        for (int32_t y = 0; y < region.Height(); ++y) {
            const int32_t wy = v.WindowY(y);
            // A face off the screen needs no copy (the platform would clip
            // it away); the cell is changed all the same.
            const bool rowShown = wy + v.CellHeight > screen.Top && wy < screen.Bottom;
            for (int32_t x = 0; x < region.Width(); ++x) {
                if (!region.Contains(x, y)) continue;
                d.RecordCell(x, y);
                TStitchCell& cell = design.Stitch(x, y);
                cell.UpperColour = k;
                cell.LowerColour = k;
                if (!rowShown) continue;
                const int32_t wx = v.WindowX(x);
                if (wx + v.CellWidth <= screen.Left || wx >= screen.Right) continue;
                if (image) d.PaintCellFace(*dc, {wx, wy}, *image.Bitmap);
                if (design.Back(x, y) != 0) d.DrawBackStitches(*dc, {x, y});
            }
        }
        d.SetModified();
    }
    std::optional<TDeviceContext> own;
    TDeviceContext* dc = d.StrokeDC();
    if (!dc) dc = &own.emplace(d.ScreenDC());
    d.RedrawObjectsOver(*dc, 0, 0, design.DesignWidth - 1, design.DesignHeight - 1);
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
