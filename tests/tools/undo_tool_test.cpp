// The Undo tool: strokes of the tools undone and redone with the mouse, the
// history cleared when the design is replaced and kept across resizes.
#include <vector>

#include "model/design_file.h"
#include "model/memory.h"
#include "tools_fixture.h"
#include "view/file_commands.h"
#include "view/window_title.h"

namespace lw::test {
namespace {

using Bytes = std::vector<int>;

class UndoToolTest : public ToolsTest {
protected:
    void UndoClick() {
        Tool(toolUndo);
        Click(20, 20);
    }
    void RedoClick() {
        Tool(toolUndo);
        RightClick(20, 20);
    }
};

TEST_F(UndoToolTest, ClicksWithNothingToUndoOrRedoLeaveTheDesignUnmodified) {
    UndoClick();
    RedoClick();
    EXPECT_FALSE(D().Modified);
    EXPECT_FALSE(W().PaintPending()) << "nothing changed, nothing to repaint";
}

TEST_F(UndoToolTest, UndoesAndRedoesStrokesInReverseOrder) {
    Put(2, 2, 7, 7, 1);
    Tool(toolCross);
    Colour(3);
    Stroke({{1, 1}, {2, 1}, {3, 1}});
    Tool(toolHalfLowerLeft);
    Colour(5);
    Stroke({{2, 1}, {2, 2}});
    Tool(toolCross);
    Stroke({{2, 2}, {3, 2}}, false);
    ASSERT_EQ(Cell(2, 2), (Bytes{0, 0, 0}));

    D().Modified = false;
    UndoClick(); // the erase
    EXPECT_EQ(Cell(2, 2), (Bytes{7, 5, 0}));
    EXPECT_TRUE(D().Modified);
    EXPECT_TRUE(W().PaintPending()) << "the whole window is repainted";
    UndoClick(); // the half stitches
    EXPECT_EQ(Cell(2, 1), (Bytes{3, 3, 1}));
    EXPECT_EQ(Cell(2, 2), (Bytes{7, 7, 1}));
    UndoClick(); // the crosses
    EXPECT_EQ(Cell(1, 1), (Bytes{0, 0, 0}));
    EXPECT_EQ(Cell(3, 1), (Bytes{0, 0, 0}));
    UndoClick(); // nothing is left: the cell put by hand stays
    EXPECT_EQ(Cell(2, 2), (Bytes{7, 7, 1}));

    RedoClick();
    EXPECT_EQ(Cell(3, 1), (Bytes{3, 3, 1}));
    EXPECT_EQ(Cell(2, 1), (Bytes{3, 3, 1}));
    RedoClick();
    EXPECT_EQ(Cell(2, 1), (Bytes{3, 5, 0}));
    EXPECT_EQ(Cell(2, 2), (Bytes{7, 5, 0}));
    // A new stroke after an Undo discards what could have been redone.
    UndoClick();
    Tool(toolCross);
    Click(9, 9);
    RedoClick();
    EXPECT_EQ(Cell(2, 1), (Bytes{3, 3, 1}));
}

TEST_F(UndoToolTest, TheUndoToolsPressesChangeNothingElse) {
    Tool(toolCross);
    Click(4, 4);
    const int32_t position = UndoCount();
    Tool(toolUndo);
    LDown(At(5, 5));
    EXPECT_EQ(Cell(5, 5), (Bytes{0, 0, 0}));
    Move(At(6, 5));
    LUp(At(6, 5));
    EXPECT_EQ(Cell(4, 4), (Bytes{0, 0, 0}));
    EXPECT_EQ(Cell(6, 5), (Bytes{0, 0, 0}));
    EXPECT_EQ(UndoCount(), position - 2); // back at the group's separator
}

TEST_F(UndoToolTest, NewClearsTheHistory) {
    Put(3, 3, 5, 5, 1);
    Tool(toolCross);
    Colour(2);
    Click(3, 3); // its record holds (5, 5, 1)
    D().Modified = false;
    W().Command(cmNew);
    EXPECT_EQ(Undo().UndoList().Position, 1);
    UndoClick();
    EXPECT_EQ(Cell(3, 3), (Bytes{0, 0, 0}));
}

TEST_F(UndoToolTest, OpenClearsTheHistory) {
    TScratchDir dir;
    const std::string path = dir.File("saved.tpz");
    ASSERT_TRUE(SaveDesign(D(), W().Palette(), path).Ok);
    Put(3, 3, 5, 5, 1);
    Tool(toolCross);
    Colour(2);
    Click(3, 3);
    D().Modified = false;
    ASSERT_TRUE(LoadDesignInto(W(), path));
    UndoClick();
    EXPECT_EQ(Cell(3, 3), (Bytes{0, 0, 0}));
}

// A shrink that removes stitches and cuts a back line, asked and answered
// Yes, then undone and redone as one step among the others.
TEST_F(UndoToolTest, AShrinkIsOneStepOfTheHistory) {
    W().ScrollTo(140, 0);
    Tool(toolCross);
    Click(145, 2); // beyond the width of the next size
    Click(5 + 140, 3);
    W().ScrollTo(0, 0);
    Tool(toolBackTop);
    Click(120, 4); // a back stitch beyond it as well
    D().BackLines->Insert(new TBackLine(10, 10, 149, 20, 4));
    D().BackLines->Insert(new TBackLine(1, 1, 5, 5, 6));
    TModalScript ask;
    ask.Message("3 stitches lie outside 100 X 150 and will be removed.\n"
                "1 back line reaches outside 100 X 150 and will be cut at its edge.\n\n"
                "Change the design size?",
                IDYES);
    EXPECT_EQ(Scripted(ask, [&] { W().Command(cmSizeFirst + 1); }), "");
    ASSERT_EQ(D().DesignWidth, 100);
    EXPECT_TRUE(W().IsMenuItemChecked(cmSizeFirst + 1));
    EXPECT_EQ(D().BackLineAt(0).X2, 100);
    Tool(toolCross);
    Click(1, 1);

    UndoClick(); // the cross after the resize
    EXPECT_EQ(Cell(1, 1), (Bytes{0, 0, 0}));
    UndoClick(); // the resize
    ASSERT_EQ(D().DesignWidth, 150);
    EXPECT_TRUE(W().IsMenuItemChecked(cmSizeFirst));
    EXPECT_FALSE(W().IsMenuItemChecked(cmSizeFirst + 1));
    EXPECT_EQ(W().GetScrollMax(SB_HORZ), 149);
    EXPECT_EQ(Cell(145, 2), (Bytes{1, 1, 1}));
    EXPECT_EQ(Cell(145, 3), (Bytes{1, 1, 1}));
    EXPECT_EQ(D().Back(120, 4), bsTop);
    ASSERT_EQ(D().BackLines->Count(), 2);
    EXPECT_EQ(D().BackLineAt(1).X2, 149) << "the line comes back as it was";
    UndoClick(); // the back stitch from before the resize
    EXPECT_EQ(D().Back(120, 4), 0);
    UndoClick();
    EXPECT_EQ(Cell(145, 3), (Bytes{0, 0, 0}));

    RedoClick();
    RedoClick();
    RedoClick(); // the resize again
    ASSERT_EQ(D().DesignWidth, 100);
    EXPECT_TRUE(W().IsMenuItemChecked(cmSizeFirst + 1));
    ASSERT_EQ(D().BackLines->Count(), 2);
    int cut = 0;
    for (int32_t i = 0; i < 2; ++i)
        cut += D().BackLineAt(i).X2 == 100;
    EXPECT_EQ(cut, 1);
    RedoClick();
    EXPECT_EQ(Cell(1, 1), (Bytes{1, 1, 1}));
}

TEST_F(UndoToolTest, ChoosingTheCheckedSizeKeepsTheHistory) {
    Tool(toolCross);
    Click(3, 3);
    W().Command(cmSizeFirst); // 150 x 100 already
    UndoClick();
    EXPECT_EQ(Cell(3, 3), (Bytes{0, 0, 0}));
}

TEST_F(UndoToolTest, AnsweringNoLeavesTheDesign) {
    Put(140, 5, 2, 2, 1);
    D().Modified = false;
    TModalScript ask;
    ask.Message("1 stitch lies outside 100 X 150 and will be removed.\n\nChange the design size?",
                IDNO);
    EXPECT_EQ(Scripted(ask, [&] { W().Command(cmSizeFirst + 1); }), "");
    EXPECT_EQ(D().DesignWidth, 150);
    EXPECT_TRUE(W().IsMenuItemChecked(cmSizeFirst));
    EXPECT_FALSE(W().IsMenuItemChecked(cmSizeFirst + 1));
    EXPECT_EQ(Cell(140, 5), (Bytes{2, 2, 1}));
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(UndoCount(), 1);
}

// Growing asks nothing; undoing it shrinks back only while nothing the
// history does not know of lies outside the smaller size.
TEST_F(UndoToolTest, AGrowIsUndoneUnlessUnrecordedStitchesLieOutside) {
    W().Command(cmSizeFirst + 2); // 300 x 200
    ASSERT_EQ(D().DesignWidth, 300);
    UndoClick();
    EXPECT_EQ(D().DesignWidth, 150);
    RedoClick();
    ASSERT_EQ(D().DesignWidth, 300);
    Put(250, 150, 3, 3, 1); // not through the history
    UndoClick();
    EXPECT_EQ(D().DesignWidth, 300) << "the guard stops the Undo";
    EXPECT_EQ(Cell(250, 150), (Bytes{3, 3, 1}));
    EXPECT_EQ(UndoCount(), 1) << "and clears the history";
}

// Undoing a size change needs new grids; without memory for them the Undo
// stops there and the size change can be undone later.
TEST_F(UndoToolTest, ASizeChangeWithoutMemoryForItsUndoStaysToBeUndone) {
    Tool(toolCross);
    Click(2, 2);
    W().Command(cmSizeFirst + 2); // 300 x 200
    ASSERT_EQ(D().DesignWidth, 300);
    const int32_t done = UndoCount();
    const int32_t redoRecords = Undo().RedoList().Count();
    {
        TAllocationFailureScope noMemory(0, -1);
        UndoClick();
        EXPECT_GT(FailedAllocationCount(), 0);
    }
    EXPECT_EQ(D().DesignWidth, 300);
    EXPECT_EQ(UndoCount(), done);
    EXPECT_EQ(Undo().RedoList().Count(), redoRecords) << "nothing was undone";
    UndoClick();
    EXPECT_EQ(D().DesignWidth, 150);
    UndoClick();
    EXPECT_EQ(Cell(2, 2), (Bytes{0, 0, 0}));
    RedoClick();
    RedoClick();
    EXPECT_EQ(D().DesignWidth, 300);
    EXPECT_EQ(Cell(2, 2), (Bytes{1, 1, 1}));
}

// ---- the saved state ---------------------------------------------------------------

class UndoToSavedTest : public UndoToolTest {
protected:
    void SaveAs() {
        TModalScript script;
        script.SaveFile(path_, "*.tpz");
        EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmSaveAs); }), "");
        ASSERT_FALSE(D().Modified);
    }
    std::string Title() {
        Settle();
        return W().Title();
    }

    TScratchDir dir_;
    std::string path_ = dir_.File("saved.tpz");
};

TEST_F(UndoToSavedTest, UndoingBackToTheSavedStateClearsModifiedAndRedoSetsItAgain) {
    Tool(toolCross);
    Click(1, 1);
    Click(2, 1);
    SaveAs();
    Click(3, 1);
    Click(4, 1);
    EXPECT_EQ(Title(), DesignWindowTitle(path_, true));
    UndoClick();
    EXPECT_TRUE(D().Modified) << "one stroke after the save is still there";
    UndoClick();
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(Title(), DesignWindowTitle(path_, false));
    RedoClick();
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(Title(), DesignWindowTitle(path_, true));
    UndoClick();
    EXPECT_FALSE(D().Modified);
    UndoClick(); // a stroke the file holds
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(Cell(2, 1), (Bytes{0, 0, 0}));
    RedoClick();
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(Title(), DesignWindowTitle(path_, false));
    // No save question on New: the strict script would fail on one.
    W().ChooseMenuItem(cmNew);
    EXPECT_TRUE(D().Untitled);
}

TEST_F(UndoToSavedTest, AnOpenedFileIsASavedStateToo) {
    ASSERT_TRUE(SaveDesign(D(), W().Palette(), path_).Ok);
    TModalScript script;
    script.OpenFile(path_, "*.tpz");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmOpen); }), "");
    Tool(toolCross);
    Click(1, 1);
    UndoClick();
    EXPECT_FALSE(D().Modified);
}

// Whatever the history cannot vouch for keeps the design modified when
// Undo comes back to the saved position.
struct TUnsureCase {
    const char* Name;
    std::function<void(UndoToSavedTest&)> AfterTheSave; // before one more stroke
};

class UndoToSavedUnsure : public UndoToSavedTest, public testing::WithParamInterface<TUnsureCase> {
public:
    using UndoToolTest::Click;
    using UndoToolTest::Colour;
    using UndoToolTest::D;
    using UndoToolTest::SetEntry;
    using UndoToolTest::Tool;
    using UndoToolTest::UndoClick;
    using UndoToolTest::W;
};

TEST_P(UndoToSavedUnsure, StaysModified) {
    Tool(toolCross);
    Click(1, 1);
    Click(2, 1);
    SaveAs();
    GetParam().AfterTheSave(*this);
    Tool(toolCross);
    Click(5, 5);
    UndoClick();
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(Title(), DesignWindowTitle(path_, true));
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoToSavedUnsure,
                         testing::Values(
                             // The palette and the title are saved but not recorded.
                             TUnsureCase{"AColourChanged",
                                         [](UndoToSavedTest& t) {
                                             auto& u = static_cast<UndoToSavedUnsure&>(t);
                                             u.SetEntry(3, {9, 8, 7});
                                             u.D().Modified = true;
                                         }},
                             TUnsureCase{"TheTitleChanged",
                                         [](UndoToSavedTest& t) {
                                             auto& u = static_cast<UndoToSavedUnsure&>(t);
                                             u.D().DesignTitle[0] = 'T';
                                             u.D().Modified = true;
                                         }},
                             // Undone past the save, then drawn anew: the saved state is gone.
                             TUnsureCase{"UndonePastTheSaveAndDrawnAnew",
                                         [](UndoToSavedTest& t) {
                                             auto& u = static_cast<UndoToSavedUnsure&>(t);
                                             u.UndoClick();
                                             u.Tool(toolCross);
                                             u.Click(7, 7);
                                         }},
                             // A stroke whose records could not be stored cannot be undone.
                             TUnsureCase{"AStrokeWithoutMemoryForItsRecords",
                                         [](UndoToSavedTest& t) {
                                             auto& u = static_cast<UndoToSavedUnsure&>(t);
                                             u.Tool(toolCross);
                                             TAllocationFailureScope noMemory(0, -1);
                                             u.Click(8, 8);
                                         }}),
                         [](const testing::TestParamInfo<TUnsureCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace lw::test
