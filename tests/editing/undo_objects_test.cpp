// Objects in the undo history: To Object and the removal of an object as
// whole steps that Undo and Redo take back and put back, with objects edited
// by hand in between and memory running out.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "editing/block_to_object.h"
#include "editing/undo_fixture.h"
#include "model/design_ops.h"
#include "model/memory.h"

namespace lw {
namespace {

class UndoObjectsTest : public UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        undo.reset();
        blocksBefore = LiveBlockCount();
        undo = TUndoManager::Init();
        ASSERT_NE(undo, nullptr);
        // Full crosses, a half stitch and a cell of two colours in 10..13 x 5..7.
        for (int32_t x = 10; x <= 13; ++x)
            for (int32_t y = 5; y <= 7; ++y) {
                const auto c = uint8_t(1 + x * 7 + y);
                design.Stitch(x, y) = {c, c, uint8_t(x % 2), 0};
            }
        design.Stitch(11, 6) = {9, 0, 1, 0};
        design.Stitch(12, 6) = {4, 8, 0, 0};
        design.Back(10, 5) = bsTop | bsRise;
    }

    void TearDown() override {
        ClearAllocationFailures();
        ClearUndoRecordFailures();
        undo.reset();
        design.DesignObjects->FreeAll();
        design.DesignObjects->SetLimit(0); // its storage, counted too
        UndoFixture::TearDown();
        EXPECT_EQ(LiveBlockCount(), blocksBefore) << "object records leaked";
    }

    TDesignObject& AddObject(int32_t x, int32_t y, uint8_t entry) {
        auto o = std::make_unique<TDesignObject>();
        o->Kind = kObjectBitmap;
        o->X = x, o->Y = y, o->W = 2, o->H = 2;
        o->Image = std::make_unique<TBitmap>(2, 2, entry);
        return *design.DesignObjects->Append(std::move(o));
    }

    TDesignObject* Lift() { return LiftBlockToObject(design, undo.get(), {10, 5, 13, 7}, 6); }

    int32_t Objects() const { return design.DesignObjects->Count(); }
    int32_t IndexOf(const TDesignObject* o) const { return design.DesignObjects->IndexOf(o); }

    // Who holds `o`: the design and the records holding it. Never more than
    // one, or it would be freed twice.
    int Holders(const TDesignObject* o) const {
        int n = IndexOf(o) >= 0 ? 1 : 0;
        for (const TUndoList* list : {&undo->UndoList(), &undo->RedoList()})
            for (int32_t i = 0; i < list->Count(); ++i) {
                TUndoRecord& r = list->Record(i);
                if (const TUndoObjectRecord* h = r.AsObject(); h && h->Held && h->Object == o) ++n;
            }
        return n;
    }

    int64_t blocksBefore = 0;
};

// The object as Redo must give it back: the same address, box and pixels.
struct TObjectLook {
    explicit TObjectLook(const TDesignObject& o)
        : address(&o), x(o.X), y(o.Y), w(o.W), h(o.H), image(*o.Image) {}
    bool operator==(const TObjectLook&) const = default;
    const TDesignObject* address;
    int32_t x, y, w, h;
    TBitmap image;
};

TEST_F(UndoObjectsTest, ToObjectIsOneStepThatUndoAndRedoTakeBackAndPutBack) {
    TDesignObject& other = AddObject(40, 40, 3);
    const TUndoSnapshot before = Snap();
    TDesignObject* o = Lift();
    ASSERT_NE(o, nullptr);
    const TUndoSnapshot lifted = Snap();
    const TObjectLook look(*o);
    EXPECT_EQ(Layout(undo->UndoList()), "SSo" + std::string(10, 'c'));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(undo->Undo(design));
        EXPECT_EQ(Snap(), before) << "every cell byte for byte";
        EXPECT_EQ(Objects(), 1);
        EXPECT_EQ(IndexOf(&other), 0);
        EXPECT_EQ(IndexOf(o), -1);
        EXPECT_EQ(Holders(o), 1) << "the redo list holds it";
        EXPECT_FALSE(undo->Undo(design)) << "nothing older";

        ASSERT_TRUE(undo->Redo(design));
        EXPECT_EQ(Snap(), lifted);
        ASSERT_EQ(Objects(), 2);
        EXPECT_EQ(IndexOf(o), 1);
        EXPECT_EQ(TObjectLook(design.ObjectAt(1)), look);
        EXPECT_EQ(Holders(o), 1);
        EXPECT_FALSE(undo->Redo(design));
    }
    EXPECT_EQ(Layout(undo->UndoList()), "SSo" + std::string(10, 'c'));
    EXPECT_EQ(Layout(undo->RedoList()), "S");
}

// A gesture that changed nothing discards the undone group but keeps the
// redo list: Redo then records the step anew, object and all.
TEST_F(UndoObjectsTest, RedoAfterASeparatorOnlyGestureRecordsTheObjectAgain) {
    const TUndoSnapshot before = Snap();
    TDesignObject* o = Lift();
    const TUndoSnapshot lifted = Snap();
    ASSERT_TRUE(undo->Undo(design));
    undo->BeginGroup();
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(Snap(), lifted);
    EXPECT_EQ(IndexOf(o), 0);
    EXPECT_EQ(Layout(undo->UndoList()).substr(0, 4), "SSSo");
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(Holders(o), 1);
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(IndexOf(o), 0);
}

TEST_F(UndoObjectsTest, ChangesOfAnObjectAreUndoneAndRedoneInTurnAlsoWhenRecordedAgain) {
    TDesignObject& o = AddObject(5, 5, 3);
    o.Kind = kObjectText;
    std::snprintf(o.Text, sizeof o.Text, "%s", "Rose");
    o.Colour = 4;
    const TObjectState placed = TObjectState::Of(o);
    auto change = [&](auto&& edit) {
        const TObjectState before = TObjectState::Of(o);
        edit();
        undo->BeginGroup();
        ASSERT_TRUE(undo->RecordObjectState(design, o, before));
    };
    change([&] { o.X = 20, o.Y = 9; });
    const TObjectState moved = TObjectState::Of(o);
    change([&] {
        o.W = 7, o.Font.lfHeight = 12, o.Colour = 9;
        std::snprintf(o.Text, sizeof o.Text, "%s", "Roses");
    });
    const TObjectState edited = TObjectState::Of(o);
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(TObjectState::Of(o), moved);
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(TObjectState::Of(o), placed);
    EXPECT_FALSE(undo->Undo(design));
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(TObjectState::Of(o), moved);
    // A gesture that changes nothing discards the undone step from the undo
    // list: Redo records it anew, and it can be undone again.
    undo->BeginGroup();
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(TObjectState::Of(o), edited);
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(TObjectState::Of(o), moved);
    EXPECT_EQ(Objects(), 1);
}

TEST_F(UndoObjectsTest, AChangedObjectThatIsGoneEndsTheHistory) {
    TDesignObject& other = AddObject(40, 40, 3);
    TDesignObject& o = AddObject(5, 5, 2);
    const TObjectState before = TObjectState::Of(o);
    o.X = 30;
    undo->BeginGroup();
    ASSERT_TRUE(undo->RecordObjectState(design, o, before));
    EXPECT_EQ(Layout(undo->UndoList()), "SSs");
    design.DesignObjects->Free(&o);
    EXPECT_FALSE(undo->Undo(design));
    EXPECT_EQ(Layout(undo->UndoList()), "S");
    EXPECT_EQ(other.X, 40) << "no other object is touched";
    TDesignObject stray;
    EXPECT_FALSE(undo->RecordObjectState(design, stray, before)) << "not in the design";
}

TEST_F(UndoObjectsTest, AnObjectDeletedByHandEndsTheHistoryAndNoOtherObjectIsTouched) {
    TDesignObject& other = AddObject(40, 40, 3);
    const TUndoSnapshot before = Snap();
    TDesignObject* o = Lift();
    ASSERT_NE(o, nullptr);
    design.DesignObjects->Free(o); // the bitmap tool's right button
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(Snap(), before) << "the stitches come back";
    ASSERT_EQ(Objects(), 1);
    EXPECT_EQ(&design.ObjectAt(0), &other);
    EXPECT_EQ(other.X, 40);
    EXPECT_EQ(Layout(undo->UndoList()), "S") << "the history no longer fits the design";
    EXPECT_EQ(undo->RedoList().Count(), 0);
    EXPECT_FALSE(undo->Redo(design));
}

// A later object made at the address of one deleted by hand is another
// object: simulated by giving the lifted object a fresh object's stamp.
TEST_F(UndoObjectsTest, ALaterObjectAtTheSameAddressIsNotTakenForTheRecordedOne) {
    const TUndoSnapshot before = Snap();
    TDesignObject* o = Lift();
    o->UndoStamp = 0;
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(IndexOf(o), 0) << "left where it is";
    EXPECT_EQ(Layout(undo->UndoList()), "S");
}

TEST_F(UndoObjectsTest, ARemovedObjectComesBackAtItsPlaceAndGoesAgain) {
    TDesignObject& a = AddObject(0, 0, 1);
    TDesignObject& b = AddObject(4, 0, 2);
    TDesignObject& c = AddObject(8, 0, 3);
    undo->BeginGroup();
    Paint(4, 0, 2);
    EXPECT_TRUE(undo->RemoveObject(design, 1));
    EXPECT_FALSE(undo->RemoveObject(design, 2)) << "no such object";
    EXPECT_EQ(Objects(), 2);
    EXPECT_EQ(Layout(undo->UndoList()), "SScX");
    const TUndoSnapshot painted = Snap();

    ASSERT_TRUE(undo->Undo(design));
    ASSERT_EQ(Objects(), 3);
    EXPECT_EQ(&design.ObjectAt(1), &b);
    EXPECT_TRUE(design.Stitch(4, 0).IsEmpty());
    EXPECT_EQ(Holders(&b), 1);
    ASSERT_TRUE(undo->Redo(design)); // steps over the records: the undo one holds it again
    EXPECT_EQ(IndexOf(&b), -1);
    EXPECT_EQ(Snap(), painted);
    EXPECT_EQ(Layout(undo->UndoList()), "SScX");
    EXPECT_EQ(Holders(&b), 1);

    // Objects edited by hand in between: the others stay as they are, and
    // the object goes back at its place, or at the end of a shorter list.
    design.DesignObjects->Free(&a);
    design.DesignObjects->Free(&c);
    ASSERT_TRUE(undo->Undo(design));
    ASSERT_EQ(Objects(), 1);
    EXPECT_EQ(&design.ObjectAt(0), &b);
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(Objects(), 0);
    TDesignObject& d = AddObject(12, 0, 4);
    ASSERT_TRUE(undo->Undo(design));
    ASSERT_EQ(Objects(), 2);
    EXPECT_EQ(&design.ObjectAt(0), &b) << "where it was taken from last";
    EXPECT_EQ(&design.ObjectAt(1), &d);
}

TEST_F(UndoObjectsTest, ANewRecordAfterUndoFreesTheObjectTheRedoListHeld) {
    TDesignObject* o = Lift();
    ASSERT_TRUE(undo->Undo(design));
    Stroke({{0, 0}}, 5); // the redo list goes, and its object with it
    EXPECT_EQ(Holders(o), 0);
    EXPECT_EQ(Objects(), 0);
    EXPECT_FALSE(undo->Redo(design));
    // The fixture and the leak checker of the sanitizer build see the rest.
}

// ---- memory ---------------------------------------------------------------

TEST_F(UndoObjectsTest, AnObjectRecordThatCannotBeAllocatedAtFirstIsStillOneStep) {
    ASSERT_TRUE(design.DesignObjects->SetLimit(10)); // room for the object itself
    Stroke({{0, 0}, {1, 0}}, 5);
    const TUndoSnapshot before = Snap();
    TDesignObject* o;
    {
        TAllocationFailureScope once(0, 1);
        o = Lift();
        EXPECT_EQ(FailedAllocationCount(), 1);
    }
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Layout(undo->UndoList()).substr(0, 5), "SccSo") << "a separator was dropped";
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(Objects(), 0) << "To Object is still one whole step";
}

TEST_F(UndoObjectsTest, WithNoRoomForTheObjectsRecordToObjectGoesUnrecorded) {
    ASSERT_TRUE(design.DesignObjects->SetLimit(10)); // room for the object itself
    TDesignObject* o;
    {
        TAllocationFailureScope none(0, -1);
        o = Lift();
    }
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(design.Stitch(10, 5).IsEmpty());
    EXPECT_EQ(Layout(undo->UndoList()), "S");
    EXPECT_FALSE(undo->Undo(design)) << "no half step: no stitches back under the object";
    EXPECT_EQ(IndexOf(o), 0);
}

// Undo stops before the object's record when its inverse cannot be kept:
// the object stays where it is, owned once, and the next Undo goes on.
TEST_F(UndoObjectsTest, UndoWithoutRoomForTheObjectsInverseStopsBeforeIt) {
    const TUndoSnapshot before = Snap();
    TDesignObject* o = Lift();
    {
        // The redo separator and the ten cells' inverses, then nothing.
        TUndoRecordFailureScope plan(11, -1);
        EXPECT_TRUE(undo->Undo(design));
    }
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(IndexOf(o), 0);
    EXPECT_EQ(Holders(o), 1);
    EXPECT_EQ(undo->UndoList().Position, 3) << "at the object's record";
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(Holders(o), 1);
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(IndexOf(o), 0);
}

// Every allocation of a To Object, Undo, Redo round (and of a removal) made
// to fail in turn, once and for good, through the seam (list storage, object
// records, the pools' slabs) and through the record plan (every record):
// whatever stops, every object has at most one owner and the lists stay in
// order (the fixture counts the blocks; the sanitizer build sees double
// frees and lost objects).
class UndoObjectsSweep : public UndoObjectsTest, public ::testing::WithParamInterface<bool> {
protected:
    // One round with the plan set; true when the plan made something fail.
    bool Round(int64_t failAt, int64_t failures) {
        const bool records = GetParam();
        undo->OnDesignReplaced();
        design.DesignObjects->FreeAll();
        Stroke({{0, 0}}, 5);
        TDesignObject* kept = &AddObject(30, 30, 4);
        TDesignObject* o = nullptr;
        bool failed = false;
        {
            TAllocationFailureScope seam(records ? 0 : failAt, records ? 0 : failures);
            TUndoRecordFailureScope plan(records ? failAt : 0, records ? failures : 0);
            o = Lift();
            if (o) {
                undo->Undo(design);
                undo->Redo(design);
                undo->Undo(design);
            }
            undo->BeginGroup();
            undo->RemoveObject(design, IndexOf(kept));
            undo->Undo(design);
            undo->Redo(design);
            undo->Undo(design);
            failed = records ? detail::gRecordFailures.successesLeft == 0 &&
                                   (failures < 0 || !detail::gRecordFailures.armed)
                             : FailedAllocationCount() > 0;
        }
        for (const TUndoList* list : {&undo->UndoList(), &undo->RedoList()}) {
            EXPECT_GE(list->Position, list->Count() > 0 ? 1 : 0);
            EXPECT_LE(list->Position, list->Count());
        }
        if (o) {
            EXPECT_LE(Holders(o), 1);
        }
        EXPECT_LE(Holders(kept), 1);
        // With memory back the history still replays without harm.
        while (undo->Undo(design)) {
        }
        while (undo->Redo(design)) {
        }
        return failed;
    }
};

TEST_P(UndoObjectsSweep, FailuresAtEveryStepKeepOneOwnerPerObject) {
    int64_t points = 0;
    for (bool failed = true; failed; ++points) {
        SCOPED_TRACE("failure after " + std::to_string(points) + " allocations");
        failed = Round(points, 1);
        Round(points, -1);
    }
    EXPECT_GT(points, 5) << "the round makes that many allocations";
}

INSTANTIATE_TEST_SUITE_P(Plans, UndoObjectsSweep, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Records" : "Seam");
                         });

} // namespace
} // namespace lw
