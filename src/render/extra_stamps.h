#pragma once
// The shapes of the stitches beside a cell's triangles, made once per cell
// size and display mode: quarter, petite and tent stitches as runs of pixels
// on a cell's face, French knots and beads as runs around the pixel of their
// point. Drawing one is filling its runs (extra_stitches.h). Internal to the
// renderer.
//
// Colours (Crosses and Blocks): quarters are bands from the corner to the
// centre, petites small crosses in their quarter (in Blocks mode the whole
// quarter), tents bands along their diagonal (wider in Blocks mode); knots
// round dots, beads ovals with a hole, both outlined in black once they are
// big enough to show an outline. Symbol view: the stitch's symbol small in
// its quarter, a tent's symbol at the cell's middle over a black diagonal,
// knots and beads white with a black outline and their symbol inside where
// it fits.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/raster/bitmap.h"
#include "platform/raster/colour_table.h"
#include "platform/raster/geometry.h"
#include "render/view_state.h"

namespace lw::paint_detail {

// What a run is filled with: the stitch's colour (white in symbol view),
// black, or the fabric (entry 0).
enum : uint8_t { srColour = 0, srBlack = 1, srFabric = 2 };

struct TStampRun {
    int32_t Dy, X0, X1; // pixels (X0..X1-1, Dy) relative to the anchor
    uint8_t Role;
};

// Eight pixels of a stamp: which of them take the stitch's colour, black
// and the fabric (a byte of 0xFF each).
struct TStampWord {
    uint64_t Colour = 0, Black = 0, Fabric = 0;
    uint64_t Keep = ~uint64_t{0}; // the pixels the stamp leaves alone
};

struct TStamp {
    std::vector<TStampRun> Runs;
    TRect Bounds; // every run's pixels, relative to the anchor
    TRect Symbol; // symbol view: where the symbol goes, relative; else empty
    // The runs again as words, WordsPerRow a row of Bounds from its left
    // edge: a narrow stamp inside the clip is drawn by whole words. Empty
    // for wide stamps and for stamps without runs.
    std::vector<TStampWord> Words;
    int32_t WordsPerRow = 0;
};

// The shapes of the part stitches, by shape index.
inline constexpr int kQuarterShape = 0; // + quarter
inline constexpr int kPetiteShape = 4;  // + quarter
inline constexpr int kTentFallShape = 8, kTentRiseShape = 9;
inline constexpr int kPartShapes = 10;

// How big a bead of `size` tenths of a millimetre looks on fabric of
// `count` stitches an inch: its length in cells, a usual seed bead for 0,
// kept between kMinBeadCells, to stay visible, and kMaxBeadCells, so that
// it stays on the cells around its point: a repaint of those cells draws
// it, or what was under it, whole.
inline constexpr double kSeedBeadCells = 0.8;
inline constexpr double kMinBeadCells = 0.4, kMaxBeadCells = 1.0;
double BeadCells(uint8_t size, double count);

class TExtraStamps {
public:
    // Remakes everything unless it was made for this geometry, mode and
    // fabric count. Without memory it throws (as the paint's other tables
    // do) and makes everything again at the next call.
    void Build(const TViewState& view, double fabricCount);

    int32_t CellW() const { return cellW_; }
    int32_t CellH() const { return cellH_; }
    bool Symbols() const { return symbols_; }

    // Anchored at the cell's corner (the grid pixel left of and above the face).
    const TStamp& Part(int shape) const { return parts_[size_t(shape)]; }
    // Symbol view, both tents in one cell: where each one's symbol goes.
    const TRect& TentPairSymbol(int rise) const { return tentPair_[rise != 0]; }
    // Anchored at the point's pixel.
    const TStamp& Knot() const { return knot_; }
    const TStamp& Bead(uint8_t size);
    // How far a knot or bead reaches from its pixel, at most, in pixels.
    int32_t ReachX() const { return reachX_; }
    int32_t ReachY() const { return reachY_; }

    // Symbol `number` (SYMBOL_n, black and white) stretched to side x side,
    // kept until the next rebuild; nullptr when there is none.
    const TBitmap* SymbolOfSide(const TBitmap* symbol, int number, int32_t side,
                                const TDeviceColourTable& colours);

private:
    TStamp MakeBead(uint8_t size) const;

    bool made_ = false;
    int32_t cellW_ = 0, cellH_ = 0;
    bool crosses_ = true, symbols_ = false;
    double count_ = 0;
    std::array<TStamp, kPartShapes> parts_;
    std::array<TRect, 2> tentPair_{};
    TStamp knot_;
    std::array<std::optional<TStamp>, 256> beads_;
    int32_t reachX_ = 0, reachY_ = 0;
    std::unordered_map<uint32_t, std::unique_ptr<TBitmap>> symbolImages_;
};

} // namespace lw::paint_detail
