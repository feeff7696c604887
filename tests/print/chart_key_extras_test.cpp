// The key's rows, counts and thread amounts of quarter, petite and tent
// stitches, French knots and beads.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "print/chart_key.h"
#include "print/chart_page.h"
#include "print/print_fixture.h"

namespace lw {
namespace {

const TKeyEntry* Row(const std::vector<TKeyEntry>& key, int32_t colour, TKeyKind kind) {
    for (const TKeyEntry& e : key)
        if (e.Colour == colour && e.Kind == kind) return &e;
    return nullptr;
}

// Colour 9: a cross, a quarter, two tents and a bead; 11: a petite and a
// tent; 12: only French knots; 14: only a bead; 20: a cross and a knot
// outside the printed cells.
class KeyExtras : public ::testing::Test {
protected:
    void SetUp() override {
        test::Cross(d_, 0, 0, 9);
        ASSERT_TRUE(d_.EnsurePartGrid());
        d_.PartColumn(1)[0].SetSlot(qTopLeft, 9, false);
        d_.PartColumn(1)[0].SetSlot(qBottomRight, 11, true);
        d_.PartColumn(2)[0].SetSlot(psTentFall, 9, false);
        d_.PartColumn(3)[1].SetSlot(psTentFall, 9, false);
        d_.PartColumn(3)[1].SetSlot(psTentRise, 11, false);
        ASSERT_TRUE(d_.Knots.Set({2, 2, 12, 0}));   // corner (1, 1)
        ASSERT_TRUE(d_.Knots.Set({20, 20, 12, 0})); // corner (10, 10): the area's bottom right
        ASSERT_TRUE(d_.Beads.Set({5, 1, 9, 0}));    // centre of (2, 0)
        ASSERT_TRUE(d_.Beads.Set({7, 7, 14, 25}));  // centre of (3, 3)
        test::Cross(d_, 40, 40, 20);
        ASSERT_TRUE(d_.Knots.Set({23, 23, 20, 0})); // centre of (11, 11): outside
    }
    std::vector<TKeyEntry> Key(const TCellBox& area = {0, 0, 9, 9}) {
        return BuildKey(d_, palette_, ComputeUsedColours(d_), area, 14);
    }
    TDesign d_;
    TDesignPalette palette_;
};

TEST_F(KeyExtras, EachColourGetsItsCountsAndRowsForItsKnotsAndBeads) {
    const auto key = Key();
    const TKeyEntry* nine = Row(key, 9, TKeyKind::Thread);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->Full, 1);
    EXPECT_EQ(nine->Quarters, 1);
    EXPECT_EQ(nine->Petites, 0);
    EXPECT_EQ(nine->Tents, 2);
    const TKeyEntry* eleven = Row(key, 11, TKeyKind::Thread);
    ASSERT_NE(eleven, nullptr);
    EXPECT_EQ(eleven->Petites, 1);
    EXPECT_EQ(eleven->Tents, 1);
    EXPECT_EQ(eleven->Quarters, 0);
    // The bead of 9 has a row of its own, with the colour's symbol.
    const TKeyEntry* bead9 = Row(key, 9, TKeyKind::Bead);
    ASSERT_NE(bead9, nullptr);
    EXPECT_EQ(bead9->Points, 1);
    EXPECT_EQ(bead9->Full + bead9->Quarters + bead9->Tents, 0);
    EXPECT_EQ(bead9->Symbol, palette_.SymbolOf(9));
    EXPECT_EQ(Row(key, 9, TKeyKind::Knot), nullptr);
    // Colours used only for knots or beads still get their row and symbol,
    // and no row of stitches.
    const TKeyEntry* knots12 = Row(key, 12, TKeyKind::Knot);
    ASSERT_NE(knots12, nullptr);
    EXPECT_EQ(knots12->Points, 2); // the knot on the area's corner counts
    EXPECT_EQ(knots12->Symbol, palette_.SymbolOf(12));
    EXPECT_EQ(knots12->Thread, ThreadLabel(palette_, 12));
    EXPECT_EQ(Row(key, 12, TKeyKind::Thread), nullptr);
    ASSERT_NE(Row(key, 14, TKeyKind::Bead), nullptr);
    EXPECT_EQ(Row(key, 14, TKeyKind::Thread), nullptr);
    // 20's cross lies outside but UsedColours lists it; its knot outside
    // gets no row.
    ASSERT_NE(Row(key, 20, TKeyKind::Thread), nullptr);
    EXPECT_EQ(Row(key, 20, TKeyKind::Knot), nullptr);
    // The rows of a colour follow each other, its stitches first.
    ASSERT_LT(nine + 1, key.data() + key.size());
    EXPECT_EQ(nine + 1, bead9);
}

TEST_F(KeyExtras, OnlyThePrintedCellsAndTheirPointsCount) {
    const auto key = Key({2, 0, 9, 9});
    const TKeyEntry* nine = Row(key, 9, TKeyKind::Thread);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->Quarters, 0); // in column 1
    EXPECT_EQ(nine->Tents, 2);
    // The knot at corner (1, 1) is left of the area's first column (its left
    // edge is x = 2); the one at (10, 10) is on its right edge.
    ASSERT_NE(Row(key, 12, TKeyKind::Knot), nullptr);
    EXPECT_EQ(Row(key, 12, TKeyKind::Knot)->Points, 1);
    EXPECT_EQ(Row(key, 11, TKeyKind::Thread)->Petites, 0);
}

// Each stitch against a full cross, as the figures beside the code say.
TEST(KeyExtraAmounts, PartStitchesKnotsAndBeadsTakeTheirShareOfThread) {
    for (double count : {14.0, 18.0}) {
        const double cross = ThreadMetres(1, 0, 0, count);
        EXPECT_NEAR(PartStitchMetres(4, 0, 0, count), cross, 1e-12) << count;
        EXPECT_NEAR(PartStitchMetres(0, 2, 0, count), cross, 1e-12) << count;
        EXPECT_NEAR(PartStitchMetres(0, 0, 2, count), ThreadMetres(0, 2, 0, count), 1e-12);
        // A bead: a cross's path in one strand, half the thread of a cross.
        EXPECT_NEAR(BeadMetres(2, count), cross, 1e-12) << count;
    }
    // A knot: 2.5 cm in two strands, on any fabric, with the allowance.
    EXPECT_NEAR(KnotMetres(100), 100 * 0.025 * 2 * kThreadAllowance / 6, 1e-12);
}

TEST_F(KeyExtras, RowAmountsAddUpAndTheColoursSkeinsCoverAllItsRows) {
    // 1,400 crosses fit one skein; their 200 French knots do not.
    TDesign d;
    for (int32_t x = 0; x < 140; ++x)
        for (int32_t y = 0; y < 10; ++y)
            test::Cross(d, x, y, 9);
    for (int16_t x = 0; x < 20; ++x)
        for (int16_t y = 0; y < 10; ++y)
            ASSERT_TRUE(d.Knots.Set({int16_t(2 * x + 1), int16_t(2 * y + 1), 9, 0}));
    const auto key = BuildKey(d, palette_, ComputeUsedColours(d), {0, 0, 149, 99}, 14);
    const TKeyEntry* thread = Row(key, 9, TKeyKind::Thread);
    const TKeyEntry* knots = Row(key, 9, TKeyKind::Knot);
    ASSERT_NE(thread, nullptr);
    ASSERT_NE(knots, nullptr);
    EXPECT_NEAR(thread->Metres, ThreadMetres(1400, 0, 0, 14), 1e-9);
    EXPECT_NEAR(knots->Metres, KnotMetres(200), 1e-9);
    EXPECT_EQ(SkeinsFor(thread->Metres), 1);
    EXPECT_EQ(thread->Skeins, SkeinsFor(thread->Metres + knots->Metres));
    EXPECT_EQ(thread->Skeins, 2);
    EXPECT_EQ(knots->Skeins, 0); // counted on the colour's first row
    // A colour of knots alone carries its skeins on its knot row.
    const auto own = Key();
    EXPECT_EQ(Row(own, 12, TKeyKind::Knot)->Skeins, 1);
    // Part stitches are in their thread row's metres.
    const TKeyEntry* nine = Row(own, 9, TKeyKind::Thread);
    EXPECT_NEAR(nine->Metres, ThreadMetres(1, 0, 0, 14) + PartStitchMetres(1, 0, 2, 14), 1e-12);
    EXPECT_NEAR(Row(own, 9, TKeyKind::Bead)->Metres, BeadMetres(1, 14), 1e-12);
}

TEST_F(KeyExtras, ASheetsKeyHoldsTheKnotsAndBeadsOfItsOwnCells) {
    const auto key = Key();
    // Cells (3, 3)..(5, 5): the bead of 14 alone (the knot at (10, 10) is
    // beyond, the tents above).
    const auto entries = EntriesIn(key, KeyColoursIn(d_, {3, 3, 5, 5}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->Colour, 14);
    EXPECT_EQ(entries[0]->Kind, TKeyKind::Bead);
    // Cells (0, 0)..(1, 1): 9's stitches but not its bead in (2, 0), 11's
    // petite, and the knot on the grid point (1, 1).
    const auto first = EntriesIn(key, KeyColoursIn(d_, {0, 0, 1, 1}));
    std::vector<std::pair<int32_t, TKeyKind>> got;
    for (const TKeyEntry* e : first)
        got.emplace_back(e->Colour, e->Kind);
    EXPECT_NE(std::find(got.begin(), got.end(), std::pair{9, TKeyKind::Thread}), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), std::pair{9, TKeyKind::Bead}), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), std::pair{11, TKeyKind::Thread}), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), std::pair{12, TKeyKind::Knot}), got.end());
}

TEST_F(KeyExtras, TheDialogsCheckCountsTheKnotAndBeadRows) {
    // UsedColours: 0, 9, 11, 20; knot rows of 12 and 20, bead rows of 9, 14.
    EXPECT_EQ(KeyRowsOf(d_), 3 + 4);
    const TUsedColours used = ComputeUsedColours(d_);
    EXPECT_TRUE(used[11]); // a colour of part stitches only
    EXPECT_FALSE(used[12]);
}

// The master key: columns for the kinds the key holds, and the knot and
// bead rows with their marks.
TEST_F(KeyExtras, TheMasterKeyShowsTheirColumnsAndRows) {
    TPrintSettings settings;
    TChartLayout layout;
    layout.Left = 0, layout.Width = 540, layout.Height = 780;
    const auto key = Key();
    const TChartData chart{d_, palette_, settings, layout, key, 14};
    test::TRecordingCanvas canvas;
    DrawMasterKey(canvas, chart, 0, int32_t(key.size()), 0);
    for (const char* head : {"Full", "Half", "Quarter", "Petite", "Tent", "Knots", "Beads",
                             "Back cm", "Metres", "Skeins"})
        EXPECT_TRUE(canvas.HasText(head)) << head;
    EXPECT_TRUE(canvas.HasText("French knot"));
    EXPECT_TRUE(canvas.HasText("Bead"));
    EXPECT_TRUE(canvas.HasText("back stitch and beads in one"));
    // Every row's mark carries its colour's symbol: 12 and 14 too.
    for (int colour : {9, 11, 12, 14, 20}) {
        int glyphs = 0;
        for (const test::TDrawn* g : canvas.Of(test::TDrawn::Glyph))
            glyphs += g->Symbol == palette_.SymbolOf(colour);
        EXPECT_EQ(glyphs, colour == 20 ? 0 : colour == 9 ? 2 : 1) << colour;
    }

    // A key without them keeps its columns.
    TDesign plain;
    test::Cross(plain, 0, 0, 9);
    const auto plainKey = BuildKey(plain, palette_, ComputeUsedColours(plain), {0, 0, 9, 9}, 14);
    const TChartData plainChart{plain, palette_, settings, layout, plainKey, 14};
    test::TRecordingCanvas plainCanvas;
    DrawMasterKey(plainCanvas, plainChart, 0, 1, 0);
    for (const char* head : {"Quarter", "Petite", "Tent", "Knots", "Beads", "French knot"})
        EXPECT_FALSE(plainCanvas.HasText(head)) << head;
    EXPECT_TRUE(plainCanvas.HasText("crosses and half stitches in two strands"));
}

} // namespace
} // namespace lw
