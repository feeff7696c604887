// The history when memory runs out: list storage that cannot grow (the
// model's allocation seam) and records that cannot be allocated (the record
// pool's own plan).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/undo_fixture.h"

namespace lw {
namespace {

class UndoMemoryTest : public UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        undo->SetBusyCursor([this](bool busy) { cursor.push_back(busy); });
    }

    // Cell i of a long run: (i % 150, i / 150).
    void PaintRun(int from, int to, uint8_t colour) {
        for (int i = from; i < to; ++i)
            Paint(i % 150, i / 150, colour);
    }
    bool RunPainted(int i) const { return !design.Stitch(i % 150, i / 150).IsEmpty(); }

    void ExpectPositionInRange() {
        for (const TUndoList* list : {&undo->UndoList(), &undo->RedoList()}) {
            EXPECT_GE(list->Position, list->Count() > 0 ? 1 : 0);
            EXPECT_LE(list->Position, list->Count());
        }
    }

    // The busy cursor went on and off `pairs` times.
    void ExpectCursorPairs(size_t pairs) {
        std::vector<bool> expected;
        for (size_t i = 0; i < pairs; ++i) {
            expected.push_back(true);
            expected.push_back(false);
        }
        EXPECT_EQ(cursor, expected);
        cursor.clear();
    }

    std::vector<bool> cursor;
};

// The undo list is full at 1000 slots and cannot grow: each insert that finds
// it full drops the oldest group and goes in.
TEST_F(UndoMemoryTest, FullUndoListDropsTheOldestGroup) {
    // 99 strokes of 9 cells (10 records each) and one of 8: 1000 records.
    for (int g = 0; g < 100; ++g) {
        undo->BeginGroup();
        PaintRun(g * 9, g * 9 + (g < 99 ? 9 : 8), uint8_t(1 + g));
    }
    ASSERT_EQ(undo->UndoList().Count(), 1000);
    ASSERT_EQ(undo->UndoList().Limit(), 1000);
    TAllocationFailureScope noGrowth(0, -1);

    // The first overflow frees only the separator of the first stroke (the
    // group opened at start-up is empty); the first stroke's cells now
    // belong to that group.
    undo->BeginGroup();
    EXPECT_EQ(Layout(undo->UndoList()).substr(0, 12), "ScccccccccSc");
    EXPECT_EQ(undo->UndoList().Count(), 1000);
    ExpectCursorPairs(1);

    // The next drops the first stroke's cells and the second stroke's
    // separator.
    Paint(0, 20, 9);
    EXPECT_EQ(undo->UndoList().Count(), 1000 - 10 + 1);
    EXPECT_EQ(Layout(undo->UndoList()).substr(0, 11), "ScccccccccS");
    EXPECT_EQ(undo->UndoList().Position, undo->UndoList().Count());
    ExpectCursorPairs(1);
    ExpectPositionInRange();

    ClearAllocationFailures();
    while (undo->Undo(design)) {
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(RunPainted(i)) << "the dropped stroke cannot be undone: cell " << i;
    for (int i = 9; i < 99 * 9 + 8; ++i)
        EXPECT_FALSE(RunPainted(i)) << "cell " << i;
    EXPECT_TRUE(design.Stitch(0, 20).IsEmpty());
}

// One huge group while the list cannot grow: the handler frees down to the
// start-up separator, so the group undoes only its later part.
TEST_F(UndoMemoryTest, AHugeGroupKeepsOnlyItsLaterPart) {
    TAllocationFailureScope noGrowth(0, -1);
    undo->BeginGroup();
    for (int i = 0; i < 1500; ++i) {
        Paint(i % 150, i / 150, 5);
        ASSERT_LE(undo->UndoList().Count(), 1000);
        ExpectPositionInRange();
    }
    // At cell 998 the list was full: the group's separator went; at cell 999
    // everything but index 0 went; cells 999..1499 remain.
    EXPECT_EQ(undo->UndoList().Count(), 1 + 501);
    EXPECT_EQ(Layout(undo->UndoList()).substr(0, 3), "Scc");
    ExpectCursorPairs(2);

    ClearAllocationFailures();
    EXPECT_TRUE(undo->Undo(design));
    for (int i = 0; i < 1500; ++i)
        EXPECT_EQ(RunPainted(i), i < 999) << "cell " << i;
    EXPECT_EQ(undo->UndoList().Position, 1);
    EXPECT_TRUE(undo->Redo(design));
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(RunPainted(i)) << "cell " << i;

    // The group lost its separator: Redo must not step over one, or the
    // next group's separator would count as done.
    Stroke({{0, 50}}, 6);
    ASSERT_EQ(undo->UndoList().Count(), 504);
    undo->Undo(design);
    undo->Undo(design);
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_EQ(undo->UndoList().Position, 502) << "at the next group's separator";
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_EQ(undo->UndoList().Position, 504);
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(design.Stitch(0, 50).IsEmpty());
    EXPECT_TRUE(undo->Undo(design)) << "the next click undoes the huge group again";
    EXPECT_FALSE(RunPainted(1499));
}

// The redo list fills during one Undo: the design is still fully undone, and
// Redo brings back the part whose redo records survived, consistently.
TEST_F(UndoMemoryTest, UndoOfAHugeGroupWithAFullRedoList) {
    undo->BeginGroup();
    PaintRun(0, 1500, 7);
    TAllocationFailureScope noGrowth(0, -1);
    EXPECT_TRUE(undo->Undo(design));
    for (int i = 0; i < 1500; ++i)
        ASSERT_FALSE(RunPainted(i)) << "cell " << i;
    ExpectPositionInRange();
    const int32_t kept = undo->RedoList().Count() - 1;
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 1000);

    // Redo writes the cells that Undo restored last: the first ones painted.
    ClearAllocationFailures();
    EXPECT_TRUE(undo->Redo(design));
    for (int i = 0; i < 1500; ++i)
        EXPECT_EQ(RunPainted(i), i < kept) << "cell " << i;
    EXPECT_EQ(undo->UndoList().Position, 2 + kept);
    EXPECT_TRUE(undo->Undo(design));
    for (int i = 0; i < 1500; ++i)
        ASSERT_FALSE(RunPainted(i)) << "cell " << i;
}

TEST_F(UndoMemoryTest, ARecordThatCannotBeAllocatedDropsGroupsUntilItFits) {
    struct TCase {
        int64_t failures;
        const char* layout;
        bool stored;
        size_t cursorPairs;
    };
    const TCase cases[] = {
        {1, "ScccSccSc", true, 1}, // the start-up group (empty) and A's separator
        {2, "SccSc", true, 2},     // then stroke A and B's separator
        {3, "Sc", true, 3},        // then stroke B and the new group's separator
        {4, "S", false, 3},        // nothing left to drop: the change goes unrecorded
        {-1, "S", false, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("failures " + std::to_string(c.failures));
        Restart();
        undo->SetBusyCursor([this](bool busy) { cursor.push_back(busy); });
        cursor.clear();
        Stroke({{1, 1}, {2, 1}, {3, 1}}, 2);
        Stroke({{4, 1}, {5, 1}}, 3);
        undo->Undo(design);
        undo->Redo(design);
        undo->BeginGroup();
        ASSERT_EQ(Layout(undo->UndoList()), "SScccSccS");
        {
            TUndoRecordFailureScope scope(0, c.failures);
            TStitchCell& cell = design.Stitch(9, 9);
            EXPECT_EQ(undo->RecordCell(cell, 9, 9), c.stored);
            cell = {4, 4, 1, 0};
        }
        EXPECT_EQ(Layout(undo->UndoList()), c.layout);
        EXPECT_EQ(undo->UndoList().Position, undo->UndoList().Count());
        EXPECT_EQ(Layout(undo->RedoList()), "S");
        ExpectCursorPairs(c.cursorPairs);

        // Recording goes on once memory is back.
        Paint(10, 9, 4);
        EXPECT_EQ(Layout(undo->UndoList()), std::string(c.layout) + "c");
        EXPECT_TRUE(undo->Undo(design));
        EXPECT_TRUE(design.Stitch(10, 9).IsEmpty());
        EXPECT_EQ(design.Stitch(9, 9).IsEmpty(), c.stored);
    }
}

// Undo stops before the first record whose redo counterpart cannot be kept;
// what it did stays consistent with both lists.
TEST_F(UndoMemoryTest, UndoStopsWhereTheRedoRecordCannotBeKept) {
    undo->BeginGroup();
    for (int x = 0; x < 10; ++x)
        Paint(x, 0, 3);
    {
        // The redo separator and two counterparts, then nothing.
        TUndoRecordFailureScope scope(3, -1);
        EXPECT_TRUE(undo->Undo(design));
    }
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(design.Stitch(x, 0).IsEmpty(), x >= 8) << "cell " << x;
    EXPECT_EQ(undo->UndoList().Position, 2 + 8);
    EXPECT_EQ(Layout(undo->RedoList()), "S") << "the handler dropped what it kept";
    EXPECT_FALSE(undo->Redo(design));

    // With memory back the next click goes on from there.
    EXPECT_TRUE(undo->Undo(design));
    for (int x = 0; x < 10; ++x)
        EXPECT_TRUE(design.Stitch(x, 0).IsEmpty());
    EXPECT_TRUE(undo->Redo(design));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(design.Stitch(x, 0).IsEmpty(), x >= 8) << "cell " << x;
    EXPECT_EQ(undo->UndoList().Position, 2 + 8);
    ExpectPositionInRange();
}

TEST_F(UndoMemoryTest, UndoWithoutRoomForTheRedoSeparatorChangesNothing) {
    Stroke({{1, 1}}, 2);
    const TUndoSnapshot before = Snap();
    {
        TUndoRecordFailureScope scope(0, -1);
        EXPECT_FALSE(undo->Undo(design));
    }
    EXPECT_TRUE(Snap() == before);
    EXPECT_EQ(undo->UndoList().Position, 3);
    EXPECT_EQ(Layout(undo->RedoList()), "S");
    EXPECT_TRUE(undo->Undo(design));
}

// Redo after an empty gesture records the group again; without memory for
// that it changes nothing and keeps the group for later.
TEST_F(UndoMemoryTest, RedoThatCannotRecordAgainKeepsTheGroup) {
    Stroke({{1, 1}, {2, 1}}, 2);
    const TUndoSnapshot painted = Snap();
    undo->Undo(design);
    undo->BeginGroup();
    const TUndoSnapshot undone = Snap();
    const std::string redo = Layout(undo->RedoList());
    {
        TUndoRecordFailureScope scope(1, -1); // the new separator only
        EXPECT_FALSE(undo->Redo(design));
    }
    EXPECT_TRUE(Snap() == undone);
    EXPECT_EQ(Layout(undo->RedoList()), redo);
    ExpectPositionInRange();
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(Snap() == painted);
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == undone);
}

TEST_F(UndoMemoryTest, ALineThatCannotComeBackStopsUndo) {
    AddLine(0, 0, 5, 5, 1);
    RemoveLine(0);
    // The back lines are full (limit 10 after the first append) and cannot grow.
    for (int i = 0; i < 10; ++i)
        design.BackLines->Append(std::make_unique<TBackLine>(1, 1, 2, int16_t(2 + i), 9));
    const TUndoSnapshot before = Snap();
    {
        TAllocationFailureScope noGrowth(0, -1);
        EXPECT_FALSE(undo->Undo(design));
    }
    EXPECT_TRUE(Snap() == before);
    EXPECT_EQ(Layout(undo->RedoList()), "S");
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_EQ(Lines(design).back(), (std::array<int, 5>{0, 0, 5, 5, 1}));
}

// ---- mask and line records when memory runs out ------------------------------
// Line records and back lines come from the model's allocation seam (a
// line-record slab, the TBackLine itself); mask records share the cell
// records' pool, where the handler always frees a slot of the same size, so
// their shortage is played with the record pool's own plan.

// Free line-record slots in the pool: its slabs' slots less the live ones.
int64_t FreeLineSlots() {
    const int64_t perSlab =
        int64_t((TSlotPool::kSlabBytes - TSlotPool::kSlabHeader) / sizeof(TUndoLineRecord));
    return int64_t(detail::gLinePool.Bytes() / TSlotPool::kSlabBytes) * perSlab -
           detail::gLinePool.Live();
}

// Every step of Undo and Redo that stores a line record, with the line-record
// pool full so that the record needs a new slab from the seam, which fails:
// the step stops before it changes anything, and works once memory is back.
TEST_F(UndoMemoryTest, ALineRecordWithoutASlabStopsUndoAndRedoBeforeAnyChange) {
    struct TCase {
        const char* name;
        std::function<void(UndoMemoryTest&)> setup;
        bool redo;
        int64_t successes; // seam allocations before the slab (the TBackLine made)
    };
    const TCase cases[] = {
        {"undo of an added line", [](UndoMemoryTest& t) { t.AddLine(0, 0, 5, 5, 1); }, false, 0},
        {"undo of a removed line",
         [](UndoMemoryTest& t) {
             t.AddLine(0, 0, 5, 5, 1);
             t.RemoveLine(0);
         },
         false, 1},
        {"redo of an added line, recorded anew",
         [](UndoMemoryTest& t) {
             t.AddLine(0, 0, 5, 5, 1);
             t.undo->Undo(t.design);
             t.undo->BeginGroup(); // discards the undone group
         },
         true, 1},
        // The line was there before the history began: no older line record
        // that the handler could drop for a slot.
        {"redo of a removed line, recorded anew",
         [](UndoMemoryTest& t) {
             t.design.BackLines->Append(std::make_unique<TBackLine>(0, 0, 5, 5, 1));
             t.RemoveLine(0);
             t.undo->Undo(t.design);
             t.undo->BeginGroup();
         },
         true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.setup(*this);
        // A second history takes every free line-record slot.
        auto filler = TUndoManager::Init();
        ASSERT_NE(filler, nullptr);
        const TBackLine line(1, 1, 2, 2, 3);
        while (FreeLineSlots() > 0)
            ASSERT_TRUE(filler->RecordBackLine(line, false));
        const TUndoSnapshot before = Snap();
        {
            TAllocationFailureScope scope(c.successes, -1);
            EXPECT_FALSE(c.redo ? undo->Redo(design) : undo->Undo(design));
            EXPECT_GT(FailedAllocationCount(), 0);
        }
        EXPECT_TRUE(Snap() == before);
        ExpectPositionInRange();
        EXPECT_TRUE(c.redo ? undo->Redo(design) : undo->Undo(design));
        EXPECT_FALSE(Snap() == before);
    }
}

TEST_F(UndoMemoryTest, ALineThatCannotBeMadeStopsUndoAndRedo) {
    AddLine(0, 0, 5, 5, 1);
    RemoveLine(0);
    const TUndoSnapshot removed = Snap();
    {
        TAllocationFailureScope scope(0, -1); // the TBackLine to bring back
        EXPECT_FALSE(undo->Undo(design));
        EXPECT_GT(FailedAllocationCount(), 0);
    }
    EXPECT_TRUE(Snap() == removed);
    EXPECT_TRUE(undo->Undo(design)); // the line is back
    EXPECT_TRUE(undo->Undo(design)); // and gone: its adding undone
    const TUndoSnapshot none = Snap();
    EXPECT_TRUE(none.lines.empty());
    {
        TAllocationFailureScope scope(0, -1); // the TBackLine Redo adds again
        EXPECT_FALSE(undo->Redo(design));
        EXPECT_GT(FailedAllocationCount(), 0);
    }
    EXPECT_TRUE(Snap() == none);
    ExpectPositionInRange();
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_EQ(Lines(design), (std::vector<std::array<int, 5>>{{0, 0, 5, 5, 1}}));
}

TEST_F(UndoMemoryTest, AMaskRecordThatCannotBeKeptStopsUndoAndRedo) {
    undo->BeginGroup();
    SetMask(3, 3, bsTop | bsLeft);
    const TUndoSnapshot masked = Snap();
    {
        TUndoRecordFailureScope scope(1, -1); // the redo separator only
        EXPECT_FALSE(undo->Undo(design));
    }
    EXPECT_TRUE(Snap() == masked);
    EXPECT_EQ(Layout(undo->RedoList()), "S");
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_EQ(design.Back(3, 3), 0);

    // A gesture that records nothing discards the undone group, so Redo
    // has to record the mask anew.
    undo->BeginGroup();
    const TUndoSnapshot undone = Snap();
    {
        TUndoRecordFailureScope scope(1, -1); // the new separator only
        EXPECT_FALSE(undo->Redo(design));
    }
    EXPECT_TRUE(Snap() == undone);
    ExpectPositionInRange();
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(Snap() == masked);
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == undone);
}

} // namespace
} // namespace lw
