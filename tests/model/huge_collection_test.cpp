/*
 * Exercises a growable array of owned item pointers through its public calls: insertion, deletion,
 * growth, iteration, error codes and destruction. Three things are observed from outside: the
 * items' contents through ForEach, a per-test counter that items bump in their destructor, and the
 * count of live storage blocks. Running out of memory is simulated with a failure scope around a
 * single call, so that setup and later checks run with memory available. The last tests use a
 * subclass whose error handler gives something up and asks for the growth to be tried again, which
 * lets a failed insert still succeed.
 */
#include "model/huge_collection.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/memory.h"

namespace lw {
namespace {

// An item that counts its own destruction.
struct TTracked : TCollectionItem {
    // The counter is borrowed and is written on destruction, so it must outlive the item.
    TTracked(int id, int* destroyed) : Id(id), Destroyed(destroyed) {}
    ~TTracked() override { ++*Destroyed; }
    int Id;
    int* Destroyed;
};

// gtest builds a new fixture for each test, so the destruction count starts at 0 every time. Being
// a fixture member, it also outlives collections local to a test body, whose destructors still
// write to it.
class HugeCollectionTest : public ::testing::Test {
protected:
    TTracked* Make(int id) { return new TTracked(id, &destroyed_); }

    // A collection holding items with ids 0..n-1.
    std::unique_ptr<THugeCollection> Filled(int n, int32_t limit = 0, int32_t delta = 10) {
        auto c = THugeCollection::Init(limit, delta);
        EXPECT_NE(c, nullptr);
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(c->Insert(Make(i)));
        return c;
    }

    // Nil slots are legal and show up as -100, a value no test uses as an id.
    static std::vector<int> Ids(THugeCollection& c) {
        std::vector<int> ids;
        c.ForEach([&](TCollectionItem* item) {
            ids.push_back(item ? static_cast<TTracked*>(item)->Id : -100);
        });
        return ids;
    }

    int destroyed_ = 0;
};

TEST_F(HugeCollectionTest, InitWithoutStorageThenFirstInsertAllocatesDelta) {
    // Taken as a baseline so that the checks compare differences. Neither the collection object
    // nor its items are counted, as the expected live + 1 after one insert shows.
    const int64_t live = LiveBlockCount();
    auto c = THugeCollection::Init(0, 10);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(c->Limit(), 0);
    EXPECT_EQ(c->Delta(), 10);
    EXPECT_EQ(LiveBlockCount(), live) << "no storage before the first insert";
    EXPECT_TRUE(c->Insert(Make(0)));
    EXPECT_EQ(c->Limit(), 10);
    EXPECT_EQ(LiveBlockCount(), live + 1);
}

TEST_F(HugeCollectionTest, GrowthIsLinearByDelta) {
    auto c = THugeCollection::Init(3, 4);
    ASSERT_NE(c, nullptr);
    // Start 3, delta 4: the 4th item raises the limit to 7, the 8th to 11 and the 12th to 15. The
    // steps that only fill free slots leave it alone.
    const struct {
        int inserts;
        int32_t limit;
    } steps[] = {{3, 3}, {1, 7}, {3, 7}, {1, 11}, {3, 11}, {1, 15}};
    int id = 0;
    for (const auto& s : steps) {
        for (int i = 0; i < s.inserts; ++i)
            ASSERT_TRUE(c->Insert(Make(id++)));
        EXPECT_EQ(c->Limit(), s.limit) << "after " << id << " items";
    }
}

TEST_F(HugeCollectionTest, InitFailsWhenStorageCannotBeHad) {
    const int64_t live = LiveBlockCount();
    {
        TAllocationFailureScope scope(0, 1);
        EXPECT_EQ(THugeCollection::Init(5, 10), nullptr);
    }
    EXPECT_EQ(LiveBlockCount(), live);
    EXPECT_EQ(THugeCollection::Init(-1, 10), nullptr);
}

TEST_F(HugeCollectionTest, IndexErrors) {
    auto c = Filled(3);
    struct TCase {
        const char* op;
        int32_t index;
        int32_t code;
    };
    // Negative indexes give -1 and indexes past the end give -2. With three items AtInsert still
    // accepts 3, which appends, so its first refused index is 4, while At and AtDelete already
    // refuse 3. At 2 follows a failing At 3 and expects 0, so a successful call must clear the
    // earlier code.
    const TCase cases[] = {
        {"At", -1, -1},       {"At", 3, -2},       {"At", 2, 0},         {"At", 0, 0},
        {"AtInsert", -1, -1}, {"AtInsert", 4, -2}, {"AtDelete", -5, -1}, {"AtDelete", 3, -2},
    };
    for (const TCase& t : cases) {
        const std::string op = t.op;
        if (op == "At") {
            TCollectionItem* item = c->At(t.index);
            EXPECT_EQ(item == nullptr, t.code != 0) << op << " " << t.index;
        } else if (op == "AtInsert") {
            TTracked* item = Make(99);
            EXPECT_FALSE(c->AtInsert(t.index, item));
            delete item; // a failed insert leaves the item with the caller
        } else {
            EXPECT_FALSE(c->AtDelete(t.index));
        }
        EXPECT_EQ(c->ErrorCode(), t.code) << op << " " << t.index;
        if (t.code != 0) {
            EXPECT_EQ(c->ErrorInfo(), t.index) << op << " " << t.index;
        }
        EXPECT_EQ(Ids(*c), (std::vector<int>{0, 1, 2})) << op << " " << t.index;
    }
}

TEST_F(HugeCollectionTest, AtInsertPositions) {
    struct TCase {
        int32_t index;
        std::vector<int> expected;
    };
    const TCase cases[] = {
        {0, {9, 0, 1, 2}}, {1, {0, 9, 1, 2}}, {2, {0, 1, 9, 2}}, {3, {0, 1, 2, 9}}};
    for (const TCase& t : cases) {
        auto c = Filled(3, 3, 2); // full: the insert also grows
        EXPECT_TRUE(c->AtInsert(t.index, Make(9)));
        EXPECT_EQ(c->ErrorCode(), 0);
        EXPECT_EQ(Ids(*c), t.expected) << "at " << t.index;
        EXPECT_EQ(c->Limit(), 5);
    }
}

TEST_F(HugeCollectionTest, AtDeleteOnEmptyRaisesMinus4) {
    auto c = THugeCollection::Init(0, 10);
    EXPECT_FALSE(c->AtDelete(0));
    EXPECT_EQ(c->ErrorCode(), -4);
    EXPECT_EQ(c->ErrorInfo(), 0);
    // On an empty collection -4 takes the place of the range codes: index 7 would give -2 if there
    // were items. The info still carries the index asked for.
    EXPECT_FALSE(c->AtDelete(7));
    EXPECT_EQ(c->ErrorInfo(), 7);
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(c->Limit(), 0);
}

TEST_F(HugeCollectionTest, AtDeleteMovesSlotsDownAndKeepsTheItem) {
    auto c = Filled(4);
    TCollectionItem* second = c->At(1);
    EXPECT_TRUE(c->AtDelete(1));
    EXPECT_EQ(Ids(*c), (std::vector<int>{0, 2, 3}));
    // Item is read here because At would answer nullptr for index 3 merely as out of range and
    // prove nothing about the slot.
    EXPECT_EQ(c->Item(3), nullptr) << "the vacated slot is nil";
    EXPECT_EQ(destroyed_, 0);
    // AtDelete only unlinks, so ownership is back with the caller, who must destroy the item.
    delete second;
    EXPECT_EQ(destroyed_, 1);
}

TEST_F(HugeCollectionTest, AtFreeAndFreeDestroy) {
    auto c = Filled(4);
    c->AtFree(0);
    EXPECT_EQ(destroyed_, 1);
    EXPECT_EQ(Ids(*c), (std::vector<int>{1, 2, 3}));
    c->Free(c->At(1));
    EXPECT_EQ(destroyed_, 2);
    EXPECT_EQ(Ids(*c), (std::vector<int>{1, 3}));
    c->AtFree(5);
    EXPECT_EQ(c->ErrorCode(), -2);
    EXPECT_EQ(destroyed_, 2);
}

TEST_F(HugeCollectionTest, IndexOfDeleteAndFreeOfAbsentItem) {
    auto c = Filled(3);
    // Lives on the stack, so a delete by the collection would be undefined behaviour. Its own
    // destructor bumps the counter only after the checks.
    TTracked outsider(7, &destroyed_);
    EXPECT_EQ(c->IndexOf(&outsider), -1);
    EXPECT_EQ(c->IndexOf(c->At(2)), 2);
    EXPECT_FALSE(c->Delete(&outsider));
    EXPECT_EQ(c->ErrorCode(), -1);
    c->Free(&outsider); // not held: must not be destroyed by the collection
    EXPECT_EQ(destroyed_, 0);
    EXPECT_EQ(c->Count(), 3);
}

TEST_F(HugeCollectionTest, FreeAllKeepsLimitAndSkipsNil) {
    auto c = Filled(12);
    // The nil is the 13th entry and takes a slot, yet only the 12 real items may be counted as
    // destroyed.
    EXPECT_TRUE(c->Insert(nullptr));
    const int32_t limit = c->Limit();
    c->FreeAll();
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(c->Limit(), limit);
    EXPECT_EQ(destroyed_, 12);
    for (int32_t i = 0; i < limit; ++i)
        EXPECT_EQ(c->Item(i), nullptr);
    EXPECT_TRUE(c->Insert(Make(1)));
    EXPECT_EQ(c->Limit(), limit) << "storage kept: no growth needed";
}

TEST_F(HugeCollectionTest, DestructorFreesItemsAndStorage) {
    const int64_t live = LiveBlockCount();
    // 25 items with delta 10 take the storage through limits 10, 20 and 30, so returning to the
    // baseline also shows that the outgrown blocks were released.
    Filled(25).reset();
    EXPECT_EQ(destroyed_, 25);
    EXPECT_EQ(LiveBlockCount(), live);
}

TEST_F(HugeCollectionTest, GrowthFailureLeavesCollectionUnchanged) {
    auto c = Filled(10);
    ASSERT_EQ(c->Limit(), 10);
    TTracked* extra = Make(10);
    {
        TAllocationFailureScope scope(0, 1);
        EXPECT_FALSE(c->Insert(extra));
    }
    EXPECT_EQ(c->ErrorCode(), -3);
    // For -3 the info is the limit that was asked for, 10 + 10, not an index.
    EXPECT_EQ(c->ErrorInfo(), 20);
    EXPECT_EQ(c->Count(), 10);
    EXPECT_EQ(c->Limit(), 10);
    EXPECT_EQ(Ids(*c), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    {
        TAllocationFailureScope scope(0, 1);
        EXPECT_FALSE(c->AtInsert(0, extra));
    }
    EXPECT_EQ(c->ErrorCode(), -3);
    // Growth has to succeed before slots are shifted. Had the items moved up first, a failed
    // insert at 0 would leave the order damaged.
    EXPECT_EQ(Ids(*c), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(c->IndexOf(extra), -1);
    // Memory back: the same insert works.
    EXPECT_TRUE(c->AtInsert(0, extra));
    EXPECT_EQ(c->ErrorCode(), 0);
    EXPECT_EQ(c->Limit(), 20);
    EXPECT_EQ(c->At(0), extra);
}

TEST_F(HugeCollectionTest, ZeroDeltaCannotGrow) {
    auto c = THugeCollection::Init(2, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Insert(Make(0)));
    EXPECT_TRUE(c->Insert(Make(1)));
    TTracked* extra = Make(2);
    EXPECT_FALSE(c->Insert(extra));
    EXPECT_EQ(c->ErrorCode(), -3);
    // The limit wanted is 2 + 0, no larger than the present one, so growth is refused although
    // memory is available.
    EXPECT_EQ(c->ErrorInfo(), 2);
    delete extra;
}

TEST_F(HugeCollectionTest, SetLimit) {
    auto c = Filled(5, 5, 10);
    // Taken after filling, so it includes the one storage block. SetLimit(0) at the end gives that
    // block back, hence live - 1.
    const int64_t live = LiveBlockCount();
    EXPECT_TRUE(c->SetLimit(5));
    EXPECT_FALSE(c->SetLimit(4)) << "below Count would drop items";
    EXPECT_FALSE(c->SetLimit(-1));
    EXPECT_EQ(c->Limit(), 5);
    EXPECT_TRUE(c->SetLimit(50));
    EXPECT_EQ(c->Limit(), 50);
    for (int32_t i = 5; i < 50; ++i)
        EXPECT_EQ(c->Item(i), nullptr);
    EXPECT_EQ(Ids(*c), (std::vector<int>{0, 1, 2, 3, 4}));
    {
        TAllocationFailureScope scope(0, 1);
        EXPECT_FALSE(c->SetLimit(100));
    }
    EXPECT_EQ(c->Limit(), 50);
    // The collection must be emptied first, since a limit below Count is refused.
    c->FreeAll();
    EXPECT_TRUE(c->SetLimit(0));
    EXPECT_EQ(c->Limit(), 0);
    EXPECT_EQ(LiveBlockCount(), live - 1);
}

TEST_F(HugeCollectionTest, ForEachRereadsCount) {
    auto c = Filled(3);
    int calls = 0;
    // Appending during the walk: the new items are visited too.
    c->ForEach([&](TCollectionItem* item) {
        ++calls;
        // Items 0, 1 and 2 append 11, 12 and 13. The new ids are not below 3, so they append
        // nothing and the walk ends after 6 calls.
        if (static_cast<TTracked*>(item)->Id < 3) c->Insert(Make(10 + calls));
    });
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(c->Count(), 6);
    // Deleting the current item shifts the next one into its slot.
    std::vector<int> seen;
    c->ForEach([&](TCollectionItem* item) {
        seen.push_back(static_cast<TTracked*>(item)->Id);
        // The id is recorded before the item is destroyed. Item 1 then drops into slot 0 while the
        // walk goes on to slot 1, so 1 is missing from the expected list.
        if (seen.size() == 1) c->AtFree(0);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 11, 12, 13}));
}

TEST_F(HugeCollectionTest, AppendOwnsOrDestroys) {
    auto c = Filled(10);
    TTracked* raw = c->Append(std::make_unique<TTracked>(10, &destroyed_));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(c->At(10), raw);
    // Trims the limit from 20 to 11, leaving no free slot, so the next Append has to allocate.
    c->SetLimit(c->Count());
    {
        TAllocationFailureScope scope(0, 1);
        EXPECT_EQ(c->Append(std::make_unique<TTracked>(11, &destroyed_)), nullptr);
    }
    EXPECT_EQ(destroyed_, 1) << "the refused item is destroyed, not leaked";
}

TEST_F(HugeCollectionTest, NineHundredSixtyThousandItems) {
    auto c = THugeCollection::Init(1, 1000);
    ASSERT_NE(c, nullptr);
    constexpr int kItems = 960000;
    for (int i = 0; i < kItems; ++i)
        ASSERT_TRUE(c->Insert(Make(i)));
    EXPECT_EQ(c->Count(), kItems);
    // 1 + 960 * 1000. One slot stays free, so the insert at the front below moves the whole array
    // without growing it.
    EXPECT_EQ(c->Limit(), 960001);
    for (int i : {0, 1, 65535, 65536, 500000, kItems - 1})
        EXPECT_EQ(static_cast<TTracked*>(c->At(i))->Id, i);
    // A move of the whole array, up and back down.
    TTracked* front = Make(-1);
    ASSERT_TRUE(c->AtInsert(0, front));
    EXPECT_EQ(static_cast<TTracked*>(c->At(kItems))->Id, kItems - 1);
    EXPECT_EQ(static_cast<TTracked*>(c->At(1))->Id, 0);
    c->AtFree(0);
    for (int i : {0, 1, 500000, kItems - 1})
        EXPECT_EQ(static_cast<TTracked*>(c->At(i))->Id, i);
    c.reset();
    EXPECT_EQ(destroyed_, kItems + 1);
}

// A collection that makes room on -3 the way the undo history does: it drops
// its oldest items, or spends an outside reserve, and asks for a retry.
class TRoomMaker : public THugeCollection {
public:
    static std::unique_ptr<TRoomMaker> Create(int32_t limit, int32_t delta) {
        std::unique_ptr<TRoomMaker> c(new TRoomMaker(delta));
        if (!c->SetLimit(limit)) return nullptr;
        return c;
    }
    // The base call records the code and info first. Each retry costs an item or one unit of
    // reserve, which bounds the number of retries. Returning without RetryGrowth lets the failure
    // stand.
    void Error(int32_t code, int32_t info) override {
        THugeCollection::Error(code, info);
        if (code != -3) return;
        ++growthFailures;
        if (dropOldest && Count() > 0) {
            AtFree(0);
            RetryGrowth();
        } else if (reserve > 0) {
            --reserve;
            RetryGrowth();
        }
    }
    bool dropOldest = false;
    int reserve = 0;
    int growthFailures = 0;

private:
    explicit TRoomMaker(int32_t delta) : THugeCollection(delta) {}
};

TEST_F(HugeCollectionTest, ErrorHandlerMakesRoomByDroppingItems) {
    auto c = TRoomMaker::Create(3, 3);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 3; ++i)
        c->Insert(Make(i));
    c->dropOldest = true;
    {
        TAllocationFailureScope scope(0, -1); // growth never succeeds
        EXPECT_TRUE(c->Insert(Make(3)));
    }
    EXPECT_EQ(c->ErrorCode(), 0);
    EXPECT_EQ(c->growthFailures, 1);
    // Dropping item 0 leaves two items in three slots, so the retried insert fits without an
    // allocation and the limit stays 3.
    EXPECT_EQ(c->Limit(), 3);
    EXPECT_EQ(Ids(*c), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(destroyed_, 1);
}

TEST_F(HugeCollectionTest, ErrorHandlerRetriesUntilGrowthSucceeds) {
    struct TCase {
        int64_t failures; // allocation attempts that fail
        int reserve;      // retries the handler grants
        bool inserted;
        int handlerCalls;
    };
    // With 2 failures and 5 in reserve, two handler calls are granted and the third attempt
    // succeeds. With 3 failures and 2 in reserve, the third call finds the reserve spent and the
    // insert is refused.
    const TCase cases[] = {{1, 1, true, 1}, {2, 5, true, 2}, {3, 2, false, 3}, {1, 0, false, 1}};
    for (const TCase& t : cases) {
        auto c = TRoomMaker::Create(2, 2);
        c->Insert(Make(0));
        c->Insert(Make(1));
        c->reserve = t.reserve;
        TTracked* item = Make(2);
        bool ok;
        {
            TAllocationFailureScope scope(0, t.failures);
            ok = c->Insert(item);
        }
        EXPECT_EQ(ok, t.inserted) << t.failures << "/" << t.reserve;
        EXPECT_EQ(c->growthFailures, t.handlerCalls) << t.failures << "/" << t.reserve;
        EXPECT_EQ(c->ErrorCode(), ok ? 0 : -3);
        EXPECT_EQ(c->Limit(), ok ? 4 : 2);
        if (!ok) delete item;
    }
}

TEST_F(HugeCollectionTest, RetryThatRemovesTheNamedSlotFailsWithMinus2) {
    auto c = TRoomMaker::Create(2, 2);
    c->Insert(Make(0));
    c->Insert(Make(1));
    c->dropOldest = true;
    TTracked* item = Make(2);
    {
        TAllocationFailureScope scope(0, -1);
        EXPECT_FALSE(c->AtInsert(2, item)); // slot 2 is gone once item 0 is dropped
    }
    // Index 2 was valid with two items but lies past the end once one remains, so the range must
    // be checked again after the handler has run. The final code is then -2 instead of -3.
    EXPECT_EQ(c->ErrorCode(), -2);
    EXPECT_EQ(Ids(*c), (std::vector<int>{1}));
    delete item;
}

} // namespace
} // namespace lw
