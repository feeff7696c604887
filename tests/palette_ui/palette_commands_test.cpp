// Replace colour in cells and Remove Duplicates on the model.
#include <gtest/gtest.h>

#include <random>

#include "model/design.h"
#include "palette/design_palette.h"
#include "palette/ui/palette_commands.h"

namespace lw::test {
namespace {

void Put(TDesign& d, int32_t x, int32_t y, uint8_t upper, uint8_t lower, uint8_t diagonal = 0) {
    d.Stitch(x, y) = {upper, lower, diagonal, 0};
}

TStitchCell At(const TDesign& d, int32_t x, int32_t y) {
    return d.Stitch(x, y);
}

bool Same(const TStitchCell& a, const TStitchCell& b) {
    return a.UpperColour == b.UpperColour && a.LowerColour == b.LowerColour &&
           a.Diagonal == b.Diagonal && a.Reserved == b.Reserved;
}

// Remove Duplicates step by step, as a direct reading of the rule: every
// merge replaces the colour in every cell at once.
void ReferenceRemoveDuplicates(TDesign& d, TDesignPalette& p) {
    for (int i = 1; i <= 218; ++i)
        for (int j = i + 1; j <= 219; ++j)
            if (p.ColourOf(j) == p.ColourOf(i)) {
                ReplaceColourInCells(d, uint8_t(j), uint8_t(i));
                p.SetColour(j, kMergedEntryColour);
            }
}

TEST(ReplaceColourInCells, UpperAndLowerAreTestedIndependently) {
    TDesign d;
    Put(d, 0, 0, 5, 5, 1);
    Put(d, 1, 0, 5, 7, 0);
    Put(d, 2, 0, 7, 5, 1);
    Put(d, 3, 0, 7, 7, 0);
    d.Back(0, 0) = bsTop;
    ReplaceColourInCells(d, 5, 9);
    EXPECT_TRUE(Same(At(d, 0, 0), {9, 9, 1, 0}));
    EXPECT_TRUE(Same(At(d, 1, 0), {9, 7, 0, 0}));
    EXPECT_TRUE(Same(At(d, 2, 0), {7, 9, 1, 0}));
    EXPECT_TRUE(Same(At(d, 3, 0), {7, 7, 0, 0}));
    EXPECT_EQ(d.Back(0, 0), bsTop);
}

TEST(ReplaceColourInCells, CoversEveryCellOfTheDesignAndNotTheSpareRow) {
    TDesign d;
    const int32_t w = d.DesignWidth, h = d.DesignHeight;
    Put(d, 0, 0, 3, 3);
    Put(d, w - 1, h - 1, 3, 3);
    Put(d, w, h, 3, 3); // the spare column/row is never part of the design
    ReplaceColourInCells(d, 3, 4);
    EXPECT_EQ(At(d, 0, 0).UpperColour, 4);
    EXPECT_EQ(At(d, w - 1, h - 1).LowerColour, 4);
    EXPECT_EQ(At(d, w, h).UpperColour, 3);
}

struct RemoveDuplicatesTest : ::testing::Test {
    TDesign d;
    TDesignPalette p;
};

// White stitches on white fabric are real stitches (B5200 is pure white):
// merging them into the fabric would erase them.
TEST_F(RemoveDuplicatesTest, AnEntryLikeTheFabricKeepsItsStitches) {
    p.SetColour(7, {255, 255, 255});
    p.SetColour(8, {255, 255, 255});
    Put(d, 4, 4, 7, 7, 1);
    Put(d, 5, 4, 8, 3, 0);
    ASSERT_TRUE(d.Knots.Set({1, 1, 8, 0}));
    const TDesignPalette before = p;
    EXPECT_TRUE(RemoveDuplicateEntries(d, p)) << "8 merges into 7, not into the fabric";
    EXPECT_TRUE(Same(At(d, 4, 4), {7, 7, 1, 0}));
    EXPECT_TRUE(Same(At(d, 5, 4), {7, 3, 0, 0}));
    EXPECT_EQ(d.Knots.Find(1, 1)->Colour, 7);
    EXPECT_EQ(p.ColourOf(7), (TRgb{255, 255, 255}));
    EXPECT_EQ(p.ColourOf(8), kMergedEntryColour);
    EXPECT_EQ(p.ColourOf(0), (TRgb{255, 255, 255}));
    EXPECT_EQ(p.Names, before.Names);
    EXPECT_EQ(p.Symbols, before.Symbols);
    EXPECT_EQ(p.Colours[8].Flags, kPcReserved);
}

TEST_F(RemoveDuplicatesTest, TheSecondAndThirdOfThreeMergeIntoTheFirst) {
    const TRgb c{10, 20, 30};
    p.SetColour(12, c);
    p.SetColour(40, c);
    p.SetColour(200, c);
    Put(d, 0, 0, 40, 40);
    Put(d, 1, 0, 200, 12);
    Put(d, 2, 0, 13, 200);
    RemoveDuplicateEntries(d, p);
    EXPECT_EQ(p.ColourOf(12), c);
    EXPECT_EQ(p.ColourOf(40), kMergedEntryColour);
    EXPECT_EQ(p.ColourOf(200), kMergedEntryColour);
    EXPECT_TRUE(Same(At(d, 0, 0), {12, 12, 0, 0}));
    EXPECT_TRUE(Same(At(d, 1, 0), {12, 12, 0, 0}));
    EXPECT_TRUE(Same(At(d, 2, 0), {13, 12, 0, 0}));
}

TEST_F(RemoveDuplicatesTest, NoDuplicatesChangesNothing) {
    for (int32_t x = 0; x < 50; ++x)
        Put(d, x, 3, uint8_t(x + 1), uint8_t(200 - x), x % 2);
    const TDesignPalette before = p;
    EXPECT_FALSE(RemoveDuplicateEntries(d, p));
    EXPECT_EQ(p.Colours, before.Colours);
    for (int32_t x = 0; x < 50; ++x)
        EXPECT_TRUE(Same(At(d, x, 3), {uint8_t(x + 1), uint8_t(200 - x), uint8_t(x % 2), 0}));
}

TEST_F(RemoveDuplicatesTest, MixedUpperAndLowerEachTakeTheirOwnSurvivor) {
    p.SetColour(30, p.ColourOf(5)); // 30 -> 5
    p.SetColour(31, p.ColourOf(9)); // 31 -> 9
    Put(d, 7, 8, 30, 31, 1);
    Put(d, 8, 8, 31, 30, 0);
    Put(d, 9, 8, 31, 0, 0);
    RemoveDuplicateEntries(d, p);
    EXPECT_TRUE(Same(At(d, 7, 8), {5, 9, 1, 0}));
    EXPECT_TRUE(Same(At(d, 8, 8), {9, 5, 0, 0}));
    EXPECT_TRUE(Same(At(d, 9, 8), {9, 0, 0, 0}));
}

// The drawing colour goes with its stitches; otherwise the next stitches
// would take the merged entry's nearly white marker colour.
TEST_F(RemoveDuplicatesTest, TheCurrentColourFollowsItsStitches) {
    const TRgb c{10, 20, 30};
    p.SetColour(12, c);
    p.SetColour(40, c);
    Put(d, 0, 0, 40, 40);
    p.CurrentColour = 40;
    RemoveDuplicateEntries(d, p);
    EXPECT_EQ(p.CurrentColour, 12);
    p.CurrentColour = 7; // a survivor stays
    RemoveDuplicateEntries(d, p);
    EXPECT_EQ(p.CurrentColour, 7);
}

TEST_F(RemoveDuplicatesTest, MergedEntriesCompareEqualToLaterEntriesOfTheMarkerColour) {
    // 3 and 4 share a colour; 50 already has the marker colour. 4 becomes the
    // marker first, so 50 then merges into 4 (not into 3).
    p.SetColour(3, {1, 2, 3});
    p.SetColour(4, {1, 2, 3});
    p.SetColour(50, kMergedEntryColour);
    Put(d, 0, 0, 4, 50);
    Put(d, 1, 0, 50, 50);
    RemoveDuplicateEntries(d, p);
    EXPECT_TRUE(Same(At(d, 0, 0), {3, 4, 0, 0}));
    EXPECT_TRUE(Same(At(d, 1, 0), {4, 4, 0, 0}));
    EXPECT_EQ(p.ColourOf(50), kMergedEntryColour);
}

TEST_F(RemoveDuplicatesTest, BackLinesAndTextObjectsKeepTheirIndices) {
    p.SetColour(9, p.ColourOf(2));
    d.BackLines->Insert(new TBackLine(0, 0, 3, 3, 9));
    auto* text = new TDesignObject;
    text->Kind = kObjectText;
    text->Colour = 9;
    d.DesignObjects->Insert(text);
    RemoveDuplicateEntries(d, p);
    EXPECT_EQ(d.BackLineAt(0).Colour, 9);
    EXPECT_EQ(d.ObjectAt(0).Colour, 9);
}

TEST_F(RemoveDuplicatesTest, OneRemapEqualsTheMergesOneAfterTheOther) {
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        TDesign a, b;
        TDesignPalette pa, pb;
        // A few colours shared by many entries, the marker among them.
        const TRgb shades[] = {{255, 255, 255}, {1, 1, 1}, {9, 9, 9}, kMergedEntryColour};
        for (int e = 0; e < kPaletteEntries; ++e)
            if (random() % 3 == 0) pa.SetColour(e, shades[random() % 4]);
        pb = pa;
        for (int32_t y = 0; y < a.DesignHeight; y += 3)
            for (int32_t x = 0; x < a.DesignWidth; x += 2) {
                const uint8_t u = uint8_t(random() % 220), l = uint8_t(random() % 220);
                Put(a, x, y, u, l, uint8_t(random() % 2));
                b.Stitch(x, y) = a.Stitch(x, y);
            }
        RemoveDuplicateEntries(a, pa);
        ReferenceRemoveDuplicates(b, pb);
        ASSERT_EQ(pa.Colours, pb.Colours) << "round " << round;
        for (int32_t y = 0; y < a.DesignHeight; ++y)
            for (int32_t x = 0; x < a.DesignWidth; ++x)
                ASSERT_TRUE(Same(At(a, x, y), At(b, x, y))) << x << "," << y;
    }
}

TEST_F(RemoveDuplicatesTest, APaletteOfOneColourSendsEveryStitchToEntryOne) {
    for (int e = 0; e < kPaletteEntries; ++e)
        p.SetColour(e, {255, 255, 255});
    Put(d, 0, 0, 219, 100);
    const TColourMap map = MergeDuplicateEntries(p);
    EXPECT_EQ(map[0], 0) << "the fabric stays the fabric";
    for (int v = 1; v < kPaletteEntries; ++v)
        EXPECT_EQ(map[v], 1) << v;
    for (int v = kPaletteEntries; v < 256; ++v)
        EXPECT_EQ(map[v], v) << "not a palette index";
    EXPECT_EQ(p.ColourOf(1), (TRgb{255, 255, 255}));
    for (int e = 2; e < kPaletteEntries; ++e)
        EXPECT_EQ(p.ColourOf(e), kMergedEntryColour);
}

} // namespace
} // namespace lw::test

namespace lw::test {
namespace {

// ---- Thread Colours ----

TEST(CatalogueRecolouringTest, NamedEntriesOffTheirThreadColourChange) {
    TDesignPalette p;
    p.SetColour(219, {66, 66, 66}); // 3799 as the catalogue has it
    p.SetName(5, "321");
    p.SetColour(5, {1, 1, 1});
    p.SetName(6, "ANC 704");
    p.SetColour(6, {1, 1, 1});
    p.SetName(7, "dmc blanc");
    p.SetColour(7, {1, 1, 1});
    p.SetName(8, "Moss");
    p.SetColour(8, {1, 1, 1});
    p.SetName(9, "3880"); // a DMC number the catalogue lacks
    p.SetColour(9, {1, 1, 1});
    p.SetName(10, "ANC 403"); // an Anchor number the catalogue lacks
    p.SetColour(10, {1, 1, 1});
    p.SetName(0, "310");
    p.SetColour(0, {1, 1, 1});
    const std::vector<TCatalogueRecolour> changes = CatalogueRecolouring(p);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].Entry, 5);
    EXPECT_EQ(changes[0].Colour, (TRgb{199, 43, 59}));
    EXPECT_EQ(changes[1].Entry, 6);
    EXPECT_EQ(changes[1].Colour, (TRgb{95, 132, 0}));
    EXPECT_EQ(changes[2].Entry, 7);
    EXPECT_EQ(changes[2].Colour, (TRgb{252, 251, 248}));
}

TEST(CatalogueRecolouringTest, TheDefaultPaletteOnlyHasItsGridGreyToChange) {
    const std::vector<TCatalogueRecolour> changes = CatalogueRecolouring(TDesignPalette());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Entry, kGridColour);
    EXPECT_EQ(changes[0].Colour, (TRgb{66, 66, 66}));
}

} // namespace
} // namespace lw::test
