/*
 * Checks how the undo manager moves a design back and forth through recorded groups, and when it
 * gives the history up. Undo steps Position back over one group and puts the replaced values on
 * the redo list; Redo takes the newest group off that list. A new record cuts off what lies above
 * Position and empties redo down to one separator, while opening a group cuts but keeps redo. The
 * tests read the lists as Layout strings and the design as snapshots. Records that no longer fit
 * the design make the manager drop the whole history.
 */
#include "editing/undo_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editing/undo_fixture.h"
#include "model/design_ops.h"

namespace lw {
namespace {

using UndoTest = UndoFixture;

TEST_F(UndoTest, StartsWithOneSeparatorAndNothingToUndoOrRedo) {
    EXPECT_EQ(Layout(undo->UndoList()), "S");
    // Position counts the records still in effect. The opening separator is not undone, so 1 is
    // the lowest value here.
    EXPECT_EQ(undo->UndoList().Position, 1);
    EXPECT_EQ(undo->RedoList().Count(), 0);
    const TUndoSnapshot before = Snap();
    EXPECT_FALSE(undo->Undo(design));
    EXPECT_FALSE(undo->Redo(design));
    EXPECT_TRUE(Snap() == before);
    EXPECT_EQ(undo->RedoList().Count(), 0) << "Undo at start writes nothing to the redo list";
    EXPECT_EQ(undo->UndoList().Position, 1);
}

TEST_F(UndoTest, UndoWhenEverythingIsUndoneChangesNothing) {
    Stroke({{1, 1}, {2, 1}}, 7);
    EXPECT_TRUE(undo->Undo(design));
    const TUndoSnapshot before = Snap();
    const std::string redo = Layout(undo->RedoList());
    // Position is already back at 1, so this call must leave the redo list alone as well; an extra
    // separator there would count as one more group.
    EXPECT_FALSE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
    EXPECT_EQ(Layout(undo->RedoList()), redo);
    EXPECT_EQ(undo->UndoList().Position, 1);
}

// Three strokes give states s[0]..s[3]; after u undos and r redos the design
// is in state s[clamp(3 - u + r)], where redo cannot go past what was undone.
TEST_F(UndoTest, UndoAndRedoWalkThroughTheStates) {
    struct TCase {
        int undos, redos, state;
    };
    // The last number follows the formula: 3 undos and 1 redo give state 1. The clamp shows in 5
    // undos, which stop at state 0, and in 5 redos after 3 undos, which stop at 3.
    const TCase cases[] = {
        {1, 0, 2}, {2, 0, 1}, {3, 0, 0}, {5, 0, 0},            // undo stops at the start
        {1, 1, 3}, {3, 1, 1}, {3, 2, 2}, {3, 3, 3}, {3, 5, 3}, // redo stops at what was undone
        {2, 1, 2}, {0, 2, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.undos) + " undos, " + std::to_string(c.redos) + " redos");
        Restart();
        // states[i] is the design after i groups.
        std::vector<TUndoSnapshot> states{Snap()};
        Stroke({{3, 3}, {4, 3}, {5, 3}}, 10);
        states.push_back(Snap());
        undo->BeginGroup();
        Paint(4, 3, 20); // over a stitch of the first stroke
        // The mask shares its group with the cell, so one Undo has to take back a change in both
        // grids.
        SetMask(4, 3, bsTop | bsFall);
        states.push_back(Snap());
        AddLine(0, 0, 5, 5, 30);
        Paint(9, 9, 31); // the line tool's group with a cell too
        states.push_back(Snap());

        for (int i = 0; i < c.undos; ++i)
            undo->Undo(design);
        for (int i = 0; i < c.redos; ++i)
            undo->Redo(design);
        EXPECT_TRUE(Snap() == states[c.state]);
        const TUndoList& u = undo->UndoList();
        EXPECT_GE(u.Position, 1);
        EXPECT_LE(u.Position, u.Count());
    }
}

TEST_F(UndoTest, UndoAndRedoReturnWhetherTheDesignChanged) {
    undo->BeginGroup(); // a gesture that changed nothing
    Stroke({{0, 0}}, 3);
    EXPECT_TRUE(undo->Undo(design));
    // False does not mean that the start is reached. The empty group is stepped over and counts as
    // undone, which the first Redo below shows by returning false before the stroke comes back.
    EXPECT_FALSE(undo->Undo(design)) << "the empty group";
    EXPECT_FALSE(undo->Undo(design)) << "the start";
    EXPECT_FALSE(undo->Redo(design)) << "the empty group";
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_FALSE(undo->Redo(design));
}

TEST_F(UndoTest, ACellRecordedTwiceInOneGroupComesBackInOrder) {
    undo->BeginGroup();
    Paint(5, 5, 1);
    Paint(5, 5, 2);
    // Written without a record, as the starting value that Undo has to find again. A half stitch
    // with Diagonal 0 differs from what Paint writes in both colours and in the diagonal.
    design.Stitch(6, 5) = {0, 4, 0, 0};
    Paint(6, 5, 9);
    const TUndoSnapshot after = Snap();
    // Records are undone newest first: (5, 5) goes from 2 to 1 and then to empty. In the other
    // order it would end at 1.
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(design.Stitch(5, 5).IsEmpty());
    EXPECT_EQ(design.Stitch(6, 5).LowerColour, 4);
    EXPECT_EQ(design.Stitch(6, 5).Diagonal, 0);
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(Snap() == after);
    // Redo runs the other way, 1 and then 2, and so ends at the later colour.
    EXPECT_EQ(design.Stitch(5, 5).UpperColour, 2);
}

TEST_F(UndoTest, SpareCellByteIsNeitherRecordedNorRestored) {
    // Paint sets the spare byte to 0, so the marker can go in only afterwards.
    Stroke({{2, 2}}, 5);
    design.Stitch(2, 2).Reserved = 0x5A; // a marker: Undo and Redo must not write it
    undo->Undo(design);
    EXPECT_TRUE(design.Stitch(2, 2).IsEmpty());
    EXPECT_EQ(design.Stitch(2, 2).Reserved, 0x5A);
    undo->Redo(design);
    EXPECT_EQ(design.Stitch(2, 2).UpperColour, 5);
    EXPECT_EQ(design.Stitch(2, 2).Reserved, 0x5A);
    design.Stitch(2, 2).Reserved = 0;
}

// Redo needs at least three redo records (the first separator, a group's
// separator and one change).
TEST_F(UndoTest, RedoWithFewerThanThreeRecordsDoesNothing) {
    struct TCase {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so they get the fixture
        // as an argument and work through its public steps.
        void (*setUp)(UndoTest&);
        const char* redoLayout;
    };
    // After a record the redo list holds its one separator. Undoing an empty group then adds
    // another, giving SS, while at start-up the list is still empty and the same step leaves just
    // S.
    const TCase cases[] = {
        {"after a record",
         [](UndoTest& t) {
             t.Stroke({{1, 1}}, 2);
         },
         "S"},
        {"after undoing an empty group",
         [](UndoTest& t) {
             t.Stroke({{1, 1}}, 2);
             t.undo->BeginGroup();
             t.undo->Undo(t.design);
         },
         "SS"},
        {"empty group undone at start-up",
         [](UndoTest& t) {
             t.undo->BeginGroup();
             t.undo->Undo(t.design);
         },
         "S"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.setUp(*this);
        EXPECT_EQ(Layout(undo->RedoList()), c.redoLayout);
        const TUndoSnapshot before = Snap();
        // Position must not move either, or a refused Redo would count undone records as in effect
        // again although the design has not changed.
        const int32_t position = undo->UndoList().Position;
        EXPECT_FALSE(undo->Redo(design));
        EXPECT_TRUE(Snap() == before);
        EXPECT_EQ(undo->UndoList().Position, position);
        EXPECT_EQ(Layout(undo->RedoList()), c.redoLayout);
    }
}

TEST_F(UndoTest, ANewRecordAfterUndoDiscardsTheUndoneGroupsAndEmptiesRedo) {
    struct TCase {
        const char* name;
        void (*record)(UndoTest&);
        const char* undoLayout;
    };
    // Each expected layout is the kept SSc followed by what the step adds. A Paint without
    // BeginGroup adds its c straight to the first stroke's group, so one Undo takes back both
    // cells.
    const TCase cases[] = {
        {"cell",
         [](UndoTest& t) {
             t.Stroke({{8, 8}}, 4);
         },
         "SScSc"},
        {"mask",
         [](UndoTest& t) {
             t.undo->BeginGroup();
             t.SetMask(8, 8, bsLeft);
         },
         "SScSm"},
        {"line", [](UndoTest& t) { t.AddLine(1, 2, 3, 4, 5); }, "SScS+"},
        {"cell without a group of its own", [](UndoTest& t) { t.Paint(8, 8, 4); }, "SScc"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Stroke({{1, 1}}, 2);
        Stroke({{2, 2}, {3, 3}}, 3);
        Stroke({{4, 4}}, 3);
        // The list is now S, Sc, Scc, Sc. Two undos bring Position down to 3, so the records of
        // the second and third stroke are the ones that the next record cuts off.
        undo->Undo(design);
        undo->Undo(design);
        ASSERT_EQ(Layout(undo->RedoList()), "SScScc");
        c.record(*this);
        EXPECT_EQ(Layout(undo->UndoList()), c.undoLayout);
        EXPECT_EQ(undo->UndoList().Position, undo->UndoList().Count());
        EXPECT_EQ(Layout(undo->RedoList()), "S");
        EXPECT_FALSE(undo->Redo(design));
        EXPECT_TRUE(design.Stitch(2, 2).IsEmpty()) << "the discarded group stays undone";
        EXPECT_TRUE(design.Stitch(4, 4).IsEmpty());
        // No group here is empty, so the first false means that the start is reached.
        while (undo->Undo(design)) {
        }
        EXPECT_TRUE(Snap() == TUndoSnapshot(TDesign())) << "everything undone";
    }
}

TEST_F(UndoTest, ARecordDiscardsAnUndoneEmptyGroupEvenWithNothingToRedo) {
    undo->BeginGroup();
    EXPECT_FALSE(undo->Undo(design));
    EXPECT_EQ(Layout(undo->RedoList()), "S");
    // The undone separator above Position goes, and the cell lands in the opening group, which
    // gives S, c and Position 2. The redo list has no change to offer at this point, so it cannot
    // tell whether there is something to cut off.
    Paint(1, 1, 2);
    EXPECT_EQ(Layout(undo->UndoList()), "Sc");
    EXPECT_EQ(undo->UndoList().Position, 2);
}

TEST_F(UndoTest, AnEmptyGestureDiscardsUndoneGroupsButKeepsRedo) {
    Stroke({{1, 1}}, 2);
    const TUndoSnapshot first = Snap();
    Stroke({{2, 2}, {3, 3}}, 3);
    const TUndoSnapshot second = Snap();
    undo->Undo(design);
    const std::string redo = Layout(undo->RedoList());
    // Opening a group already cuts off the undone stroke, so the records that Redo would otherwise
    // step over again are gone from the undo list.
    undo->BeginGroup();
    EXPECT_EQ(Layout(undo->UndoList()), "SScS");
    EXPECT_EQ(Layout(undo->RedoList()), redo);

    // Redo still puts the stroke back, and records it again so that it can
    // be undone once more.
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(Snap() == second);
    // The redone stroke stands behind the empty gesture with a separator and two cell records of
    // its own.
    EXPECT_EQ(Layout(undo->UndoList()), "SScSScc");
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == first);
    EXPECT_FALSE(undo->Undo(design)) << "the empty gesture";
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(design.Stitch(1, 1).IsEmpty());
    // The first stroke was undone last, so it is the next one to be redone.
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(Snap() == first);
}

TEST_F(UndoTest, RedoOfAnEmptyGroupAfterAnEmptyGestureLeavesNoTrace) {
    undo->BeginGroup(); // an empty gesture, undone last
    Stroke({{1, 1}}, 2);
    undo->Undo(design);
    undo->Undo(design);
    // Cuts both undone groups from the undo list. The redo list still holds the stroke and, as its
    // newest group, the empty gesture.
    undo->BeginGroup();
    EXPECT_EQ(Layout(undo->UndoList()), "SS");
    EXPECT_FALSE(undo->Redo(design)) << "the empty group";
    // A separator recorded for the empty group would show here as SSS.
    EXPECT_EQ(Layout(undo->UndoList()), "SS");
    EXPECT_TRUE(undo->Redo(design));
    // The opening separator, the new empty gesture, and the stroke recorded again with its own
    // separator.
    EXPECT_EQ(Layout(undo->UndoList()), "SSSc");
    EXPECT_EQ(design.Stitch(1, 1).UpperColour, 2);
}

// Delete writes two groups: the cells, then the back-stitch masks.
TEST_F(UndoTest, DeleteLikeDoubleGroupUndoesOneGroupPerClick) {
    // Filled straight on the grids without records, so the history holds just the two groups of
    // the delete.
    for (int32_t x = 10; x < 14; ++x)
        for (int32_t y = 20; y < 23; ++y) {
            design.Stitch(x, y) = {uint8_t(x), uint8_t(y), 1, 0};
            design.Back(x, y) = bsTop | bsRise;
        }
    const TUndoSnapshot full = Snap();
    undo->BeginGroup();
    for (int32_t x = 10; x < 14; ++x)
        for (int32_t y = 20; y < 23; ++y) {
            undo->RecordCell(design.Stitch(x, y), x, y);
            design.Stitch(x, y) = {0, 0, 0, 0};
        }
    const TUndoSnapshot cellsGone = Snap();
    // This separator makes the masks a step of their own. Without it the first Undo would bring
    // back strokes and cells together.
    undo->BeginGroup();
    for (int32_t x = 10; x < 14; ++x)
        for (int32_t y = 20; y < 23; ++y)
            SetMask(x, y, 0);

    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == cellsGone) << "first the masks";
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == full) << "then the cells";
}

TEST_F(UndoTest, AGroupOfThousandsOfRecordsIsUndoneAndRedoneAtOnce) {
    ASSERT_TRUE(SetDesignSize(design, 2)); // 300 x 200
    Stroke({{0, 0}}, 1);
    const TUndoSnapshot before = Snap();
    undo->BeginGroup();
    for (int32_t x = 0; x < 300; ++x)
        for (int32_t y = 0; y < 40; ++y)
            Paint(x, y, uint8_t(1 + (x + y) % 200));
    const TUndoSnapshot after = Snap();
    // SSc from the first stroke, one more separator and 300 * 40 cell records. The list starts
    // with room for 1000, so it has to grow while the group is being recorded.
    EXPECT_EQ(undo->UndoList().Count(), 3 + 1 + 12000);
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
    // The redo list's first separator, the group's separator and one record for each of the 12000
    // cells.
    EXPECT_EQ(undo->RedoList().Count(), 2 + 12000);
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(Snap() == after);
    // Redo takes the group off the list and leaves the first separator in place.
    EXPECT_EQ(Layout(undo->RedoList()), "S");
    EXPECT_EQ(undo->UndoList().Position, undo->UndoList().Count());
}

// Lines come back by position: an undone addition takes the last line, an
// undone removal appends the line again.
TEST_F(UndoTest, BackLinesAreUndoneAndRedoneByPosition) {
    using TLines = std::vector<std::array<int, 5>>;
    const std::array<int, 5> a{0, 0, 4, 4, 1}, b{2, 0, 2, 9, 2}, c{7, 7, 1, 1, 3};
    AddLine(0, 0, 4, 4, 1);
    AddLine(2, 0, 2, 9, 2);
    AddLine(7, 7, 1, 1, 3);
    RemoveLine(1); // b, in the middle
    EXPECT_EQ(Lines(design), (TLines{a, c}));
    EXPECT_EQ(Layout(undo->UndoList()), "SS+S+S+S-");

    // Undoing the removal puts b at the end and not back in the middle, which gives {a, c, b}. The
    // next Undo takes back the addition of c and removes c itself, although b is the last line by
    // then.
    const TLines afterUndo[] = {{a, c, b}, {a, b}, {a}, {}};
    for (const TLines& expected : afterUndo) {
        EXPECT_TRUE(undo->Undo(design));
        EXPECT_EQ(Lines(design), expected);
    }
    // The original order a, b, c returns because each redone addition appends its line; the last
    // step takes b out of the middle once more.
    const TLines afterRedo[] = {{a}, {a, b}, {a, b, c}, {a, c}};
    for (const TLines& expected : afterRedo) {
        EXPECT_TRUE(undo->Redo(design));
        EXPECT_EQ(Lines(design), expected);
    }
}

TEST_F(UndoTest, RedoOfLinesAfterAnEmptyGestureCanBeUndoneAgain) {
    AddLine(0, 0, 3, 3, 1);
    AddLine(1, 0, 1, 5, 2);
    // Only the second line is left. The first Undo below appends the first line again behind it,
    // and the second Undo removes the second line, which leaves just the first.
    RemoveLine(0);
    const TUndoSnapshot all = Snap();
    undo->Undo(design);
    undo->Undo(design);
    // The empty gesture cuts off both undone groups, so each Redo has to record its line change
    // again for the two Undo calls at the end to work.
    undo->BeginGroup();
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(Snap() == all);
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_EQ(Lines(design), (std::vector<std::array<int, 5>>{{0, 0, 3, 3, 1}}));
}

TEST_F(UndoTest, ReplacingTheDesignClearsTheHistory) {
    Stroke({{1, 1}}, 2);
    AddLine(0, 0, 1, 1, 3);
    Stroke({{2, 2}}, 2);
    undo->Undo(design);
    ClearDesign(design); // File/New
    // ClearDesign is given the design alone, so the manager has to be told separately. It goes
    // back to its starting state: one separator, Position 1 and an empty redo list. Old records
    // applied to the new design would bring back stitches of the one that is gone.
    undo->OnDesignReplaced();
    EXPECT_EQ(Layout(undo->UndoList()), "S");
    EXPECT_EQ(undo->UndoList().Position, 1);
    EXPECT_EQ(undo->RedoList().Count(), 0);
    const TUndoSnapshot cleared = Snap();
    EXPECT_FALSE(undo->Undo(design));
    EXPECT_FALSE(undo->Redo(design));
    EXPECT_TRUE(Snap() == cleared);
    // Recording works as usual from the fresh state.
    Stroke({{3, 3}}, 4);
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == cleared);
}

TEST_F(UndoTest, CoordinatesNoDesignCanHaveAreNotRecorded) {
    // Both values lie outside the range of a signed 16-bit number, -32768 to 32767. The call
    // refuses them by returning false and leaves the list as it was.
    EXPECT_FALSE(undo->RecordCell({1, 1, 1, 0}, 40000, 0));
    EXPECT_FALSE(undo->RecordFlags(1, 0, -40000));
    EXPECT_EQ(Layout(undo->UndoList()), "S");
}

// ---- The guard: records that do not fit the design ----------------------

namespace fs = std::filesystem;

// Starts with a 300 by 200 design, so that Shrink can cut it to 150 columns while the history
// still holds coordinates beyond them.
class UndoResizeTest : public UndoFixture {
public:
    void SetUp() override {
        UndoFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("lw-undo-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        ASSERT_TRUE(SetDesignSize(design, 2)); // 300 x 200
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error_code reports a failure instead of throwing it, so the base
        // TearDown still runs and makes its leak checks.
        fs::remove_all(folder, ec);
        UndoFixture::TearDown();
    }
    // Resizes the design without telling the undo manager; a test of the reported case calls
    // OnDesignReplaced itself.
    void Shrink() {
        std::string error;
        ASSERT_TRUE(ResizeDesign(design, 0, &error)) << error;
        ASSERT_EQ(design.DesignWidth, 150);
    }
    fs::path folder;
};

TEST_F(UndoResizeTest, AfterAResizeReportedByTheWindowNothingIsUndone) {
    // After the resize (299, 199) lies outside, while (149, 99) is the last cell still inside.
    // Neither is undone, as the report drops the whole history and not just the records that no
    // longer fit.
    Stroke({{10, 10}, {299, 199}, {149, 99}}, 6);
    Shrink();
    undo->OnDesignReplaced();
    const TUndoSnapshot before = Snap();
    EXPECT_FALSE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
}

// The window forgot to report the resize: records outside are never applied;
// the history is dropped when one is met.
TEST_F(UndoResizeTest, UndoAfterAnUnreportedResizeNeverWritesOutside) {
    struct TCase {
        const char* name;
        void (*record)(UndoResizeTest&);
        bool cellRestored; // (10, 10), recorded last, is undone before the bad record
    };
    // Undo goes from the newest record back, so the place of the bad record decides how far it
    // gets. With (200, 150) recorded last, the history is dropped before (10, 10) is reached and
    // that cell stays painted; recorded first, (10, 10) is emptied before the bad record is met.
    const TCase cases[] = {
        {"cell outside, recorded last",
         [](UndoResizeTest& t) {
             t.Stroke({{10, 10}, {200, 150}}, 6);
         },
         false},
        {"cell outside, recorded first",
         [](UndoResizeTest& t) {
             t.Stroke({{200, 150}, {10, 10}}, 6);
         },
         true},
        {"cell on the old last column",
         [](UndoResizeTest& t) {
             // Column 150 is the extra column of the shrunk grids: it has storage, but it is not
             // part of the design, so the record counts as outside.
             t.Stroke({{150, 5}, {10, 10}}, 6);
         },
         true},
        {"mask outside",
         [](UndoResizeTest& t) {
             t.undo->BeginGroup();
             t.SetMask(160, 120, bsTop);
             t.Paint(10, 10, 6);
         },
         true},
        {"removed line reaching outside",
         [](UndoResizeTest& t) {
             // This makes three groups. The first Undo takes back the stroke, and the second meets
             // the removed line, whose end (300, 200) no longer fits.
             t.AddLine(0, 0, 300, 200, 4);
             t.RemoveLine(0);
             t.Stroke({{10, 10}}, 6);
         },
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ASSERT_TRUE(SetDesignSize(design, 2));
        c.record(*this);
        Shrink();
        const TUndoSnapshot before = Snap();
        bool changed = false;
        // Three calls are enough for the longest case, which has three groups. Once the history is
        // dropped, further calls find just the separator and return false.
        for (int i = 0; i < 3; ++i)
            changed |= undo->Undo(design);
        EXPECT_EQ(changed, c.cellRestored);
        EXPECT_EQ(design.Stitch(10, 10).IsEmpty(), c.cellRestored);
        // Repaints the one cell that Undo may have emptied, so the comparison covers the rest of
        // the design. Where nothing was undone, this writes the value already there.
        design.Stitch(10, 10) = {6, 6, 1, 0};
        EXPECT_TRUE(Snap() == before) << "nothing else changed";
        EXPECT_EQ(Layout(undo->UndoList()), "S") << "the history no longer fits: dropped";
        EXPECT_EQ(undo->RedoList().Count(), 0);
    }
}

TEST_F(UndoTest, ALineThatIsNoLongerThereIsNotRemoved) {
    AddLine(0, 0, 3, 3, 1);
    // The lines replaced without telling the history.
    design.BackLines->FreeAll();
    design.BackLines->Append(std::make_unique<TBackLine>(5, 5, 6, 6, 2));
    // Undo has to find the recorded line before it removes one: {5, 5, 6, 6, 2} is not the {0, 0,
    // 3, 3, 1} that was added, so it stays and the history is dropped.
    EXPECT_FALSE(undo->Undo(design));
    EXPECT_EQ(Lines(design), (std::vector<std::array<int, 5>>{{5, 5, 6, 6, 2}}));
    EXPECT_EQ(Layout(undo->UndoList()), "S");
}

TEST_F(UndoTest, RedoOfARemovalWhoseLineIsGoneChangesNothing) {
    AddLine(0, 0, 3, 3, 1);
    RemoveLine(0);
    undo->Undo(design); // the line is back
    design.BackLines->FreeAll();
    // The removal finds no line to take out, so Redo returns false. The redo list ends with no
    // records, not even its first separator, as after a replaced design.
    EXPECT_FALSE(undo->Redo(design));
    EXPECT_TRUE(Lines(design).empty());
    EXPECT_EQ(undo->RedoList().Count(), 0);
}

} // namespace
} // namespace lw
