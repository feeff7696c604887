#pragma once
// Reading and writing a block of the design row by row, fast. The grids store
// columns, so stepping along a row touches a new cache line and nearly a new
// memory page at every cell. Both classes here copy between the grids and a
// row-major tile band by band: a band's rows are read (or written) column by
// column, where each column's cells of the band lie next to each other, and
// the band's rows of the tile stay in the cache meanwhile.
// Internal to the block commands.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "editing/block_buffer.h"
#include "model/design.h"
#include "model/memory.h"

namespace lw {

// A row-major copy of the cells and masks of `area` (inside the design),
// addressed by design coordinates.
class TBlockTile {
public:
    static constexpr int32_t kBandRows = 16;

    // `rows`: how many rows the tile holds (at most the area's), for a tile
    // that is loaded one band at a time; 0 for the whole area. Ok() is false
    // when the memory cannot be had. A tile of a const design only loads.
    TBlockTile(TDesign& design, const TBlockRange& area, int32_t rows = 0)
        : TBlockTile(std::as_const(design), area, rows) {
        writeGrid_ = design.StitchColumn(0);
        writeMasks_ = design.BackColumn(0);
    }
    TBlockTile(const TDesign& design, const TBlockRange& area, int32_t rows = 0)
        : grid_(design.StitchColumn(0)), gridMasks_(design.BackColumn(0)),
          stride_(std::size_t(design.StitchGrid->Count2())), area_(area),
          columns_(std::size_t(area.Columns())),
          rows_(std::size_t(rows > 0 && rows < area.Rows() ? rows : area.Rows())),
          cells_(static_cast<TStitchCell*>(AllocZeroed(sizeof(TStitchCell) * columns_ * rows_))),
          masks_(static_cast<uint8_t*>(AllocZeroed(columns_ * rows_))), first_(area.Y1) {}
    ~TBlockTile() {
        Release(cells_);
        Release(masks_);
    }
    TBlockTile(const TBlockTile&) = delete;
    TBlockTile& operator=(const TBlockTile&) = delete;

    bool Ok() const { return cells_ && masks_; }

    // Copies rows y .. y + n - 1 of the area into the tile (a band tile
    // then holds them from its first row on).
    void Load(int32_t y, int32_t n) {
        first_ = rows_ == std::size_t(area_.Rows()) ? area_.Y1 : y;
        Copy(y, n, true);
    }
    // Loads the whole area (a tile made for all its rows).
    void LoadAll() {
        for (int32_t y = area_.Y1; y <= area_.Y2; y += kBandRows)
            Load(y, Band(y));
    }
    // Writes the whole area back to the design.
    void StoreAll() {
        for (int32_t y = area_.Y1; y <= area_.Y2; y += kBandRows)
            Copy(y, Band(y), false);
    }
    // Rows in the band from y, at most kBandRows, not past the area.
    int32_t Band(int32_t y) const {
        return y + kBandRows - 1 <= area_.Y2 ? kBandRows : area_.Y2 - y + 1;
    }

    bool Contains(int32_t x, int32_t y) const {
        return x >= area_.X1 && x <= area_.X2 && y >= area_.Y1 && y <= area_.Y2;
    }
    TStitchCell& Cell(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }
    uint8_t& Mask(int32_t x, int32_t y) const { return masks_[Index(x, y)]; }
    // Both colours of every cell of r := 0 (Diagonal kept), in row order.
    void EmptyColours(const TBlockRange& r) const {
        for (int32_t y = r.Y1; y <= r.Y2; ++y)
            for (int32_t x = r.X1; x <= r.X2; ++x)
                Cell(x, y).UpperColour = Cell(x, y).LowerColour = 0;
    }

private:
    std::size_t Index(int32_t x, int32_t y) const {
        return std::size_t(y - first_) * columns_ + std::size_t(x - area_.X1);
    }

    void Copy(int32_t y, int32_t n, bool load) {
        const std::size_t rows = std::size_t(n);
        const std::size_t row0 = std::size_t(y - first_);
        for (std::size_t c = 0; c < columns_; ++c) {
            const std::size_t at = (std::size_t(area_.X1) + c) * stride_ + std::size_t(y);
            for (std::size_t k = 0; k < rows; ++k) {
                const std::size_t t = (row0 + k) * columns_ + c;
                if (load) {
                    cells_[t] = grid_[at + k];
                    masks_[t] = gridMasks_[at + k];
                } else if (writeGrid_) {
                    writeGrid_[at + k] = cells_[t];
                    writeMasks_[at + k] = masks_[t];
                }
            }
        }
    }

    const TStitchCell* grid_;
    const uint8_t* gridMasks_;
    TStitchCell* writeGrid_ = nullptr; // null for a tile of a const design
    uint8_t* writeMasks_ = nullptr;
    std::size_t stride_;
    TBlockRange area_;
    std::size_t columns_;
    std::size_t rows_;
    TStitchCell* cells_;
    uint8_t* masks_;
    int32_t first_;
};

} // namespace lw
