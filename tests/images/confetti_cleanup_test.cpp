// Confetti cleanup on small grids written out cell by cell: which islands go,
// which colour they take, which stay, and the merge of rare threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/confetti_cleanup.h"
#include "images/letter_grid.h"

namespace lw {
namespace {

// a black, b light grey, c white, d red, e dark grey.
const std::vector<TRgb> kColours = {
    {0, 0, 0}, {200, 200, 200}, {255, 255, 255}, {200, 0, 0}, {60, 60, 60}};

// Rows of letters, 'a' for table entry 0 and so on.
TIndexedPicture Grid(const std::vector<std::string>& rows) {
    return test::LetterGrid(rows, kColours);
}

std::vector<std::string> Rows(const TIndexedPicture& p) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < p.Height; ++y) {
        std::string row;
        for (int32_t x = 0; x < p.Width; ++x)
            row += char('a' + p.Pixels[size_t(y * p.Width + x)]);
        rows.push_back(row);
    }
    return rows;
}

struct TGridCase {
    const char* Name;
    TCleanup Level;
    std::vector<std::string> Before;
    std::vector<std::string> After;
};

class ConfettiGrid : public testing::TestWithParam<TGridCase> {};

TEST_P(ConfettiGrid, CleansAsExpected) {
    TIndexedPicture p = Grid(GetParam().Before);
    // Islands only: no thread here is rare enough to merge by count.
    TCleanupRule rule = CleanupRuleOf(GetParam().Level);
    rule.MinStitches = 0;
    CleanConfetti(p, TRgbPicture{}, rule);
    EXPECT_EQ(Rows(p), GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfettiGrid,
    testing::Values(TGridCase{"LoneCellTakesItsSurroundings",
                              TCleanup::Normal,
                              {"aaaaa", "aaaaa", "aadaa", "aaaaa"},
                              {"aaaaa", "aaaaa", "aaaaa", "aaaaa"}},
                    TGridCase{"LoneCellTakesTheNeighbourNearestInColour",
                              TCleanup::Normal,
                              {"aaacc", "aaacc", "aabcc", "aaacc"},
                              {"aaacc", "aaacc", "aaccc", "aaacc"}},
                    TGridCase{"LoneCellInACorner",
                              TCleanup::Normal,
                              {"daaa", "aaaa", "aaaa"},
                              {"aaaa", "aaaa", "aaaa"}},
                    TGridCase{"TwoCellIsland",
                              TCleanup::Normal,
                              {"aaaaaa", "aabbaa", "aaaaaa"},
                              {"aaaaaa", "aaaaaa", "aaaaaa"}},
                    TGridCase{"DiagonalPairIsOneIsland",
                              TCleanup::Normal,
                              {"aaaaa", "abaaa", "aabaa", "aaaaa"},
                              {"aaaaa", "aaaaa", "aaaaa", "aaaaa"}},
                    TGridCase{"ThreeCellsStayWhenNormal",
                              TCleanup::Normal,
                              {"aaaaaa", "abbbaa", "aaaaaa"},
                              {"aaaaaa", "abbbaa", "aaaaaa"}},
                    TGridCase{"OneCellLineStaysWhenStrong",
                              TCleanup::Strong,
                              {"aaaaaaa", "abbbbaa", "aaaaaaa"},
                              {"aaaaaaa", "abbbbaa", "aaaaaaa"}},
                    TGridCase{"DiagonalLineStaysWhenStrong",
                              TCleanup::Strong,
                              {"caaaaa", "acaaaa", "aacaaa", "aaacaa", "aaaaaa"},
                              {"caaaaa", "acaaaa", "aacaaa", "aaacaa", "aaaaaa"}},
                    TGridCase{"BlockGoesWhenStrong",
                              TCleanup::Strong,
                              {"aaaaa", "abbaa", "abbaa", "aaaaa"},
                              {"aaaaa", "aaaaa", "aaaaa", "aaaaa"}},
                    TGridCase{"BlockStaysWhenNormal",
                              TCleanup::Normal,
                              {"aaaaa", "abbaa", "abbaa", "aaaaa"},
                              {"aaaaa", "abbaa", "abbaa", "aaaaa"}},
                    TGridCase{"CheckerboardIsTwoConnectedColours",
                              TCleanup::Strong,
                              {"acacac", "cacaca", "acacac", "cacaca"},
                              {"acacac", "cacaca", "acacac", "cacaca"}},
                    TGridCase{"OffChangesNothing",
                              TCleanup::Off,
                              {"aaaaa", "aadaa", "aaaaa"},
                              {"aaaaa", "aadaa", "aaaaa"}}),
    [](const testing::TestParamInfo<TGridCase>& info) { return std::string(info.param.Name); });

TEST(ConfettiCleanup, CostIsMeasuredAgainstThePicture) {
    // The lone cell's own thread is red, but the photo there was nearly
    // white: it takes the white neighbour, not the dark grey it is nearer to.
    TIndexedPicture p = Grid({"eeecc", "eeecc", "eedcc", "eeecc"});
    TRgbPicture picture{5, 4, std::vector<uint32_t>(20, 0x3C3C3Cu)};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 3; x < 5; ++x)
            picture.Pixels[size_t(y * 5 + x)] = 0xFFFFFFu;
    picture.Pixels[2 * 5 + 2] = 0xF0E0E0u;
    CleanConfetti(p, picture, {2, 0});
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"eeecc", "eeecc", "eeccc", "eeecc"}));
}

TEST(ConfettiCleanup, RareThreadMergesIntoTheNearestUsedThread) {
    // The dark grey block has 4 stitches, under Normal's 5: it becomes black,
    // the used thread nearest in colour, though it touches only white. Light
    // grey, nearer still, is unused and stays out.
    TIndexedPicture p = Grid({"aaccccc", "aacceec", "aacceec", "aaccccc"});
    CleanConfetti(p, TRgbPicture{}, CleanupRuleOf(TCleanup::Normal));
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"aaccccc", "aaccaac", "aaccaac", "aaccccc"}));
}

TEST(ConfettiCleanup, LastThreadNeverMergesAway) {
    TIndexedPicture p = Grid({"bbb"});
    CleanConfetti(p, TRgbPicture{}, CleanupRuleOf(TCleanup::Strong));
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"bbb"}));
}

TEST(CompactTable, DropsUnusedColoursAndPutsTheMostUsedFirst) {
    TIndexedPicture p = Grid({"eecce", "eeeee"});
    const std::vector<uint8_t> fabric = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    CompactTable(p, fabric);
    ASSERT_EQ(p.Table.size(), 1u); // white is only under fabric
    EXPECT_EQ(p.Table[0], kColours[4]);
    CompactTable(p);
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"aaaaa", "aaaaa"}));
}

} // namespace
} // namespace lw
