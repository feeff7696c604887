#include "model/design.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/design_ops.h"
#include "model/memory.h"
#include "model/safe_file.h"
#include "palette/design_palette.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// A fresh folder for temporary grid files, removed afterwards.
class TTempFolder {
public:
    TTempFolder() {
        std::string pattern = (fs::temp_directory_path() / "lw-design-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TTempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

TDesignObject* AddObject(TDesign& d, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto object = std::make_unique<TDesignObject>();
    object->X = x;
    object->Y = y;
    object->W = w;
    object->H = h;
    return d.DesignObjects->Append(std::move(object));
}

TBackLine* AddLine(TDesign& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return d.BackLines->Append(std::make_unique<TBackLine>(x1, y1, x2, y2, 5));
}

void Cross(TDesign& d, int32_t x, int32_t y, uint8_t colour) {
    d.Stitch(x, y) = {colour, colour, 1, 0};
}

// Everything of a design that a failed operation must leave alone.
struct TSnapshot {
    explicit TSnapshot(const TDesign& d)
        : width(d.DesignWidth), height(d.DesignHeight), preset(d.Preset),
          stitchGrid(d.StitchGrid.get()), backGrid(d.BackGrid.get()),
          stitch(d.StitchGrid->Data(), d.StitchGrid->Data() + d.StitchGrid->ByteSize()),
          back(d.BackGrid->Data(), d.BackGrid->Data() + d.BackGrid->ByteSize()),
          modified(d.Modified), untitled(d.Untitled) {
        d.BackLines->ForEach([&](TCollectionItem* item) {
            auto* l = static_cast<TBackLine*>(item);
            lines.push_back({l->X1, l->Y1, l->X2, l->Y2, l->Colour});
        });
        objects = d.DesignObjects->Count();
    }
    void ExpectSame(const TDesign& d) const {
        EXPECT_EQ(d.DesignWidth, width);
        EXPECT_EQ(d.DesignHeight, height);
        EXPECT_EQ(d.Preset, preset);
        EXPECT_EQ(d.StitchGrid.get(), stitchGrid);
        EXPECT_EQ(d.BackGrid.get(), backGrid);
        ASSERT_EQ(d.StitchGrid->ByteSize(), stitch.size());
        EXPECT_EQ(std::memcmp(d.StitchGrid->Data(), stitch.data(), stitch.size()), 0);
        ASSERT_EQ(d.BackGrid->ByteSize(), back.size());
        EXPECT_EQ(std::memcmp(d.BackGrid->Data(), back.data(), back.size()), 0);
        EXPECT_EQ(d.Modified, modified);
        EXPECT_EQ(d.Untitled, untitled);
        EXPECT_EQ(TSnapshot(d).lines, lines);
        EXPECT_EQ(d.DesignObjects->Count(), objects);
    }
    int32_t width, height;
    int preset;
    const TCellArray* stitchGrid;
    const TCellArray* backGrid;
    std::vector<uint8_t> stitch, back;
    bool modified, untitled;
    std::vector<std::vector<int>> lines;
    int32_t objects = 0;
};

// A design with stitches, masks, a line and an object spread over it.
void Decorate(TDesign& d) {
    const int32_t w = d.DesignWidth, h = d.DesignHeight;
    Cross(d, 0, 0, 3);
    Cross(d, w - 1, h - 1, 4);
    d.Stitch(w / 2, h / 3) = {7, 0, 0, 0};
    d.Back(w / 3, h / 2) = bsTop | bsRise;
    d.Back(w - 1, 0) = bsLeft;
    AddLine(d, 1, 2, static_cast<int16_t>(w), static_cast<int16_t>(h));
    AddObject(d, 4, 4, 5, 5);
}

TEST(Design, StartsAtPresetZeroEmpty) {
    TDesign d;
    ASSERT_TRUE(d.IsValid());
    EXPECT_EQ(d.DesignWidth, 150);
    EXPECT_EQ(d.DesignHeight, 100);
    EXPECT_EQ(d.Preset, 0);
    EXPECT_EQ(d.StitchGrid->Count1(), 151);
    EXPECT_EQ(d.StitchGrid->Count2(), 101);
    EXPECT_EQ(d.StitchGrid->ElemSize(), 4);
    EXPECT_EQ(d.BackGrid->ElemSize(), 1);
    EXPECT_EQ(d.BackGrid->Count1(), 151);
    EXPECT_EQ(d.BackGrid->Count2(), 101);
    EXPECT_TRUE(d.StitchGrid->IsCompact());
    for (THugeCollection* c : {d.BackLines.get(), d.DesignObjects.get()}) {
        EXPECT_EQ(c->Count(), 0);
        EXPECT_EQ(c->Limit(), 0);
        EXPECT_EQ(c->Delta(), 10);
    }
    EXPECT_FALSE(d.Modified);
    EXPECT_TRUE(d.Untitled);
    EXPECT_STREQ(d.DesignTitle, "");
    // Column x is one run of DesignHeight + 1 cells.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(d.StitchColumn(1)), d.StitchGrid->Data() + 4 * 101);
    EXPECT_EQ(&d.Stitch(3, 7), d.StitchColumn(3) + 7);
    EXPECT_EQ(&d.Back(3, 7), d.BackColumn(3) + 7);
}

TEST(Design, ConstructionWithoutMemoryIsInvalidNotACrash) {
    const int64_t live = LiveBlockCount();
    {
        TAllocationFailureScope scope(0, -1);
        TDesign d;
        EXPECT_FALSE(d.IsValid());
    }
    EXPECT_EQ(LiveBlockCount(), live);
}

TEST(Design, PresetOfSize) {
    for (size_t i = 0; i < SizePresets.size(); ++i)
        EXPECT_EQ(PresetOfSize(SizePresets[i].Width, SizePresets[i].Height), int(i));
    EXPECT_EQ(PresetOfSize(150, 150), -1);
    EXPECT_EQ(PresetOfSize(0, 0), -1);
}

struct TUsedCase {
    const char* name;
    int preset;
    std::function<void(TDesign&)> draw;
    TUsedArea expected;
};

class UsedArea : public ::testing::TestWithParam<TUsedCase> {};

TEST_P(UsedArea, Box) {
    const TUsedCase& c = GetParam();
    TDesign d;
    ASSERT_TRUE(SetDesignSize(d, c.preset));
    c.draw(d);
    const TUsedArea a = GetUsedArea(d);
    EXPECT_EQ(a.MinX, c.expected.MinX);
    EXPECT_EQ(a.MinY, c.expected.MinY);
    EXPECT_EQ(a.MaxX, c.expected.MaxX);
    EXPECT_EQ(a.MaxY, c.expected.MaxY);
    EXPECT_EQ(d.UsedMinX, a.MinX);
    EXPECT_EQ(d.UsedMinY, a.MinY);
    EXPECT_EQ(d.UsedMaxX, a.MaxX);
    EXPECT_EQ(d.UsedMaxY, a.MaxY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsedArea,
    ::testing::Values(
        TUsedCase{"empty", 0, [](TDesign&) {}, {150, 100, 0, 0}},
        TUsedCase{"empty_1200x800", 6, [](TDesign&) {}, {1200, 800, 0, 0}},
        TUsedCase{"one_cross", 0, [](TDesign& d) { Cross(d, 10, 20, 1); }, {10, 20, 10, 20}},
        TUsedCase{"mask_alone", 0, [](TDesign& d) { d.Back(10, 20) = bsFall; }, {10, 20, 10, 20}},
        TUsedCase{"diagonal_alone_adds_nothing",
                  0,
                  [](TDesign& d) { d.Stitch(10, 20).Diagonal = 1; },
                  {150, 100, 0, 0}},
        TUsedCase{
            "lower_half_only", 0, [](TDesign& d) { d.Stitch(3, 4).LowerColour = 9; }, {3, 4, 3, 4}},
        TUsedCase{
            "upper_half_only", 0, [](TDesign& d) { d.Stitch(3, 4).UpperColour = 9; }, {3, 4, 3, 4}},
        TUsedCase{"origin", 0, [](TDesign& d) { Cross(d, 0, 0, 1); }, {0, 0, 0, 0}},
        TUsedCase{"last_cell", 0, [](TDesign& d) { Cross(d, 149, 99, 1); }, {149, 99, 149, 99}},
        TUsedCase{"extra_column_and_row_ignored",
                  0,
                  [](TDesign& d) {
                      Cross(d, 150, 5, 1);
                      Cross(d, 5, 100, 1);
                      d.Back(150, 100) = bsTop;
                  },
                  {150, 100, 0, 0}},
        TUsedCase{"object", 0, [](TDesign& d) { AddObject(d, 5, 5, 10, 3); }, {5, 5, 15, 8}},
        TUsedCase{"tent_alone",
                  0,
                  [](TDesign& d) {
                      ASSERT_TRUE(d.EnsurePartGrid());
                      d.PartColumn(7)[8].TentRise = 2;
                  },
                  {7, 8, 7, 8}},
        TUsedCase{"knot_on_a_corner_and_bead_in_a_centre",
                  0,
                  [](TDesign& d) {
                      ASSERT_TRUE(d.Knots.Set({300, 200, 1, 0})); // the last grid point
                      ASSERT_TRUE(d.Beads.Set({21, 41, 1, 0}));   // centre of cell (10, 20)
                  },
                  {10, 20, 150, 100}},
        TUsedCase{"object_to_right_edge",
                  0,
                  [](TDesign& d) { AddObject(d, 140, 0, 10, 1); },
                  {140, 0, 150, 1}},
        TUsedCase{"back_line_corner_to_corner",
                  0,
                  [](TDesign& d) { AddLine(d, 0, 0, 150, 100); },
                  {0, 0, 150, 100}},
        TUsedCase{"back_line_reversed_ends",
                  0,
                  [](TDesign& d) { AddLine(d, 40, 9, 12, 30); },
                  {12, 9, 40, 30}},
        TUsedCase{"cells_objects_and_lines_mix",
                  0,
                  [](TDesign& d) {
                      Cross(d, 20, 30, 2);
                      AddObject(d, 25, 35, 4, 4);
                      AddLine(d, 21, 31, 22, 50);
                  },
                  {20, 30, 29, 50}},
        // Columns whose used cells lie below, above and inside the box so far.
        TUsedCase{"staggered_columns",
                  0,
                  [](TDesign& d) {
                      Cross(d, 2, 50, 1);
                      Cross(d, 3, 10, 1);
                      d.Back(4, 90) = bsLeft;
                      Cross(d, 5, 50, 1);
                      Cross(d, 6, 11, 1);
                  },
                  {2, 10, 6, 90}},
        TUsedCase{"inside_column_moves_max_x",
                  0,
                  [](TDesign& d) {
                      Cross(d, 1, 0, 1);
                      Cross(d, 1, 99, 1);
                      Cross(d, 148, 37, 1);
                  },
                  {1, 0, 148, 99}},
        TUsedCase{"column_with_stitch_and_mask_apart",
                  2,
                  [](TDesign& d) {
                      d.Back(7, 3) = bsTop;
                      d.Stitch(7, 195).LowerColour = 4;
                  },
                  {7, 3, 7, 195}},
        TUsedCase{"corners_of_800x1200",
                  7,
                  [](TDesign& d) {
                      Cross(d, 0, 1199, 1);
                      d.Back(799, 0) = bsRise;
                  },
                  {0, 0, 799, 1199}}),
    [](const auto& info) { return std::string(info.param.name); });

// The used area as the rule states it, cell by cell, row by row.
TUsedArea ReferenceUsedArea(const TDesign& d) {
    TUsedArea a{d.DesignWidth, d.DesignHeight, 0, 0};
    auto widen = [&](int32_t x, int32_t y) {
        a.MinX = std::min(a.MinX, x);
        a.MinY = std::min(a.MinY, y);
        a.MaxX = std::max(a.MaxX, x);
        a.MaxY = std::max(a.MaxY, y);
    };
    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            if (!d.Stitch(x, y).IsEmpty()) widen(x, y);
            if (d.Back(x, y) != 0) widen(x, y);
        }
    return a;
}

TEST(UsedArea, MatchesTheCellRuleOnRandomDesigns) {
    std::mt19937 random(1234);
    for (int round = 0; round < 60; ++round) {
        TDesign d;
        const int preset = round % 8;
        ASSERT_TRUE(SetDesignSize(d, preset));
        const int32_t w = d.DesignWidth, h = d.DesignHeight;
        const int marks = 1 + round % 7;
        for (int i = 0; i < marks; ++i) {
            const int32_t x = int32_t(random() % w), y = int32_t(random() % h);
            switch (random() % 4) {
            case 0:
                d.Stitch(x, y).UpperColour = 1;
                break;
            case 1:
                d.Stitch(x, y).LowerColour = 2;
                break;
            case 2:
                d.Back(x, y) = bsFall;
                break;
            default:
                d.Stitch(x, y).Diagonal = 1;
                break; // never counts
            }
        }
        const TUsedArea expected = ReferenceUsedArea(d);
        const TUsedArea got = ComputeUsedArea(d);
        EXPECT_EQ(got.MinX, expected.MinX) << "round " << round;
        EXPECT_EQ(got.MinY, expected.MinY) << "round " << round;
        EXPECT_EQ(got.MaxX, expected.MaxX) << "round " << round;
        EXPECT_EQ(got.MaxY, expected.MaxY) << "round " << round;
    }
}

TEST(ClearDesign, ClearsContentKeepsSizeAndTitle) {
    TDesign d;
    ASSERT_TRUE(SetDesignSize(d, 4));
    Decorate(d);
    std::strcpy(d.DesignTitle, "Rose");
    d.Modified = true;
    d.Untitled = false;
    ClearDesign(d);
    EXPECT_EQ(d.DesignWidth, 600);
    EXPECT_EQ(d.DesignHeight, 400);
    EXPECT_EQ(d.Preset, 4);
    EXPECT_STREQ(d.DesignTitle, "Rose");
    EXPECT_FALSE(d.Modified);
    EXPECT_TRUE(d.Untitled);
    EXPECT_EQ(d.BackLines->Count(), 0);
    EXPECT_EQ(d.DesignObjects->Count(), 0);
    size_t nonZero = 0;
    for (size_t i = 0; i < d.StitchGrid->ByteSize(); ++i)
        nonZero += d.StitchGrid->Data()[i] != 0;
    for (size_t i = 0; i < d.BackGrid->ByteSize(); ++i)
        nonZero += d.BackGrid->Data()[i] != 0;
    EXPECT_EQ(nonZero, 0u) << "colours, Diagonal and masks all cleared";
    EXPECT_TRUE(GetUsedArea(d).Empty());
}

TEST(SetDesignSize, ReplacesGridsOrLeavesDesignAlone) {
    TDesign d;
    Decorate(d);
    const TSnapshot before(d);
    std::string error;
    EXPECT_FALSE(SetDesignSize(d, 8, &error));
    EXPECT_FALSE(error.empty());
    before.ExpectSame(d);
    for (int64_t successes : {0, 1}) {
        TAllocationFailureScope scope(successes, -1);
        error.clear();
        EXPECT_FALSE(SetDesignSize(d, 6, &error));
        EXPECT_NE(error.find("1200 x 800"), std::string::npos) << error;
    }
    before.ExpectSame(d);
    ASSERT_TRUE(SetDesignSize(d, 6));
    EXPECT_EQ(d.DesignWidth, 1200);
    EXPECT_EQ(d.DesignHeight, 800);
    EXPECT_EQ(d.Preset, 6);
    EXPECT_TRUE(d.Stitch(0, 0).IsEmpty()) << "content is not kept";
}

// ---- Resize ------------------------------------------------------------------

class ResizeTest : public ::testing::Test {
protected:
    bool Resize(TDesign& d, int preset, std::string* error = nullptr) {
        return ResizeDesign(d, preset, error);
    }
    // Resizing copies in memory: no temporary file, here or in the private folder.
    bool TempFileLeft() const {
        return fs::exists(kTempGridFileName) || fs::exists(TempGridPath());
    }
};

TEST_F(ResizeTest, ShrinkKeepsTopLeftAndGrowBackGivesEmptyCells) {
    TDesign d;
    ASSERT_TRUE(SetDesignSize(d, 2)); // 300 x 200
    struct TCell {
        int32_t x, y;
        bool kept;
    };
    const TCell cells[] = {{0, 0, true},      {149, 99, true}, {149, 0, true},   {0, 99, true},
                           {150, 0, false},   {0, 100, false}, {150, 99, false}, {149, 100, false},
                           {299, 199, false}, {200, 50, false}};
    uint8_t colour = 1;
    for (const TCell& c : cells) {
        d.Stitch(c.x, c.y) = {colour, uint8_t(colour + 1), uint8_t(colour % 2), 0};
        d.Back(c.x, c.y) = uint8_t(colour % 15 + 1);
        ++colour;
    }
    std::string error;
    ASSERT_TRUE(Resize(d, 0, &error)) << error;
    EXPECT_EQ(d.DesignWidth, 150);
    EXPECT_EQ(d.DesignHeight, 100);
    EXPECT_EQ(d.Preset, 0);
    EXPECT_EQ(d.StitchGrid->Count1(), 151);
    EXPECT_EQ(d.StitchGrid->Count2(), 101);
    EXPECT_FALSE(TempFileLeft());
    colour = 1;
    for (const TCell& c : cells) {
        if (c.kept) {
            const TStitchCell& s = d.Stitch(c.x, c.y);
            EXPECT_EQ(s.UpperColour, colour) << c.x << "," << c.y;
            EXPECT_EQ(s.LowerColour, colour + 1) << c.x << "," << c.y;
            EXPECT_EQ(s.Diagonal, colour % 2) << c.x << "," << c.y;
            EXPECT_EQ(d.Back(c.x, c.y), colour % 15 + 1) << c.x << "," << c.y;
        }
        ++colour;
    }
    // Nothing reached the extra column and row.
    for (int32_t y = 0; y <= 100; ++y)
        EXPECT_TRUE(d.Stitch(150, y).IsEmpty());
    for (int32_t x = 0; x <= 150; ++x)
        EXPECT_EQ(d.Back(x, 100), 0);

    ASSERT_TRUE(Resize(d, 2, &error)) << error;
    size_t outside = 0;
    for (int32_t x = 0; x <= 300; ++x)
        for (int32_t y = 0; y <= 200; ++y)
            if (x >= 150 || y >= 100) outside += !d.Stitch(x, y).IsEmpty() || d.Back(x, y) != 0;
    EXPECT_EQ(outside, 0u);
    EXPECT_EQ(d.Stitch(149, 99).UpperColour, 2);
}

TEST_F(ResizeTest, SameSizeKeepsEverything) {
    for (int preset = 0; preset < 8; ++preset) {
        TDesign d;
        ASSERT_TRUE(SetDesignSize(d, preset));
        Decorate(d);
        d.Modified = preset % 2 == 0;
        const TSnapshot before(d);
        std::string error;
        ASSERT_TRUE(Resize(d, preset, &error)) << error;
        EXPECT_NE(d.StitchGrid.get(), before.stitchGrid) << "the grids are new";
        EXPECT_EQ(d.DesignWidth, before.width);
        EXPECT_EQ(std::memcmp(d.StitchGrid->Data(), before.stitch.data(), before.stitch.size()), 0)
            << "preset " << preset;
        EXPECT_EQ(std::memcmp(d.BackGrid->Data(), before.back.data(), before.back.size()), 0)
            << "preset " << preset;
        EXPECT_EQ(TSnapshot(d).lines, before.lines);
        EXPECT_EQ(d.Modified, before.modified) << "resizing does not change Modified";
    }
}

TEST_F(ResizeTest, KeepsThePartStitchesAndPointsThatFit) {
    TDesign d;
    ASSERT_TRUE(SetDesignSize(d, 2)); // 300 x 200
    ASSERT_TRUE(d.EnsurePartGrid());
    d.PartColumn(149)[99].SetSlot(qBottomRight, 4, true);
    d.PartColumn(150)[10].SetSlot(psTentFall, 5, false);
    ASSERT_TRUE(d.Knots.Set({300, 200, 6, 0}));  // on the new bottom-right corner: stays
    ASSERT_TRUE(d.Knots.Set({301, 200, 6, 0}));  // beyond it
    ASSERT_TRUE(d.Beads.Set({299, 199, 7, 25})); // centre of the last kept cell
    ASSERT_TRUE(d.Beads.Set({10, 201, 7, 0}));   // centre of a row that goes

    ASSERT_TRUE(Resize(d, 0)); // 150 x 100
    ASSERT_NE(d.PartGrid, nullptr);
    EXPECT_TRUE(d.Part(149, 99).IsPetite(qBottomRight));
    EXPECT_TRUE(d.Part(150, 10).IsEmpty()) << "the extra column stays empty";
    EXPECT_EQ(d.Knots.Count(), 1);
    EXPECT_NE(d.Knots.Find(300, 200), nullptr);
    EXPECT_EQ(d.Beads.Count(), 1);
    EXPECT_EQ(d.Beads.Find(299, 199)->Size, 25);
    const TExtraCounts counts = CountExtraStitches(d);
    EXPECT_EQ(counts, (TExtraCounts{0, 1, 0, 1, 1}));

    ASSERT_TRUE(Resize(d, 2));
    EXPECT_TRUE(d.Part(150, 10).IsEmpty()) << "what went does not come back";
    EXPECT_TRUE(d.Part(149, 99).IsPetite(qBottomRight));
}

TEST(ExtraCounts, PerColourByKind) {
    TDesign d;
    ASSERT_TRUE(d.EnsurePartGrid());
    TPartCell& cell = d.PartColumn(2)[3];
    cell.SetSlot(qTopLeft, 9, false);
    cell.SetSlot(qTopRight, 9, true);
    cell.SetSlot(qBottomLeft, 9, true);
    cell.SetSlot(psTentFall, 9, false);
    cell.SetSlot(psTentRise, 4, false);
    ASSERT_TRUE(d.Knots.Set({1, 2, 9, 0}));
    ASSERT_TRUE(d.Beads.Set({2, 2, 4, 0}));
    const std::vector<TExtraCounts> counts = ExtraStitchesPerColour(d);
    ASSERT_EQ(counts.size(), size_t{kPaletteEntries});
    EXPECT_EQ(counts[9], (TExtraCounts{1, 2, 1, 1, 0}));
    EXPECT_EQ(counts[4], (TExtraCounts{0, 0, 1, 0, 1}));
    EXPECT_EQ(counts[0], TExtraCounts{}) << "the fabric counts nothing";
    EXPECT_EQ(CountExtraStitches(d).Total(), 7);
    ClearDesign(d);
    EXPECT_EQ(d.PartGrid, nullptr);
    EXPECT_FALSE(d.HasExtraStitches());
}

TEST_F(ResizeTest, ClampsBackLinesAndLeavesObjects) {
    TDesign d;
    ASSERT_TRUE(SetDesignSize(d, 2));
    struct TLineCase {
        int16_t x1, y1, x2, y2;
        std::vector<int> expected;
    };
    const TLineCase lines[] = {
        {0, 0, 300, 200, {0, 0, 150, 100}},
        {299, 5, 100, 200, {150, 5, 100, 100}},
        {150, 100, 150, 100, {150, 100, 150, 100}},
        {151, 101, 10, 10, {150, 100, 10, 10}},
        {3, 4, 5, 6, {3, 4, 5, 6}},
    };
    for (const TLineCase& l : lines)
        AddLine(d, l.x1, l.y1, l.x2, l.y2);
    TDesignObject* object = AddObject(d, 250, 150, 40, 30);
    d.Modified = true;
    ASSERT_TRUE(Resize(d, 0));
    for (size_t i = 0; i < std::size(lines); ++i) {
        const TBackLine& got = d.BackLineAt(int32_t(i));
        EXPECT_EQ((std::vector<int>{got.X1, got.Y1, got.X2, got.Y2}), lines[i].expected)
            << "line " << i;
        EXPECT_EQ(got.Colour, 5);
    }
    EXPECT_EQ(&d.ObjectAt(0), object);
    EXPECT_EQ(object->X, 250);
    EXPECT_EQ(object->Y, 150);
    EXPECT_EQ(object->W, 40);
    EXPECT_TRUE(d.Modified);
}

TEST_F(ResizeTest, UnknownPresetIsRefused) {
    TDesign d;
    Decorate(d);
    const TSnapshot before(d);
    for (int preset : {-1, 8}) {
        std::string error;
        EXPECT_FALSE(Resize(d, preset, &error));
        EXPECT_FALSE(error.empty());
    }
    before.ExpectSame(d);
    EXPECT_FALSE(TempFileLeft());
}

// The current folder plays no part: a resize started in a folder nobody may
// write, holding a planted "~~lindwell.tmp" link, works and leaves the link's
// target alone.
TEST(ResizeInMemory, NeedsNoCurrentFolderAndTouchesNoFileThere) {
    TTempFolder scratch;
    const fs::path here = fs::path(scratch.Path()) / "here";
    fs::create_directories(here);
    const fs::path victim = fs::path(scratch.Path()) / "victim";
    { std::ofstream(victim) << "precious"; }
    fs::create_symlink(victim, here / kTempGridFileName);
    fs::permissions(here, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path before = fs::current_path();
    fs::current_path(here);
    TDesign d;
    ASSERT_TRUE(SetDesignSize(d, 2));
    Decorate(d);
    std::string error;
    const bool resized = ResizeDesign(d, 4, &error);
    fs::current_path(before);
    fs::permissions(here, fs::perms::owner_all);
    ASSERT_TRUE(resized) << error;
    EXPECT_EQ(d.DesignWidth, 600);
    EXPECT_EQ(d.Stitch(0, 0).UpperColour, 3);
    EXPECT_EQ(d.Stitch(299, 199).UpperColour, 4);
    std::ifstream in(victim);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "precious");
    EXPECT_TRUE(fs::is_symlink(here / kTempGridFileName));
}

// The reason reads as the end of the window's one sentence.
TEST(ResizeInMemory, FailureReasonHasNoPrefixOfItsOwn) {
    TDesign d;
    std::string error;
    {
        TAllocationFailureScope scope(0, -1);
        ASSERT_FALSE(ResizeDesign(d, 6, &error));
    }
    EXPECT_EQ(error, "there is not enough memory for a design of 1200 x 800 stitches.");
    EXPECT_FALSE(ResizeDesign(d, 9, &error));
    EXPECT_EQ(error, "there is no design size number 9.");
}

TEST_F(ResizeTest, EveryAllocationFailureLeavesDesignIntact) {
    // Let the n-th allocation and all after it fail, for every n until the
    // resize gets all it needs: each failing run must leave the design as it
    // was, leak nothing and leave no file behind.
    int failedRuns = 0;
    for (int64_t n = 0; n < 50; ++n) {
        TDesign d;
        ASSERT_TRUE(SetDesignSize(d, 2));
        Decorate(d);
        const TSnapshot before(d);
        const int64_t live = LiveBlockCount();
        std::string error;
        bool ok;
        {
            TAllocationFailureScope scope(n, -1);
            ok = Resize(d, 6, &error);
        }
        EXPECT_FALSE(TempFileLeft()) << "after " << n;
        if (ok) {
            EXPECT_EQ(d.DesignWidth, 1200);
            EXPECT_EQ(d.Stitch(0, 0).UpperColour, 3);
            EXPECT_EQ(d.Stitch(299, 199).UpperColour, 4);
            EXPECT_EQ(d.Back(100, 100), bsTop | bsRise);
            break;
        }
        ++failedRuns;
        EXPECT_FALSE(error.empty());
        before.ExpectSame(d);
        EXPECT_EQ(LiveBlockCount(), live) << "after " << n;
    }
    EXPECT_GE(failedRuns, 2) << "both grids need memory";
}

// ---- Temporary grid file -----------------------------------------------------

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(TempGrid, LayoutIsRowByRowLittleEndian) {
    TTempFolder folder;
    const std::string path = TempGridPath(folder.Path());
    TDesign d;
    d.Stitch(1, 0) = {10, 11, 1, 0};
    d.Back(1, 0) = bsLeft;
    d.Stitch(0, 1) = {20, 21, 0, 0};
    d.Back(149, 99) = bsTop | bsFall;
    Cross(d, 150, 0, 9); // extra column: never stored
    ASSERT_TRUE(SaveTempGrid(d, path));
    const std::vector<uint8_t> bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 8u + 150 * 100 * 4);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)),
              (std::vector<uint8_t>{150, 0, 0, 0, 100, 0, 0, 0}));
    auto record = [&](int x, int y) {
        const size_t at = 8 + 4 * (size_t(y) * 150 + x);
        return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 4);
    };
    EXPECT_EQ(record(0, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(record(1, 0), (std::vector<uint8_t>{10, 11, 1, bsLeft}));
    EXPECT_EQ(record(0, 1), (std::vector<uint8_t>{20, 21, 0, 0}));
    EXPECT_EQ(record(149, 99), (std::vector<uint8_t>{0, 0, 0, bsTop | bsFall}));
}

TEST(TempGrid, DefaultPlaceIsThePrivateFolderNotTheCurrentOne) {
    const std::string path = TempGridPath();
    ASSERT_FALSE(path.empty());
    const std::string folder = PrivateTempFolder();
    EXPECT_EQ(fs::path(path).parent_path().string(), folder);
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "nobody else may enter it";
    TDesign d;
    Cross(d, 7, 8, 9);
    std::string error;
    ASSERT_TRUE(SaveTempGrid(d, &error)) << error;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Cross(d, 7, 8, 1);
    ASSERT_TRUE(LoadTempGrid(d, &error)) << error;
    EXPECT_EQ(d.Stitch(7, 8).UpperColour, 9);
    EXPECT_FALSE(fs::exists(path));
}

// A link planted at the name is removed, never written through.
TEST(TempGrid, SaveNeverWritesThroughALink) {
    TTempFolder folder;
    const std::string path = TempGridPath(folder.Path());
    const fs::path victim = fs::path(folder.Path()) / "victim";
    { std::ofstream(victim) << "precious"; }
    fs::create_symlink(victim, path);
    TDesign d;
    ASSERT_TRUE(SaveTempGrid(d, path));
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(fs::file_size(path), 8u + 150 * 100 * 4);
    EXPECT_EQ(fs::file_size(victim), 8u);
}

TEST(TempGrid, LoadStoresRecordsInsideAndDeletesTheFile) {
    TTempFolder folder;
    const std::string path = TempGridPath(folder.Path());
    // A 300 x 200 file read into a 150 x 100 design.
    TDesign big;
    ASSERT_TRUE(SetDesignSize(big, 2));
    Cross(big, 149, 99, 6);
    Cross(big, 150, 10, 7);
    ASSERT_TRUE(SaveTempGrid(big, path));
    TDesign small;
    Cross(small, 5, 5, 8);
    std::string error;
    ASSERT_TRUE(LoadTempGrid(small, path, &error)) << error;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(small.Stitch(149, 99).UpperColour, 6);
    EXPECT_TRUE(small.Stitch(150, 10).IsEmpty());
    EXPECT_TRUE(small.Stitch(5, 5).IsEmpty()) << "covered by the file's empty record";
}

TEST(TempGrid, LoadKeepsCellsTheFileDoesNotCover) {
    TTempFolder folder;
    const std::string path = TempGridPath(folder.Path());
    TDesign small;
    Cross(small, 1, 1, 2);
    ASSERT_TRUE(SaveTempGrid(small, path));
    TDesign big;
    ASSERT_TRUE(SetDesignSize(big, 2));
    Cross(big, 200, 150, 3);
    ASSERT_TRUE(LoadTempGrid(big, path));
    EXPECT_EQ(big.Stitch(1, 1).UpperColour, 2);
    EXPECT_EQ(big.Stitch(200, 150).UpperColour, 3);
}

TEST(TempGrid, BadFilesAreRefusedAndLeaveGridsAlone) {
    TTempFolder folder;
    const std::string path = TempGridPath(folder.Path());
    TDesign source;
    Cross(source, 3, 3, 9);
    ASSERT_TRUE(SaveTempGrid(source, path));
    const std::vector<uint8_t> good = ReadAll(path);
    fs::remove(path);

    struct TCase {
        const char* name;
        std::function<std::vector<uint8_t>()> bytes; // empty function: no file
    };
    const TCase cases[] = {
        {"missing", nullptr},
        {"empty", [] { return std::vector<uint8_t>{}; }},
        {"header cut",
         [] {
             return std::vector<uint8_t>{150, 0, 0};
         }},
        {"cells cut", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 1); }},
        {"trailing bytes",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }},
        {"negative width",
         [&] {
             auto b = good;
             b[3] = 0xFF;
             return b;
         }},
        {"huge height",
         [&] {
             auto b = good;
             b[6] = 0x7F;
             return b;
         }},
    };
    for (const TCase& c : cases) {
        if (c.bytes) WriteAll(path, c.bytes());
        TDesign d;
        Cross(d, 3, 3, 1);
        Cross(d, 100, 50, 2);
        const TSnapshot before(d);
        std::string error;
        EXPECT_FALSE(LoadTempGrid(d, path, &error)) << c.name;
        EXPECT_NE(error.find(kTempGridFileName), std::string::npos) << c.name << ": " << error;
        before.ExpectSame(d);
        if (c.bytes) {
            EXPECT_TRUE(fs::exists(path)) << c.name << ": a refused file is kept";
        }
    }
    {
        WriteAll(path, good);
        TDesign d;
        const TSnapshot before(d);
        TAllocationFailureScope scope(0, 1);
        EXPECT_FALSE(LoadTempGrid(d, path));
        before.ExpectSame(d);
    }
}

} // namespace
} // namespace lw
