// The import's pattern: background left as fabric, crop, light dithering,
// the figures, and the pattern's way into a design.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "images/background_fabric.h"
#include "images/import_pattern.h"
#include "images/letter_grid.h"
#include "images/light_dither.h"
#include "images/picture_import.h"
#include "model/design_ops.h"
#include "palette/symbols_by_use.h"

namespace lw {
namespace {

// a white, b near white (within the background tolerance), c black, d red.
const std::vector<TRgb> kColours = {{255, 255, 255}, {250, 250, 250}, {0, 0, 0}, {200, 0, 0}};

TIndexedPicture Grid(const std::vector<std::string>& rows) {
    return test::LetterGrid(rows, kColours);
}

// '.' for fabric, '#' for a stitched cell.
std::vector<std::string> Marks(const std::vector<uint8_t>& fabric, int32_t w) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < fabric.size(); i += size_t(w)) {
        std::string row;
        for (int32_t x = 0; x < w; ++x)
            row += fabric[i + size_t(x)] ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

TEST(BackgroundFabric, FloodsFromTheBorderAndLeavesAHoleInsideStitched) {
    // A black ring with white inside it; near white joins the background.
    const TIndexedPicture p = Grid({"aaaaaaa", "abcccaa", "aacacaa", "aacccab", "aaaaaab"});
    EXPECT_EQ(Marks(BackgroundFabric(p, {255, 255, 255}), p.Width),
              (std::vector<std::string>{".......", "..###..", "..###..", "..###..", "......."}));
}

TEST(BackgroundFabric, DoesNotLeakThroughADiagonalGap) {
    const TIndexedPicture p = Grid({"aaaaa", "aacaa", "acaca", "aacaa", "aaaaa"});
    EXPECT_EQ(Marks(BackgroundFabric(p, {255, 255, 255}), p.Width),
              (std::vector<std::string>{".....", "..#..", ".###.", "..#..", "....."}));
}

TEST(BackgroundFabric, AColourNotOnTheBorderLeavesEverythingStitched) {
    const TIndexedPicture p = Grid({"aaaa", "adda", "aaaa"});
    EXPECT_EQ(Marks(BackgroundFabric(p, {200, 0, 0}), p.Width),
              (std::vector<std::string>{"####", "####", "####"}));
}

TEST(BackgroundFabric, BorderColourIsTheMostCommonOnTheBorder) {
    const auto colour = BorderColour(Grid({"dddd", "dacd", "ddca"}));
    ASSERT_TRUE(colour);
    EXPECT_EQ(*colour, kColours[3]);
}

TEST(CropPicture, TakesTheRectangleClippedToThePicture) {
    TRgbPicture picture{4, 3, {}};
    for (uint32_t i = 0; i < 12; ++i)
        picture.Pixels.push_back(i);
    const TRgbPicture part = CropPicture(picture, {2, 1, 5, 5});
    EXPECT_EQ(part.Width, 2);
    EXPECT_EQ(part.Height, 2);
    EXPECT_EQ(part.Pixels, (std::vector<uint32_t>{6, 7, 10, 11}));
    EXPECT_EQ(ClipCrop({9, 9, 2, 2}, 4, 3), (TCropRect{0, 0, 4, 3})); // nothing left: all
}

TEST(LightDither, MixesTwoThreadsAcrossAGradient) {
    // A grey ramp over a black and white table: undithered it is two hard
    // halves, dithered the middle mixes both.
    TRgbPicture ramp{40, 6, {}};
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const uint32_t v = uint32_t(x * 255 / 39);
            ramp.Pixels.push_back(v << 16 | v << 8 | v);
        }
    TIndexedPicture p;
    p.Width = 40;
    p.Height = 6;
    p.Table = {{0, 0, 0}, {255, 255, 255}};
    p.Pixels.assign(240, 0);
    DitherLightly(p, ramp);
    int changes = 0;
    for (int32_t x = 1; x < 40; ++x)
        changes += p.Pixels[size_t(2 * 40 + x)] != p.Pixels[size_t(2 * 40 + x - 1)];
    EXPECT_GT(changes, 3) << "the middle row is one step, not a mix";
    EXPECT_EQ(p.Pixels[2 * 40], 0); // the ends keep their own thread
    EXPECT_EQ(p.Pixels[2 * 40 + 39], 1);
}

TImportPattern PatternOf(const std::vector<std::string>& rows, std::vector<uint8_t> fabric) {
    TImportPattern pattern;
    pattern.Cells = Grid(rows);
    pattern.Fabric = fabric.empty() ? std::vector<uint8_t>(pattern.Cells.Pixels.size(), 0) : fabric;
    return pattern;
}

TEST(PatternFigures, CountsStitchesIsolatedCellsRareThreadsAndSize) {
    // 28 cells, 4 of them fabric: 24 stitches; the lone red cell is isolated
    // (its fabric neighbour does not count as its colour).
    const TImportPattern pattern =
        PatternOf({"ccccccc", "ccccccd", "ccccbbc", "ccccbba"}, {0, 0, 0, 0, 0, 0, 0, //
                                                                 0, 0, 0, 0, 0, 0, 0, //
                                                                 0, 0, 0, 0, 1, 1, 0, //
                                                                 0, 0, 0, 0, 1, 1, 0});
    const TImportFigures f = PatternFigures(pattern, 14);
    EXPECT_EQ(f.Stitches, 24);
    EXPECT_EQ(f.Colours, 3);                          // black, red, white
    EXPECT_EQ(f.RareThreads, 2);                      // red and white, one stitch each
    EXPECT_DOUBLE_EQ(f.IsolatedPer1000, 2000.0 / 24); // red and the white corner
    EXPECT_DOUBLE_EQ(f.WidthInches, 7.0 / 14);
    EXPECT_DOUBLE_EQ(f.HeightCm, 4.0 / 14 * 2.54);
}

TEST(MakeImportPattern, OptionsCropCleanAndLeaveTheBackground) {
    // White picture with a black square and a few scattered red pixels.
    TRgbPicture picture{60, 40, std::vector<uint32_t>(2400, 0xFFFFFFu)};
    for (int32_t y = 10; y < 30; ++y)
        for (int32_t x = 20; x < 40; ++x)
            picture.Pixels[size_t(y * 60 + x)] = 0x000000u;
    for (const int32_t i : {5 * 60 + 5, 33 * 60 + 50, 12 * 60 + 10})
        picture.Pixels[size_t(i)] = 0xC00000u;

    TImportOptions off;
    off.Cleanup = TCleanup::Off;
    const TImportFigures raw = PatternFigures(MakeImportPattern(picture, 150, 100, 40, off), 14);
    EXPECT_EQ(raw.Colours, 3);
    EXPECT_EQ(raw.Stitches, 2400);

    TImportOptions options;
    options.Background = TBackground::Auto;
    const TImportPattern clean = MakeImportPattern(picture, 150, 100, 40, options);
    const TImportFigures f = PatternFigures(clean, 14);
    EXPECT_EQ(f.Colours, 1);
    EXPECT_EQ(f.Stitches, 400); // only the black square
    EXPECT_EQ(f.IsolatedPer1000, 0);

    options.Crop = TCropRect{15, 5, 30, 30};
    const TImportPattern cropped = MakeImportPattern(picture, 150, 100, 40, options);
    EXPECT_EQ(cropped.Cells.Width, 30);
    EXPECT_EQ(cropped.Cells.Height, 30);
    EXPECT_EQ(PatternFigures(cropped, 14).Stitches, 400);
}

TEST(ApplyImportPattern, FabricCellsStayEmpty) {
    const TImportPattern pattern = PatternOf({"ccc", "cac"}, {1, 0, 0, 0, 0, 1});
    TDesign design;
    TDesignPalette palette;
    ASSERT_TRUE(ApplyImportPattern(pattern, 40, design, palette, nullptr));
    EXPECT_EQ(design.Stitch(0, 0).UpperColour, 0);
    EXPECT_EQ(design.Stitch(2, 1).LowerColour, 0);
    EXPECT_NE(design.Stitch(1, 0).UpperColour, 0);
    EXPECT_NE(design.Stitch(1, 1).UpperColour, 0) << "white inside the picture is stitched";
    EXPECT_EQ(design.Stitch(3, 0).UpperColour, 0); // outside the picture
    EXPECT_TRUE(design.Modified);
    // Black has three stitches, white one: black takes the first symbol.
    const std::vector<int16_t> order = SymbolsInOrderOfUse(2);
    EXPECT_EQ(palette.SymbolOf(design.Stitch(1, 0).UpperColour), order[0]);
    EXPECT_EQ(palette.SymbolOf(design.Stitch(1, 1).UpperColour), order[1]);
}

class PatternToDesignTest : public ::testing::TestWithParam<int> {};

// OK makes the design the preview showed, even for the smallest Max Colours:
// as many stitches and as many threads as its figures say.
TEST_P(PatternToDesignTest, TheDesignHasTheStitchesAndThreadsOfTheFigures) {
    TRgbPicture picture{20, 10, std::vector<uint32_t>(200, 0x2040C0u)};
    for (int32_t x = 0; x < 10; ++x)
        picture.Pixels[size_t(x)] = 0xE0C020u;
    const TImportPattern pattern = MakeImportPattern(picture, 150, 100, GetParam(), {});
    const TImportFigures f = PatternFigures(pattern, 14);
    ASSERT_GT(f.Stitches, 0);
    TDesign design;
    TDesignPalette palette;
    ASSERT_TRUE(ApplyImportPattern(pattern, GetParam(), design, palette, nullptr));
    int64_t stitched = 0;
    std::vector<bool> used(256, false);
    for (int32_t y = 0; y < design.DesignHeight; ++y)
        for (int32_t x = 0; x < design.DesignWidth; ++x)
            if (const uint8_t c = design.Stitch(x, y).UpperColour) ++stitched, used[c] = true;
    EXPECT_EQ(stitched, f.Stitches);
    EXPECT_EQ(std::count(used.begin(), used.end(), true), f.Colours);
}

INSTANTIATE_TEST_SUITE_P(Table, PatternToDesignTest, ::testing::Values(1, 2, 40),
                         [](const auto& info) {
                             return "MaxColours" + std::to_string(info.param);
                         });

TEST(ApplyImportPattern, RefusesPartsThatDoNotFit) {
    TImportPattern pattern = PatternOf({"ccc"}, {});
    pattern.Fabric.pop_back();
    TDesign design;
    TDesignPalette palette;
    EXPECT_FALSE(ApplyImportPattern(pattern, 40, design, palette, nullptr));
    EXPECT_FALSE(design.Modified);
}

} // namespace
} // namespace lw
