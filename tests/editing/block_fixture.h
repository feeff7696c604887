#pragma once
// A design, an undo manager and a block buffer, with helpers to lay out and
// read back small pieces of the design as text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/block_buffer.h"
#include "editing/block_commands.h"
#include "editing/undo_fixture.h"

namespace lw {

// One cell as text: "u/l/d" with the mask in hex after a colon when it is
// not 0, e.g. "5/7/1" or "5/7/1:3".
inline std::string CellText(const TDesign& d, int32_t x, int32_t y) {
    const TStitchCell& c = d.Stitch(x, y);
    std::string s = std::to_string(c.UpperColour) + "/" + std::to_string(c.LowerColour) + "/" +
                    std::to_string(c.Diagonal);
    if (const uint8_t m = d.Back(x, y)) s += ":" + std::to_string(m);
    return s;
}

// Rows y1..y2 of columns x1..x2, each row its cells' texts joined by spaces.
inline std::vector<std::string> Region(const TDesign& d, int32_t x1, int32_t y1, int32_t x2,
                                       int32_t y2) {
    std::vector<std::string> rows;
    for (int32_t y = y1; y <= y2; ++y) {
        std::string row;
        for (int32_t x = x1; x <= x2; ++x)
            row += (x > x1 ? " " : "") + CellText(d, x, y);
        rows.push_back(row);
    }
    return rows;
}

// A part cell that holds a stitch, and those of a snapshot (the spare
// column and row included) column by column.
struct TPartAt {
    int32_t x, y;
    TPartCell cell;
    bool operator==(const TPartAt&) const = default;
};
inline std::vector<TPartAt> PartsOf(const TUndoSnapshot& s) {
    std::vector<TPartAt> v;
    const auto rows = std::size_t(s.height) + 1;
    for (std::size_t i = 0; i < s.parts.size(); ++i)
        if (!s.parts[i].IsEmpty()) v.push_back({int32_t(i / rows), int32_t(i % rows), s.parts[i]});
    return v;
}

class BlockFixture : public UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        buffer = std::make_unique<TBlockBuffer>();
    }
    void TearDown() override {
        buffer.reset();
        UndoFixture::TearDown();
        EXPECT_EQ(BlockItemCount(), 0) << "block items leaked";
        EXPECT_EQ(BlockItemPoolBytes(), 0u) << "slabs kept without items";
    }

public:
    // Writes a cell without recording it (the test's starting picture).
    void Put(int32_t x, int32_t y, uint8_t upper, uint8_t lower, uint8_t diagonal,
             uint8_t mask = 0) {
        design.Stitch(x, y) = {upper, lower, diagonal, 0};
        design.Back(x, y) = mask;
    }

    // A part stitch, a knot or a bead put without recording it.
    void PutPart(int32_t x, int32_t y, int slot, uint8_t colour, bool petite = false) {
        ASSERT_TRUE(design.EnsurePartGrid());
        design.PartColumn(x)[y].SetSlot(slot, colour, petite);
    }
    void PutKnot(int32_t x, int32_t y, uint8_t colour) {
        ASSERT_TRUE(design.Knots.Set({int16_t(x), int16_t(y), colour, 0}));
    }
    void PutBead(int32_t x, int32_t y, uint8_t colour, uint8_t size = 0) {
        ASSERT_TRUE(design.Beads.Set({int16_t(x), int16_t(y), colour, size}));
    }

    // One Undo gives `before` back, then one Redo `after`.
    void ExpectOneUndoStep(const TUndoSnapshot& before, const TUndoSnapshot& after) {
        EXPECT_TRUE(undo->Undo(design));
        EXPECT_TRUE(Snap() == before);
        EXPECT_TRUE(undo->Redo(design));
        EXPECT_TRUE(Snap() == after);
    }

    // Every cell of the range distinct: colours from the position, the
    // diagonal alternating; masks only where `masks` says.
    void Pattern(const TBlockRange& r, bool masks) {
        for (int32_t y = r.Y1; y <= r.Y2; ++y)
            for (int32_t x = r.X1; x <= r.X2; ++x)
                Put(x, y, uint8_t(1 + (x * 7 + y * 3) % 200), uint8_t(1 + (x * 5 + y * 11) % 200),
                    uint8_t((x + y) % 2), masks ? uint8_t((x * 3 + y) % 16) : 0);
    }

    std::unique_ptr<TBlockBuffer> buffer;
};

} // namespace lw
