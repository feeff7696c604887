#pragma once
// A design and an undo manager, with the editing steps the tools perform:
// record, then change (or, for an added line, change, then record).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editing/undo_manager.h"
#include "model/design.h"
#include "model/memory.h"

namespace lw {

// Everything the history may touch: every element of both grids (the extra
// column and row included) and the back lines in order.
struct TUndoSnapshot {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> cells; // Upper | Lower << 8 | Diagonal << 16 | Reserved << 24
    std::vector<uint8_t> masks;
    std::vector<std::array<int, 5>> lines;
    std::vector<TPartCell> parts; // every cell's, an empty cell without a part grid
    std::vector<TPointStitch> knots, beads;

    explicit TUndoSnapshot(const TDesign& d)
        : width(d.DesignWidth), height(d.DesignHeight),
          knots(d.Knots.All().begin(), d.Knots.All().end()),
          beads(d.Beads.All().begin(), d.Beads.All().end()) {
        for (int32_t x = 0; x <= d.DesignWidth; ++x)
            for (int32_t y = 0; y <= d.DesignHeight; ++y) {
                const TStitchCell& c = d.Stitch(x, y);
                cells.push_back(c.UpperColour | c.LowerColour << 8 | c.Diagonal << 16 |
                                uint32_t(c.Reserved) << 24);
                masks.push_back(d.Back(x, y));
                parts.push_back(d.Part(x, y));
            }
        for (int32_t i = 0; i < d.BackLines->Count(); ++i) {
            const TBackLine& l = *static_cast<const TBackLine*>(d.BackLines->Item(i));
            lines.push_back({l.X1, l.Y1, l.X2, l.Y2, l.Colour});
        }
    }
    bool operator==(const TUndoSnapshot&) const = default;
};

inline std::vector<std::array<int, 5>> Lines(const TDesign& d) {
    return TUndoSnapshot(d).lines;
}

// The kinds of a list's records as a string: S separator, c cell, m mask,
// + added line, - removed line, o added object, x removed object (upper case
// while the record holds its object).
inline std::string Layout(const TUndoList& list) {
    std::string s;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TUndoRecord& r = list.Record(i);
        switch (r.Kind) {
        case ukSeparator:
            s += 'S';
            break;
        case ukCell:
            s += 'c';
            break;
        case ukMask:
            s += 'm';
            break;
        case ukLine:
            s += r.V2 ? '-' : '+';
            break;
        case ukObject: {
            const auto& o = *static_cast<const TUndoObjectRecord*>(&r);
            s += o.Removed() ? (o.Held ? 'X' : 'x') : (o.Held ? 'O' : 'o');
            break;
        }
        case ukObjectState:
            s += 's';
            break;
        default:
            s += '?';
        }
    }
    return s;
}

class UndoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(design.IsValid());
        undo = TUndoManager::Init();
        ASSERT_NE(undo, nullptr);
    }

    void TearDown() override {
        ClearAllocationFailures();
        ClearUndoRecordFailures();
        undo.reset();
        EXPECT_EQ(UndoRecordCount(), 0) << "records leaked";
        EXPECT_EQ(UndoRecordPoolBytes(), 0u) << "slabs kept without records";
    }

public: // the steps are used from tables of cases too
    // A fresh design and manager, for tables of cases in one test.
    void Restart() {
        undo.reset();
        design = TDesign();
        ASSERT_TRUE(design.IsValid());
        undo = TUndoManager::Init();
        ASSERT_NE(undo, nullptr);
    }

    // A cross stitch, as the cross tool writes it.
    void Paint(int32_t x, int32_t y, uint8_t colour) {
        TStitchCell& cell = design.Stitch(x, y);
        undo->RecordCell(cell, x, y);
        cell = {colour, colour, 1, 0};
    }

    void SetMask(int32_t x, int32_t y, uint8_t mask) {
        undo->RecordFlags(design.Back(x, y), x, y);
        design.Back(x, y) = mask;
    }

    // The back-line tool: the line is appended, then recorded.
    void AddLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
        undo->BeginGroup();
        TBackLine* line =
            design.BackLines->Append(std::make_unique<TBackLine>(x1, y1, x2, y2, colour));
        ASSERT_NE(line, nullptr);
        undo->RecordBackLine(*line, false);
    }

    // The right button on a line: recorded, then removed.
    void RemoveLine(int32_t index) {
        undo->BeginGroup();
        undo->RecordBackLine(design.BackLineAt(index), true);
        design.BackLines->AtFree(index);
    }

    // One stroke: a group painting the given cells.
    void Stroke(std::initializer_list<std::array<int32_t, 2>> cells, uint8_t colour) {
        undo->BeginGroup();
        for (const auto& c : cells)
            Paint(c[0], c[1], colour);
    }

    TUndoSnapshot Snap() const { return TUndoSnapshot(design); }

    TDesign design;
    std::unique_ptr<TUndoManager> undo;
};

} // namespace lw
