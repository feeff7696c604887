/*
 * Exercises the box arithmetic behind grabbing, moving and resizing an object, with no window or
 * design involved. A box is a first column, a first row, a width and a height in cells. A pointer
 * cell gives a grab mode and the mode gives a cursor; the box is then either moved within the
 * design or resized at one corner. The tests share no state, so they can run in any order.
 */
#include "tools/object_geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lw {
namespace {

struct TGrabCase {
    const char* Name;
    TPoint Cell;
    uint8_t Mode;
    TCursorShape Cursor;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failing case is printed as raw bytes.
void PrintTo(const TGrabCase& c, std::ostream* os) {
    *os << c.Name;
}

class GrabModeTable : public ::testing::TestWithParam<TGrabCase> {};

// The box of columns 10..14 and rows 20..22.
TEST_P(GrabModeTable, CornerCellsGrabTheirCornerElsewhereMoves) {
    const TObjectBox box{10, 20, 5, 3};
    EXPECT_EQ(GrabModeAt(box, GetParam().Cell), GetParam().Mode);
    EXPECT_EQ(GrabCursor(GetParam().Mode), GetParam().Cursor);
}

// The last column is 10 + 5 - 1 = 14 and the last row 20 + 3 - 1 = 22, so column 15 and row 23
// already lie outside and give a plain move.
INSTANTIATE_TEST_SUITE_P(
    Cells, GrabModeTable,
    ::testing::Values(TGrabCase{"TopLeft", {10, 20}, kGrabTopLeft, TCursorShape::SizeNWSE},
                      TGrabCase{"TopRight", {14, 20}, kGrabTopRight, TCursorShape::SizeNESW},
                      TGrabCase{"BottomLeft", {10, 22}, kGrabBottomLeft, TCursorShape::SizeNESW},
                      TGrabCase{"BottomRight", {14, 22}, kGrabBottomRight, TCursorShape::SizeNWSE},
                      TGrabCase{"Inside", {12, 21}, kGrabMove, TCursorShape::Arrow},
                      TGrabCase{"TopEdge", {12, 20}, kGrabMove, TCursorShape::Arrow},
                      TGrabCase{"LeftEdge", {10, 21}, kGrabMove, TCursorShape::Arrow},
                      TGrabCase{"ColumnRight", {15, 20}, kGrabMove, TCursorShape::Arrow},
                      TGrabCase{"RowBelow", {14, 23}, kGrabMove, TCursorShape::Arrow},
                      TGrabCase{"Outside", {0, 0}, kGrabMove, TCursorShape::Arrow}),
    [](const auto& info) { return std::string(info.param.Name); });

// Where corners share a cell, left wins over right and top over bottom: one column wide gives
// bottom-left at the last row, one row high gives top-right at the last column.
TEST(GrabMode, AOneCellBoxIsItsTopLeftCorner) {
    EXPECT_EQ(GrabModeAt({3, 3, 1, 1}, {3, 3}), kGrabTopLeft);
    EXPECT_EQ(GrabModeAt({3, 3, 1, 4}, {3, 6}), kGrabBottomLeft);
    EXPECT_EQ(GrabModeAt({3, 3, 4, 1}, {6, 3}), kGrabTopRight);
}

struct TMoveCase {
    const char* Name;
    TObjectBox Box;
    TPoint P, Offset;
    TObjectBox Want;
};

void PrintTo(const TMoveCase& c, std::ostream* os) {
    *os << c.Name;
}

class MoveTable : public ::testing::TestWithParam<TMoveCase> {};

// A 150 x 100 design.
TEST_P(MoveTable, TheGrabbedCellFollowsThePointerInsideTheDesign) {
    const TMoveCase& c = GetParam();
    EXPECT_EQ(MovedBox(c.Box, c.P, c.Offset, 150, 100), c.Want);
}

// The new origin is the pointer less the offset, held inside the design: 40 - 2 = 38, but 150 - 2
// = 148 is cut to 150 - 5 = 145. The right limit beats the left one, so a box of 200 columns lands
// at 150 - 200 = -50.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTable,
    ::testing::Values(
        TMoveCase{"Inside", {10, 10, 5, 4}, {40, 30}, {2, 1}, {38, 29, 5, 4}},
        TMoveCase{"AgainstTheLeft", {10, 10, 5, 4}, {1, 30}, {2, 1}, {0, 29, 5, 4}},
        TMoveCase{"AgainstTheTop", {10, 10, 5, 4}, {40, 0}, {2, 1}, {38, 0, 5, 4}},
        TMoveCase{"AgainstTheRight", {10, 10, 5, 4}, {150, 30}, {2, 1}, {145, 29, 5, 4}},
        TMoveCase{"AgainstTheBottom", {10, 10, 5, 4}, {40, 100}, {2, 1}, {38, 96, 5, 4}},
        TMoveCase{"IntoTheCorner", {10, 10, 5, 4}, {150, 100}, {0, 0}, {145, 96, 5, 4}},
        TMoveCase{"WiderThanTheDesign", {0, 0, 200, 4}, {10, 10}, {3, 0}, {-50, 10, 200, 4}},
        TMoveCase{"FromOutsideBackIn", {-30, 120, 5, 4}, {0, 50}, {0, 0}, {0, 50, 5, 4}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TResizeCase {
    const char* Name;
    uint8_t Mode;
    TPoint P;
    TObjectBox Want;
};

void PrintTo(const TResizeCase& c, std::ostream* os) {
    *os << c.Name;
}

class ResizeTable : public ::testing::TestWithParam<TResizeCase> {};

// The box of columns 10..19 and rows 20..27 (grid lines 10..20 by 20..28).
TEST_P(ResizeTable, TheDraggedCornerGoesToTheGridPointAtLeastOneCellFromTheOpposite) {
    const TResizeCase& c = GetParam();
    EXPECT_EQ(ResizedBox({10, 20, 10, 8}, c.Mode, c.P), c.Want);
}

// The edges opposite the dragged corner stay put: a top-left at (12, 23) leaves 20 - 12 = 8
// columns and 28 - 23 = 5 rows. Dragged past them, it stops at 20 - 1 = 19 and 28 - 1 = 27.
INSTANTIATE_TEST_SUITE_P(
    Corners, ResizeTable,
    ::testing::Values(
        // Within the corner cell itself: one cell narrower and shorter.
        TResizeCase{"BottomRightInItsCell", kGrabBottomRight, {19, 27}, {10, 20, 9, 7}},
        TResizeCase{"BottomRightOut", kGrabBottomRight, {25, 30}, {10, 20, 15, 10}},
        TResizeCase{"BottomRightPastTopLeft", kGrabBottomRight, {4, 5}, {10, 20, 1, 1}},
        TResizeCase{"BottomRightOntoTheLeftEdge", kGrabBottomRight, {10, 24}, {10, 20, 1, 4}},
        TResizeCase{"TopLeftInItsCell", kGrabTopLeft, {10, 20}, {10, 20, 10, 8}},
        TResizeCase{"TopLeftOut", kGrabTopLeft, {6, 15}, {6, 15, 14, 13}},
        TResizeCase{"TopLeftIn", kGrabTopLeft, {12, 23}, {12, 23, 8, 5}},
        TResizeCase{"TopLeftPastBottomRight", kGrabTopLeft, {40, 40}, {19, 27, 1, 1}},
        TResizeCase{"TopRightOut", kGrabTopRight, {30, 18}, {10, 18, 20, 10}},
        TResizeCase{"TopRightPastBottomLeft", kGrabTopRight, {3, 35}, {10, 27, 1, 1}},
        TResizeCase{"BottomLeftOut", kGrabBottomLeft, {5, 30}, {5, 20, 15, 10}},
        TResizeCase{"BottomLeftPastTopRight", kGrabBottomLeft, {30, 2}, {19, 20, 1, 1}},
        TResizeCase{"MoveChangesNothing", kGrabMove, {30, 30}, {10, 20, 10, 8}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lw
