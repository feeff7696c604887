// The Undo tool: strokes of the tools undone and redone with the mouse, and
// the history cleared when the design is replaced or resized.
#include <vector>

#include "model/design_file.h"
#include "tools_fixture.h"
#include "view/file_commands.h"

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

TEST_F(UndoToolTest, ResizingClearsTheHistory) {
    W().ScrollTo(140, 0);
    Tool(toolCross);
    Click(145, 2); // beyond the width of the next size
    Click(5 + 140, 3);
    W().ScrollTo(0, 0);
    W().Command(cmSizeFirst + 1); // 100 x 150
    ASSERT_EQ(D().DesignWidth, 100);
    EXPECT_EQ(Undo().UndoList().Position, 1);
    Tool(toolCross);
    Click(1, 1);
    UndoClick();
    EXPECT_EQ(Cell(1, 1), (Bytes{0, 0, 0}));
    UndoClick(); // nothing from before the resize
    RedoClick();
    EXPECT_EQ(Cell(1, 1), (Bytes{1, 1, 1}));
    EXPECT_EQ(Cell(100, 2), (Bytes{0, 0, 0}));
}

} // namespace
} // namespace lw::test
