// The set of French knots or beads, and the snapping of a pointer to a
// half-grid point.
#include "model/point_stitches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/memory.h"

namespace lw {
namespace {

std::vector<TPointStitch> Items(std::span<const TPointStitch> items) {
    return {items.begin(), items.end()};
}

TPointStitches SetOf(std::initializer_list<TPointStitch> stitches) {
    TPointStitches set;
    for (const TPointStitch& s : stitches)
        EXPECT_TRUE(set.Set(s));
    return set;
}

TEST(PointStitches, SetKeepsThePointsInColumnThenRowOrderAndReplacesAtAPoint) {
    TPointStitches set = SetOf({{3, 1, 4, 0}, {1, 5, 5, 0}, {1, 2, 6, 0}, {2, 0, 7, 0}});
    ASSERT_TRUE(set.Set({1, 5, 9, 30})); // the same point again: replaced
    const std::vector<TPointStitch> want = {
        {1, 2, 6, 0}, {1, 5, 9, 30}, {2, 0, 7, 0}, {3, 1, 4, 0}};
    EXPECT_EQ(Items(set.All()), want);
    EXPECT_EQ(set.Count(), 4);
    EXPECT_TRUE(TPointStitches::ItemsSorted(set.All()));
}

TEST(PointStitches, FindAndEraseNameOnePoint) {
    TPointStitches set = SetOf({{2, 2, 4, 0}, {2, 3, 5, 0}, {3, 2, 6, 0}});
    ASSERT_NE(set.Find(2, 3), nullptr);
    EXPECT_EQ(*set.Find(2, 3), (TPointStitch{2, 3, 5, 0}));
    EXPECT_EQ(set.Find(3, 3), nullptr);
    EXPECT_EQ(set.Find(2, 4), nullptr) << "a point past the last of its column";
    EXPECT_FALSE(set.Erase(3, 3));
    EXPECT_TRUE(set.Erase(2, 3));
    EXPECT_EQ(set.Find(2, 3), nullptr);
    EXPECT_EQ(Items(set.All()), (std::vector<TPointStitch>{{2, 2, 4, 0}, {3, 2, 6, 0}}));
    EXPECT_FALSE(set.Erase(2, 3)) << "erased once";
}

TEST(PointStitches, ColumnsGivesTheRunOfARangeOfColumns) {
    const TPointStitches set =
        SetOf({{0, 4, 1, 0}, {2, 0, 2, 0}, {2, 9, 3, 0}, {3, 1, 4, 0}, {5, 5, 5, 0}});
    EXPECT_EQ(Items(set.Columns(2, 3)),
              (std::vector<TPointStitch>{{2, 0, 2, 0}, {2, 9, 3, 0}, {3, 1, 4, 0}}));
    EXPECT_EQ(Items(set.Columns(0, 0)), (std::vector<TPointStitch>{{0, 4, 1, 0}}));
    EXPECT_EQ(Items(set.Columns(4, 5)), (std::vector<TPointStitch>{{5, 5, 5, 0}}));
    EXPECT_TRUE(set.Columns(6, 100).empty());
    EXPECT_TRUE(set.Columns(1, 1).empty()) << "a column between two with stitches";
    EXPECT_TRUE(set.Columns(3, 2).empty()) << "an empty range";
    EXPECT_EQ(set.Columns(-5, 100).size(), 5u);
}

TEST(PointStitches, MapColoursRemapsAndDropsTheStitchesMappedToTheFabric) {
    TPointStitches set = SetOf({{1, 1, 5, 20}, {1, 3, 6, 0}, {4, 4, 5, 0}, {6, 2, 7, 0}});
    uint8_t map[256];
    for (int i = 0; i < 256; ++i)
        map[i] = uint8_t(i);
    map[5] = 0;
    map[6] = 9;
    set.MapColours(map);
    EXPECT_EQ(Items(set.All()), (std::vector<TPointStitch>{{1, 3, 9, 0}, {6, 2, 7, 0}}));
}

TEST(PointStitches, ItemsSortedRefusesDisorderAndARepeatedPoint) {
    const std::vector<TPointStitch> sorted = {{0, 5, 1, 0}, {1, 0, 1, 0}, {1, 2, 1, 0}};
    const std::vector<TPointStitch> rowsBackwards = {{1, 2, 1, 0}, {1, 0, 1, 0}};
    const std::vector<TPointStitch> columnsBackwards = {{2, 0, 1, 0}, {1, 9, 1, 0}};
    const std::vector<TPointStitch> twice = {{1, 2, 1, 0}, {1, 2, 3, 0}};
    EXPECT_TRUE(TPointStitches::ItemsSorted(sorted));
    EXPECT_TRUE(TPointStitches::ItemsSorted({}));
    EXPECT_FALSE(TPointStitches::ItemsSorted(rowsBackwards));
    EXPECT_FALSE(TPointStitches::ItemsSorted(columnsBackwards));
    EXPECT_FALSE(TPointStitches::ItemsSorted(twice));
}

TEST(PointStitches, ASetThatCannotGrowStaysAsItWas) {
    TPointStitches set = SetOf({{1, 1, 5, 0}});
    FailNextAllocations(-1);
    const bool added = set.Set({2, 2, 6, 0});
    const bool replaced = set.Set({1, 1, 7, 0}); // needs no memory
    ClearAllocationFailures();
    EXPECT_FALSE(added);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(Items(set.All()), (std::vector<TPointStitch>{{1, 1, 7, 0}}));
}

struct TSnapCase {
    const char* Name;
    int32_t Px, Py, CellW, CellH;
    bool Beads;
    THalfPoint Want;
};

class NearestHalfPointSnap : public ::testing::TestWithParam<TSnapCase> {};

TEST_P(NearestHalfPointSnap, GivesTheNearestPointOfItsKind) {
    const TSnapCase& c = GetParam();
    const THalfPoint got = NearestHalfPoint(c.Px, c.Py, c.CellW, c.CellH, c.Beads);
    EXPECT_EQ(got.X, c.Want.X);
    EXPECT_EQ(got.Y, c.Want.Y);
}

const TSnapCase kSnapCases[] = {
    {"TopLeftCorner", 0, 0, 10, 10, false, {0, 0}},
    {"NearACorner", 9, 1, 10, 10, false, {2, 0}},
    {"CellCentre", 5, 5, 10, 10, false, {1, 1}},
    {"TopEdgeMidpoint", 5, 0, 10, 10, false, {1, 0}},
    {"LeftEdgeMidpoint", 0, 5, 10, 10, false, {0, 1}},
    {"FarCorner", 15, 10, 10, 10, false, {3, 2}},
    {"TallCellCentre", 5, 10, 10, 20, false, {1, 1}},
    {"LeftOfTheDesign", -3, 4, 10, 10, false, {0, 1}},
    {"BeadOnACentre", 7, 4, 10, 10, true, {1, 1}},
    {"BeadOnACorner", 9, 1, 10, 10, true, {2, 0}},
    {"BeadNearATopEdgeMidpointTakesTheCentre", 5, 1, 10, 10, true, {1, 1}},
    {"BeadNearATopEdgeMidpointTakesTheCorner", 4, 0, 10, 10, true, {0, 0}},
    {"BeadNearALeftEdgeMidpointTakesTheCorner", 0, 4, 10, 10, true, {0, 0}},
    {"BeadNearALeftEdgeMidpointTakesTheCentre", 2, 5, 10, 10, true, {1, 1}},
    {"KnotThereTakesTheMidpoint", 2, 5, 10, 10, false, {0, 1}},
};
INSTANTIATE_TEST_SUITE_P(Points, NearestHalfPointSnap, ::testing::ValuesIn(kSnapCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lw
