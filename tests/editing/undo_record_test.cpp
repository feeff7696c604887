#include "editing/undo_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/memory.h"

namespace lw {
namespace {

struct TRecords {
    std::vector<TUndoRecord*> items;
    ~TRecords() {
        for (TUndoRecord* r : items)
            delete r;
    }
    void Make(int n) {
        for (int i = 0; i < n; ++i) {
            TUndoRecord* r = new (std::nothrow) TUndoRecord(ukCell, 1, 2, 3, int16_t(i), 7);
            ASSERT_NE(r, nullptr);
            items.push_back(r);
        }
    }
    void FreeLast(int n) {
        for (int i = 0; i < n; ++i) {
            delete items.back();
            items.pop_back();
        }
    }
};

TEST(UndoRecord, FieldsAndLineFields) {
    TUndoRecord* cell = new (std::nothrow) TUndoRecord(ukCell, 4, 5, 1, 120, 80);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Kind, ukCell);
    EXPECT_EQ(cell->V0, 4);
    EXPECT_EQ(cell->V1, 5);
    EXPECT_EQ(cell->V2, 1);
    EXPECT_EQ(cell->X, 120);
    EXPECT_EQ(cell->Y, 80);
    EXPECT_EQ(cell->Line(), nullptr);

    TUndoRecord* line = new (std::nothrow) TUndoLineRecord(1, 2, 1200, 800, 219, true);
    ASSERT_NE(line, nullptr);
    const TUndoLineRecord* l = line->Line();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->X, 1);
    EXPECT_EQ(l->Y, 2);
    EXPECT_EQ(l->X2, 1200);
    EXPECT_EQ(l->Y2, 800);
    EXPECT_EQ(l->Colour(), 219);
    EXPECT_TRUE(l->Removed());
    EXPECT_EQ(UndoRecordCount(), 2);
    delete cell;
    delete line; // through the base, as the collection does
    EXPECT_EQ(UndoRecordCount(), 0);
}

TEST(UndoRecord, FreedSlotsAreReusedAndSlabsGoWithTheLastRecord) {
    ASSERT_EQ(UndoRecordCount(), 0);
    EXPECT_EQ(UndoRecordPoolBytes(), 0u);
    {
        TRecords records;
        records.Make(10000);
        const size_t bytes = UndoRecordPoolBytes();
        // 16-byte slots in 64 KiB slabs: a little over 16 bytes a record.
        EXPECT_GE(bytes, 10000u * 16);
        EXPECT_LE(bytes, 10000u * 16 + 2 * 65536);
        records.FreeLast(9000);
        records.Make(9000);
        EXPECT_EQ(UndoRecordPoolBytes(), bytes) << "freed slots are used again first";
        EXPECT_EQ(UndoRecordCount(), 10000);
    }
    EXPECT_EQ(UndoRecordCount(), 0);
    EXPECT_EQ(UndoRecordPoolBytes(), 0u);
}

TEST(UndoRecord, NoSlabFromTheSeamMeansNoRecord) {
    const int64_t blocks = LiveBlockCount();
    {
        TAllocationFailureScope scope(0, 1);
        EXPECT_EQ(TUndoRecord::NewSeparator(), nullptr);
        EXPECT_EQ(UndoRecordPoolBytes(), 0u);
    }
    TUndoRecord* r = TUndoRecord::NewSeparator();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(LiveBlockCount(), blocks + 1);
    delete r;
    EXPECT_EQ(LiveBlockCount(), blocks);
}

TEST(UndoRecord, FailurePlan) {
    struct TCase {
        int64_t successes, failures;
        std::vector<bool> expected;
    };
    const TCase cases[] = {
        {0, 2, {false, false, true, true}},
        {2, 1, {true, true, false, true}},
        {1, -1, {true, false, false, false}},
    };
    for (const TCase& c : cases) {
        std::vector<bool> got;
        {
            TUndoRecordFailureScope scope(c.successes, c.failures);
            for (size_t i = 0; i < c.expected.size(); ++i) {
                TUndoRecord* r = i % 2 ? TUndoRecord::NewSeparator()
                                       : new (std::nothrow) TUndoLineRecord(0, 0, 1, 1, 1, false);
                got.push_back(r != nullptr);
                delete r;
            }
        }
        EXPECT_EQ(got, c.expected) << c.successes << " then " << c.failures;
    }
    TUndoRecord* after = TUndoRecord::NewSeparator();
    EXPECT_NE(after, nullptr) << "the scope clears the plan";
    delete after;
}

} // namespace
} // namespace lw
