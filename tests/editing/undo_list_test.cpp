#include "editing/undo_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/undo_fixture.h"
#include "model/memory.h"

namespace lw {
namespace {

// A list holding records of the kinds in `layout` (S separator, c cell).
std::unique_ptr<TUndoList> ListOf(const std::string& layout, int32_t position) {
    auto list = TUndoList::Init();
    EXPECT_NE(list, nullptr);
    int16_t x = 0;
    for (char k : layout)
        EXPECT_TRUE(list->Add(k == 'S' ? TUndoRecord::NewSeparator()
                                       : new (std::nothrow) TUndoRecord(ukCell, 1, 1, 1, x++, 0)));
    list->Position = position;
    return list;
}

TEST(UndoList, StartsEmptyWithRoomForAThousandRecords) {
    auto list = TUndoList::Init();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Limit(), 1000);
    EXPECT_EQ(list->Delta(), 1000);
    EXPECT_EQ(list->Position, 0);
}

TEST(UndoList, InitFailsWithoutMemory) {
    TAllocationFailureScope scope(0, 1);
    EXPECT_EQ(TUndoList::Init(), nullptr);
}

// MakeRoom frees from index 1 until it has freed a separator or one record is
// left, and keeps Position within 1..Count.
TEST(UndoList, MakeRoomDropsTheOldestGroup) {
    struct TCase {
        const char* layout;
        int32_t position;
        bool freed;
        const char* after;
        int32_t positionAfter;
    };
    const TCase cases[] = {
        {"SccSc", 5, true, "Sc", 2},
        {"SScc", 4, true, "Scc", 3}, // only the separator at index 1
        {"Sccc", 4, true, "S", 1},   // no separator: all but index 0
        {"SccScSc", 7, true, "ScSc", 4},
        {"SccSc", 1, true, "Sc", 1}, // everything undone: Position stays 1
        {"SccSc", 2, true, "Sc", 1}, // the dropped group reaches past Position
        {"SccSc", 4, true, "Sc", 1},
        {"Sc", 2, true, "S", 1},
        {"S", 1, false, "S", 1}, // nothing to free
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " at " + std::to_string(c.position));
        auto list = ListOf(c.layout, c.position);
        std::vector<bool> cursor;
        list->SetBusyCursor([&](bool busy) { cursor.push_back(busy); });
        EXPECT_EQ(list->MakeRoom(), c.freed);
        EXPECT_EQ(Layout(*list), c.after);
        EXPECT_EQ(list->Position, c.positionAfter);
        EXPECT_GE(list->Position, 1);
        EXPECT_LE(list->Position, list->Count());
        EXPECT_EQ(cursor, (c.freed ? std::vector<bool>{true, false} : std::vector<bool>{}));
        EXPECT_EQ(list->Record(0).Kind, ukSeparator) << "index 0 is never freed";
    }
}

// The handler on a list whose storage cannot grow: the insert is retried
// after the oldest group is dropped.
TEST(UndoList, FullListThatCannotGrowMakesRoomAndInserts) {
    auto list = ListOf("SScc", 4);
    ASSERT_TRUE(list->SetLimit(4));
    TAllocationFailureScope noGrowth(0, -1);
    EXPECT_TRUE(list->Add(new (std::nothrow) TUndoRecord(ukCell, 2, 2, 2, 9, 9)));
    EXPECT_EQ(Layout(*list), "Sccc");
    EXPECT_EQ(list->Position, 3) << "one record below Position freed";
    EXPECT_EQ(list->ErrorCode(), 0);
    EXPECT_EQ(list->Limit(), 4);
}

TEST(UndoList, FullListWithNothingToFreeRefusesTheInsert) {
    auto list = ListOf("S", 1);
    ASSERT_TRUE(list->SetLimit(1));
    const int64_t records = UndoRecordCount();
    TAllocationFailureScope noGrowth(0, -1);
    EXPECT_FALSE(list->Add(new (std::nothrow) TUndoRecord(ukCell, 2, 2, 2, 9, 9)));
    EXPECT_EQ(list->ErrorCode(), -3);
    EXPECT_EQ(Layout(*list), "S");
    EXPECT_EQ(UndoRecordCount(), records) << "the refused record was destroyed";
}

TEST(UndoList, FreeFromFreesTheTailAndLowersPosition) {
    auto list = ListOf("SccScc", 6);
    list->FreeFrom(3);
    EXPECT_EQ(Layout(*list), "Scc");
    EXPECT_EQ(list->Position, 3);
    list->Position = 2;
    list->FreeFrom(2);
    EXPECT_EQ(Layout(*list), "Sc");
    EXPECT_EQ(list->Position, 2);
}

} // namespace
} // namespace lw
