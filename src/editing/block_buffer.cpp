#include "editing/block_buffer.h"

#include <algorithm>

#include "editing/block_bands.h"

namespace lw {

static_assert(sizeof(TBlockCell) == 16, "block cells share the 16-byte slots");
static_assert(sizeof(TBlockMask) == 16, "block masks share the 16-byte slots");

namespace detail {
constinit TSlotPool gBlockItemPool(16);
} // namespace detail

std::size_t BlockItemPoolBytes() {
    return detail::gBlockItemPool.Bytes();
}
int64_t BlockItemCount() {
    return detail::gBlockItemPool.Live();
}

TBlockRange ClipToDesign(const TBlockRange& range, const TDesign& design) {
    TBlockRange r{std::max(range.X1, 0), std::max(range.Y1, 0),
                  std::min(range.X2, design.DesignWidth - 1),
                  std::min(range.Y2, design.DesignHeight - 1)};
    if (r.IsEmpty()) return TBlockRange{};
    return r;
}

TBlockBuffer::TBlockBuffer() : cells_(THugeCollection::Init(1, 1000)) {}

TBlockBuffer::~TBlockBuffer() = default;

void TBlockBuffer::Clear() {
    cells_.reset();
    masks_.reset();
    columns_ = rows_ = 0;
    parts_ = {};
    knots_ = {};
    beads_ = {};
}

std::size_t TBlockBuffer::Bytes() const {
    std::size_t bytes = 0;
    for (const THugeCollection* list : {cells_.get(), masks_.get()})
        if (list)
            bytes += sizeof(THugeCollection) + std::size_t(list->Limit()) * sizeof(void*) +
                     std::size_t(list->Count()) * detail::gBlockItemPool.SlotBytes();
    return bytes + parts_.capacity() * sizeof(TBlockPart) +
           (knots_.capacity() + beads_.capacity()) * sizeof(TPointStitch);
}

namespace {

// The knots or beads of the closed rectangle of `r`, as offsets from its
// top-left corner. Throws std::bad_alloc.
void CopyPoints(const TPointStitches& from, const TBlockRange& r, TPointStitches::TItems& to) {
    const THalfRange h = HalfPointsOf(r);
    for (const TPointStitch& p : from.Columns(h.X1, h.X2))
        if (h.Contains(p.X, p.Y))
            to.push_back({int16_t(p.X - h.X1), int16_t(p.Y - h.Y1), p.Colour, p.Size});
}

} // namespace

TBlockResult TBlockBuffer::Copy(const TDesign& design, const TBlockRange& block) {
    if (!design.StitchGrid || !design.BackGrid) return TBlockResult::Nothing;
    const TBlockRange r = ClipToDesign(block, design);
    if (r.IsEmpty()) return TBlockResult::Nothing;
    Clear();
    // The differences, not the counts: a one-cell block starts at limit 0.
    const int32_t limit = (r.Y2 - r.Y1) * (r.X2 - r.X1);
    std::unique_ptr<THugeCollection> cells = THugeCollection::Init(limit, 100);
    std::unique_ptr<THugeCollection> masks = THugeCollection::Init(limit, 100);
    if (!cells || !masks) return TBlockResult::NoMemory;

    // The grids store columns: the rows are read through a tile, a band of
    // rows at a time (block_bands.h).
    TBlockTile band(design, r, TBlockTile::kBandRows);
    if (!band.Ok()) return TBlockResult::NoMemory;
    for (int32_t y0 = r.Y1; y0 <= r.Y2; y0 += TBlockTile::kBandRows) {
        const int32_t rows = band.Band(y0);
        band.Load(y0, rows);
        for (int32_t y = y0; y < y0 + rows; ++y) {
            const int16_t dy = int16_t(y - r.Y1);
            for (int32_t x = r.X1; x <= r.X2; ++x) {
                const TStitchCell& c = band.Cell(x, y);
                const int16_t dx = int16_t(x - r.X1);
                auto* cell =
                    new (std::nothrow) TBlockCell(c.UpperColour, c.LowerColour, c.Diagonal, dx, dy);
                if (!cell || !cells->Insert(cell)) {
                    delete cell;
                    return TBlockResult::NoMemory;
                }
                if (const uint8_t m = band.Mask(x, y)) {
                    auto* mask = new (std::nothrow) TBlockMask(m, dx, dy);
                    if (!mask || !masks->Insert(mask)) {
                        delete mask;
                        return TBlockResult::NoMemory;
                    }
                }
            }
        }
    }
    TParts parts;
    TPointStitches::TItems knots, beads;
    try {
        if (design.PartGrid)
            for (int32_t x = r.X1; x <= r.X2; ++x) {
                const TPartCell* column = design.PartColumn(x);
                for (int32_t y = r.Y1; y <= r.Y2; ++y)
                    if (!column[y].IsEmpty())
                        parts.push_back({column[y], int16_t(x - r.X1), int16_t(y - r.Y1)});
            }
        CopyPoints(design.Knots, r, knots);
        CopyPoints(design.Beads, r, beads);
    } catch (const std::bad_alloc&) {
        return TBlockResult::NoMemory;
    }
    // The mask buffer was made for every cell but holds few items as a rule;
    // its unused slots are given back (a failed shrink keeps them).
    masks->SetLimit(masks->Count());
    cells_ = std::move(cells);
    masks_ = std::move(masks);
    columns_ = r.Columns();
    rows_ = r.Rows();
    parts_ = std::move(parts);
    knots_ = std::move(knots);
    beads_ = std::move(beads);
    return TBlockResult::Done;
}

} // namespace lw
