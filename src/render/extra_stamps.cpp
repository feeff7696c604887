#include "render/extra_stamps.h"

#include <algorithm>
#include <cmath>

#include "platform/raster/device_context.h"
#include "render/paint_rows.h"

namespace lw::paint_detail {

namespace {

// The runs of the pixels of `box` by what role(x, y) gives them (below 0:
// none), row by row, each run as long as its role stays the same.
template <class Role> TStamp Trace(const TRect& box, Role&& role) {
    TStamp stamp;
    for (int32_t y = box.Top; y < box.Bottom; ++y) {
        int32_t x = box.Left;
        while (x < box.Right) {
            const int r = role(x, y);
            int32_t end = x + 1;
            while (end < box.Right && role(end, y) == r)
                ++end;
            if (r >= 0) {
                stamp.Runs.push_back({y, x, end, uint8_t(r)});
                stamp.Bounds = stamp.Bounds.Union({x, y, end, y + 1});
            }
            x = end;
        }
    }
    return stamp;
}

// Stamps up to this many words wide are drawn by words; wider ones, whose
// runs are long, by their runs (and keep no words, which would take three
// bytes a pixel for each bead size met).
constexpr int32_t kMaxStampWords = 8;

// The words of a stamp's runs.
void MakeWords(TStamp& stamp) {
    const TRect& b = stamp.Bounds;
    stamp.Words.clear();
    stamp.WordsPerRow = b.IsEmpty() || stamp.Runs.empty() ? 0 : (b.Width() + 7) / 8;
    if (stamp.WordsPerRow > kMaxStampWords) {
        stamp.WordsPerRow = 0;
        return;
    }
    stamp.Words.resize(size_t(stamp.WordsPerRow) * size_t(std::max(0, b.Height())));
    for (const TStampRun& r : stamp.Runs)
        for (int32_t x = r.X0; x < r.X1; ++x) {
            const int32_t i = x - b.Left;
            TStampWord& w = stamp.Words[size_t((r.Dy - b.Top) * stamp.WordsPerRow + i / 8)];
            uint64_t& mask = r.Role == srColour ? w.Colour : r.Role == srBlack ? w.Black : w.Fabric;
            mask |= ByteAt(i % 8, 0xFF);
        }
    for (TStampWord& w : stamp.Words)
        w.Keep = ~(w.Colour | w.Black | w.Fabric);
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct TSegment {
    double Ax, Ay, Bx, By;
};

// Bands of half-width `half` along segments given in face pixels (0, 0 the
// face's top-left edge), on a face of fw x fh pixels one pixel inside the
// cell's corner.
TStamp Bands(int32_t fw, int32_t fh, double half, std::initializer_list<TSegment> segments,
             uint8_t role) {
    // A pixel the bands only graze still counts when the band is thin, so
    // that a stitch never vanishes between pixel centres.
    const double reach = half + 1e-9;
    return Trace(TRect{1, 1, 1 + fw, 1 + fh}, [&](int32_t x, int32_t y) {
        const double px = x - 1 + 0.5, py = y - 1 + 0.5;
        for (const TSegment& s : segments)
            if (SegmentDistance(px, py, s.Ax, s.Ay, s.Bx, s.By) <= reach) return int(role);
        return -1;
    });
}

// A pixel's role in an oval of half-extents ex, ey around (0, 0): an
// outline of black where `outlined`, a hole of half-extents hx, hy
// (none when 0) in `holeRole`.
TStamp Oval(double ex, double ey, bool outlined, double hx, double hy, uint8_t holeRole,
            uint8_t fillRole) {
    const auto inside = [ex, ey](int32_t x, int32_t y) {
        return (x / ex) * (x / ex) + (y / ey) * (y / ey) <= 1.0;
    };
    const int32_t bx = int32_t(std::ceil(ex)), by = int32_t(std::ceil(ey));
    return Trace(TRect{-bx, -by, bx + 1, by + 1}, [&](int32_t x, int32_t y) {
        if (!inside(x, y)) return -1;
        if (outlined &&
            (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
            return int(srBlack);
        if (hx > 0 && (x / hx) * (x / hx) + (y / hy) * (y / hy) <= 1.0) return int(holeRole);
        return int(fillRole);
    });
}

// The largest square centred on the anchor inside an oval of half-extents
// ex, ey within its outline; empty below 3 pixels.
TRect SymbolSquare(double ex, double ey) {
    const int32_t side = int32_t(std::floor((std::min(ex, ey) - 1.0) * std::sqrt(2.0)));
    if (side < 3) return {};
    return TRect::FromSize(-(side / 2), -(side / 2), side, side);
}

} // namespace

double BeadCells(uint8_t size, double count) {
    if (size == 0 || !(count > 0)) return kSeedBeadCells;
    // A cell is 25.4 / count millimetres wide; size is in tenths of one.
    return std::clamp(size * count / 254.0, kMinBeadCells, kMaxBeadCells);
}

void TExtraStamps::Build(const TViewState& view, double fabricCount) {
    if (made_ && cellW_ == view.CellWidth && cellH_ == view.CellHeight &&
        crosses_ == view.CrossesMode && symbols_ == view.SymbolView && count_ == fabricCount)
        return;
    // Made again in full next time when memory runs out on the way.
    made_ = false;
    cellW_ = view.CellWidth;
    cellH_ = view.CellHeight;
    crosses_ = view.CrossesMode;
    symbols_ = view.SymbolView;
    count_ = fabricCount;
    beads_ = {};
    symbolImages_.clear();
    tentPair_ = {};

    const int32_t cw = std::max(2, cellW_), ch = std::max(2, cellH_);
    if (symbols_) {
        // The symbol square of the cell and its quarters (overlapping by a
        // pixel when the side is odd).
        const int32_t side = std::min(cw, ch) - 1, small = (side + 1) / 2;
        for (int q = 0; q < 4; ++q) {
            const TRect square = TRect::FromSize(1 + (q & 1) * (side - small),
                                                 1 + (q >> 1) * (side - small), small, small);
            TStamp symbol;
            symbol.Bounds = symbol.Symbol = square;
            parts_[size_t(kQuarterShape + q)] = symbol;
            parts_[size_t(kPetiteShape + q)] = symbol;
        }
        const double s = side;
        const TRect middle =
            TRect::FromSize(1 + (side - small) / 2, 1 + (side - small) / 2, small, small);
        for (int rise = 0; rise < 2; ++rise) {
            TStamp line = Bands(side, side, 0.5,
                                {rise ? TSegment{0, s, s, 0} : TSegment{0, 0, s, s}}, srBlack);
            line.Symbol = middle;
            line.Bounds = line.Bounds.Union(middle);
            parts_[size_t(rise ? kTentRiseShape : kTentFallShape)] = std::move(line);
            tentPair_[size_t(rise)] =
                TRect::FromSize(rise ? 1 + side - small : 1, middle.Top, small, small);
        }
    } else {
        const int32_t fw = cw - 1, fh = ch - 1;
        const double w = fw, h = fh, least = std::min(w, h);
        const double band = std::max(0.5, (crosses_ ? 0.12 : 0.25) * least);
        for (int q = 0; q < 4; ++q) {
            const double cx = (q & 1) ? w : 0, cy = (q >> 1) ? h : 0;
            parts_[size_t(kQuarterShape + q)] =
                Bands(fw, fh, band, {{cx, cy, w / 2, h / 2}}, srColour);
            // The quarter's own pixels (without the middle row and column of
            // an odd face): a small cross over them, or all of them.
            const int32_t kw = std::max(1, fw / 2), kh = std::max(1, fh / 2);
            const double x0 = (q & 1) ? fw - kw : 0, y0 = (q >> 1) ? fh - kh : 0;
            if (crosses_) {
                const double x1 = x0 + kw - 0.5, y1 = y0 + kh - 0.5;
                parts_[size_t(kPetiteShape + q)] =
                    Bands(fw, fh, std::max(0.5, 0.08 * least),
                          {{x0 + 0.5, y0 + 0.5, x1, y1}, {x1, y0 + 0.5, x0 + 0.5, y1}}, srColour);
            } else {
                parts_[size_t(kPetiteShape + q)] =
                    Trace(TRect{1, 1, 1 + fw, 1 + fh}, [&](int32_t x, int32_t y) {
                        const int32_t px = x - 1, py = y - 1;
                        return px >= x0 && px < x0 + kw && py >= y0 && py < y0 + kh ? int(srColour)
                                                                                    : -1;
                    });
            }
        }
        parts_[size_t(kTentFallShape)] = Bands(fw, fh, band, {{0, 0, w, h}}, srColour);
        parts_[size_t(kTentRiseShape)] = Bands(fw, fh, band, {{0, h, w, 0}}, srColour);
    }

    // A knot: a round dot about 0.6 of a cell across, outlined from 5 pixels.
    const int32_t rx = std::max(1, int32_t(std::lround(0.3 * cw)));
    const int32_t ry = std::max(1, int32_t(std::lround(0.3 * ch)));
    const bool knotOutline = std::min(rx, ry) >= 2;
    knot_ = Oval(rx + 0.4, ry + 0.4, knotOutline, 0, 0, srFabric,
                 symbols_ && !knotOutline ? srBlack : srColour);
    if (symbols_) knot_.Symbol = SymbolSquare(rx + 0.4, ry + 0.4);

    for (TStamp& part : parts_)
        MakeWords(part);
    MakeWords(knot_);

    const double longest = kMaxBeadCells * cw / 2 + 1, tallest = 0.7 * kMaxBeadCells * ch / 2 + 1;
    reachX_ = std::max(-knot_.Bounds.Left, int32_t(std::ceil(longest)));
    reachY_ = std::max(-knot_.Bounds.Top, int32_t(std::ceil(tallest)));
    made_ = true;
}

TStamp TExtraStamps::MakeBead(uint8_t size) const {
    const double cells = BeadCells(size, count_);
    const double ex = std::max(1.2, cells * cellW_ / 2),
                 ey = std::max(0.6, 0.7 * cells * cellH_ / 2);
    const bool outlined = ex >= 2.5 && ey >= 1.5;
    const bool hole = !symbols_ && ex >= 4;
    TStamp bead = Oval(ex, ey, outlined, hole ? 0.3 * ex : 0, hole ? 0.35 * ey : 0, srFabric,
                       symbols_ && !outlined ? srBlack : srColour);
    if (symbols_) bead.Symbol = SymbolSquare(ex, ey);
    MakeWords(bead);
    return bead;
}

const TStamp& TExtraStamps::Bead(uint8_t size) {
    std::optional<TStamp>& slot = beads_[size];
    if (!slot) slot = MakeBead(size);
    return *slot;
}

const TBitmap* TExtraStamps::SymbolOfSide(const TBitmap* symbol, int number, int32_t side,
                                          const TDeviceColourTable& colours) {
    if (!symbol || symbol->Empty() || side < 1) return nullptr;
    std::unique_ptr<TBitmap>& slot = symbolImages_[uint32_t(number & 0xFF) | uint32_t(side) << 8];
    if (!slot) {
        slot = std::make_unique<TBitmap>(side, side, kPixelWhite);
        TDeviceContext dc(*slot, colours);
        dc.StretchMonoBlt(0, 0, side, side, *symbol, 0, 0, symbol->Width(), symbol->Height());
    }
    return slot.get();
}

} // namespace lw::paint_detail
