#include "render/extra_stitches.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "model/design.h"
#include "palette/design_palette.h"
#include "render/cell_images.h"
#include "render/paint_rows.h"
#include "render/view_state.h"

namespace lw::paint_detail {

namespace {

uint8_t StitchPixel(const TExtraTarget& t, uint8_t colour) {
    if (t.Stamps->Symbols()) return kPixelWhite;
    return DesignPixel(colour < kDesignEntries ? colour : 0);
}

// The runs of `stamp` anchored at device (ax, ay) where they cross the clip
// or have no words.
[[gnu::noinline]] void FillStampRuns(const TExtraTarget& t, const TStamp& stamp, int32_t ax,
                                     int32_t ay, uint8_t pixel) {
    const TRect bounds = stamp.Bounds.Offset(ax, ay);
    const TRect seen = bounds.Intersect(t.Clip);
    if (seen.IsEmpty() || stamp.Runs.empty()) return;
    const uint8_t pixels[3] = {pixel, t.Black, t.Fabric};
    uint8_t* const anchor = t.Screen + static_cast<ptrdiff_t>(ay) * t.Stride + ax;
    if (seen == bounds) {
        for (const TStampRun& r : stamp.Runs)
            FillRow(anchor + r.Dy * t.Stride + r.X0, pixels[r.Role], r.X1 - r.X0);
        return;
    }
    for (const TStampRun& r : stamp.Runs) {
        const int32_t y = ay + r.Dy;
        if (y < seen.Top || y >= seen.Bottom) continue;
        const int32_t x0 = std::max(ax + r.X0, seen.Left), x1 = std::min(ax + r.X1, seen.Right);
        if (x0 < x1) FillRow(anchor + r.Dy * t.Stride + (x0 - ax), pixels[r.Role], x1 - x0);
    }
}

// The runs of `stamp` anchored at device (ax, ay), inside the clip: by whole
// words, the common case, where the stamp lies inside the clip and its words
// inside the bitmap's rows.
inline void FillStamp(const TExtraTarget& t, const TStamp& stamp, int32_t ax, int32_t ay,
                      uint8_t pixel) {
    const TRect& b = stamp.Bounds;
    const int32_t left = ax + b.Left, top = ay + b.Top;
    if (stamp.WordsPerRow == 0 || left < t.Clip.Left || top < t.Clip.Top ||
        ax + b.Right > t.Clip.Right || ay + b.Bottom > t.Clip.Bottom ||
        left + 8 * stamp.WordsPerRow > t.Stride) {
        FillStampRuns(t, stamp, ax, ay, pixel);
        return;
    }
    const uint64_t colour = 0x0101010101010101ull * pixel;
    const uint64_t black = 0x0101010101010101ull * t.Black;
    const uint64_t fabric = 0x0101010101010101ull * t.Fabric;
    // In locals: the stores into the screen may alias any byte.
    const TStampWord* w = stamp.Words.data();
    const TStampWord* const end = w + stamp.Words.size();
    const int32_t perRow = stamp.WordsPerRow;
    const ptrdiff_t stride = t.Stride;
    uint8_t* row = t.Screen + static_cast<ptrdiff_t>(top) * stride + left;
    auto put = [&](uint8_t* at, const TStampWord& word) {
        uint64_t pixels8;
        std::memcpy(&pixels8, at, 8);
        pixels8 = (pixels8 & word.Keep) | (colour & word.Colour) | (black & word.Black) |
                  (fabric & word.Fabric);
        std::memcpy(at, &pixels8, 8);
    };
    if (perRow == 1) {
        for (; w != end; ++w, row += stride)
            put(row, *w);
        return;
    }
    for (; w != end; row += stride)
        for (int32_t i = 0; i < perRow; ++i, ++w)
            put(row + 8 * i, *w);
}

// The symbol of `colour`'s entry stretched onto `square` (device pixels),
// inside the clip.
void DrawSymbol(const TExtraTarget& t, uint8_t colour, const TRect& square) {
    if (square.IsEmpty()) return;
    const TRect seen = square.Intersect(t.Clip);
    if (seen.IsEmpty()) return;
    const int number = t.Palette->Symbols[colour < kPaletteEntries ? colour : 0] & 0xFF;
    const TBitmap* image = t.Stamps->SymbolOfSide(t.Cells->SymbolBitmap(number), number,
                                                  square.Width(), t.Cells->Colours());
    if (!image) return;
    for (int32_t y = seen.Top; y < seen.Bottom; ++y)
        std::memcpy(t.Screen + static_cast<ptrdiff_t>(y) * t.Stride + seen.Left,
                    image->Row(y - square.Top) + (seen.Left - square.Left),
                    static_cast<size_t>(seen.Width()));
}

void DrawShape(const TExtraTarget& t, const TStamp& stamp, int32_t ax, int32_t ay, uint8_t colour) {
    FillStamp(t, stamp, ax, ay, StitchPixel(t, colour));
    if (t.Stamps->Symbols()) DrawSymbol(t, colour, stamp.Symbol.Offset(ax, ay));
}

} // namespace

TExtraTarget ExtraTargetOf(TDeviceContext& dc, const TViewState& view,
                           const TDesignPalette& palette, TCellImages& cells,
                           TExtraStamps& stamps) {
    const TPoint o = dc.Origin();
    return {dc.Target().Data(),
            dc.Target().Width(),
            dc.ClipRect(),
            view.WindowX(0) - o.X,
            view.WindowY(0) - o.Y,
            dc.Table().Resolve(kBlack),
            DesignPixel(0),
            &palette,
            &cells,
            &stamps};
}

void DrawPartCell(const TExtraTarget& t, int32_t left, int32_t top, const TPartCell& cell) {
    const TExtraStamps& stamps = *t.Stamps;
    // A bit for each quarter that holds a stitch: most cells hold one.
    unsigned quarters = 0;
    for (int q = 0; q < 4; ++q)
        quarters |= unsigned(cell.Quarter[q] != 0) << q;
    if (cell.TentFall | cell.TentRise) {
        const bool both = cell.TentFall && cell.TentRise;
        for (int rise = 0; rise < 2; ++rise) {
            const uint8_t colour = rise ? cell.TentRise : cell.TentFall;
            if (!colour) continue;
            const TStamp& stamp = stamps.Part(rise ? kTentRiseShape : kTentFallShape);
            FillStamp(t, stamp, left, top, StitchPixel(t, colour));
            if (stamps.Symbols())
                DrawSymbol(t, colour,
                           (both ? stamps.TentPairSymbol(rise) : stamp.Symbol).Offset(left, top));
        }
    }
    const unsigned petites = quarters & cell.Petite;
    for (unsigned m = quarters & ~petites; m != 0; m &= m - 1) {
        const int q = std::countr_zero(m);
        DrawShape(t, stamps.Part(kQuarterShape + q), left, top, cell.Quarter[q]);
    }
    for (unsigned m = petites; m != 0; m &= m - 1) {
        const int q = std::countr_zero(m);
        DrawShape(t, stamps.Part(kPetiteShape + q), left, top, cell.Quarter[q]);
    }
}

void DrawPoints(const TExtraTarget& t, const TDesign& design, const TRect& area) {
    TExtraStamps& stamps = *t.Stamps;
    const int32_t cw = stamps.CellW(), ch = stamps.CellH();
    if (area.IsEmpty() || cw < 1 || ch < 1) return;
    // Half-grid point h lies at pixel Left0 + h * cw / 2 (cell sizes are even).
    const int32_t rx = stamps.ReachX(), ry = stamps.ReachY();
    const int32_t x0 = std::max(0, FloorDiv(2 * (area.Left - rx - t.Left0), cw));
    const int32_t x1 = -FloorDiv(-2 * (area.Right - 1 + rx - t.Left0), cw);
    const int32_t y0 = FloorDiv(2 * (area.Top - ry - t.Top0), ch);
    const int32_t y1 = -FloorDiv(-2 * (area.Bottom - 1 + ry - t.Top0), ch);
    if (x0 > x1 || y1 < 0 || y0 > y1) return;
    const int32_t hw = cw / 2, hh = ch / 2;
    // The points run down the columns, so each meets screen rows the cells'
    // paint left long ago: the rows of a later point are asked for early.
    constexpr size_t kAhead = 16;
    const int32_t rows = std::min(2 * ry + 1, 8);
    std::vector<const TPointStitch*> shown;
    for (const bool beads : {false, true}) {
        // Most points of the view's columns lie above or below it: a tight
        // pass keeps the others, in order.
        shown.clear();
        for (const TPointStitch& p : (beads ? design.Beads : design.Knots).Columns(x0, x1))
            if (p.Y >= y0 && p.Y <= y1) shown.push_back(&p);
        for (size_t i = 0; i < shown.size(); ++i) {
            if (i + kAhead < shown.size()) {
                const TPointStitch& a = *shown[i + kAhead];
                const int32_t px = t.Left0 + a.X * hw, py = t.Top0 + a.Y * hh - ry;
                if (px >= 0 && px < t.Stride && py >= 0 && py + rows <= t.Clip.Bottom) {
                    const uint8_t* at = t.Screen + ptrdiff_t(py) * t.Stride + px;
                    for (int32_t r = 0; r < rows; ++r)
                        __builtin_prefetch(at + ptrdiff_t(r) * t.Stride, 1);
                }
            }
            const TPointStitch& p = *shown[i];
            const TStamp& stamp = beads ? stamps.Bead(p.Size) : stamps.Knot();
            DrawShape(t, stamp, t.Left0 + p.X * hw, t.Top0 + p.Y * hh, p.Colour);
        }
    }
}

} // namespace lw::paint_detail
