// The import's own rules: the Max Colours text, the reduction palette (near
// white, no more than the picture's colours, N capped at 219) and what the
// cells and the palette hold afterwards.
#include <gtest/gtest.h>

#include <set>

#include "images/bmp_image.h"
#include "images/picture_import.h"
#include "model/design_ops.h"
#include "palette/thread_catalogue.h"

namespace lw {
namespace {

struct TTextCase {
    const char* Name;
    const char* Text;
    int32_t Expected;
};

class MaxColoursText : public testing::TestWithParam<TTextCase> {};

TEST_P(MaxColoursText, ReadsAsTheNumberOr256) {
    EXPECT_EQ(ParseMaxColours(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaxColoursText,
    testing::Values(TTextCase{"Plain", "40", 40}, TTextCase{"One", "1", 1},
                    TTextCase{"LeadingBlanks", "  12", 12}, TTextCase{"Plus", "+7", 7},
                    TTextCase{"Empty", "", 256}, TTextCase{"Word", "many", 256},
                    TTextCase{"TrailingText", "12a", 256}, TTextCase{"Decimal", "3.5", 256},
                    TTextCase{"Above256", "300", 256}, TTextCase{"Huge", "9999999999", 256},
                    // Only the first 10 characters count: "1234567890" is huge.
                    TTextCase{"EleventhCharacterIgnored", "1234567890x", 256},
                    TTextCase{"FirstTenOnly", "0000000012345", 12}, TTextCase{"Zero", "0", 0},
                    TTextCase{"Negative", "-5", -5}),
    [](const testing::TestParamInfo<TTextCase>& info) { return std::string(info.param.Name); });

TEST(ReductionPalette, WhiteBecomesNearWhiteAndEntryZeroLeads) {
    const std::vector<TRgb> table = {{10, 20, 30}, {255, 255, 255}, {255, 255, 254}};
    const auto r = ReductionPalette(table, {255, 255, 255}, 40);
    ASSERT_EQ(r.size(), 4u); // fewer table colours than N - 1: only those
    EXPECT_EQ(r[0], (TRgb{255, 255, 255}));
    EXPECT_EQ(r[1], (TRgb{10, 20, 30}));
    EXPECT_EQ(r[2], (TRgb{255, 255, 254}));
    EXPECT_EQ(r[3], (TRgb{255, 255, 254}));
}

TEST(ReductionPalette, TakesAtMostNMinusOneColours) {
    std::vector<TRgb> table(256, TRgb{1, 2, 3});
    EXPECT_EQ(ReductionPalette(table, {255, 255, 255}, 219).size(), 219u);
    EXPECT_EQ(ReductionPalette(table, {255, 255, 255}, 5).size(), 5u);
    EXPECT_EQ(ReductionPalette(table, {255, 255, 255}, 1).size(), 1u);
}

// A design of preset 0 after importing a 3-colour BMP made by hand.
struct TImported {
    TDesign Design;
    TDesignPalette Palette;
};

std::unique_ptr<TImported> ImportBands(const std::vector<TRgb>& colours, int32_t w, int32_t h,
                                       int n) {
    TIndexedPicture p;
    p.Width = w;
    p.Height = h;
    p.Table = colours;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.Pixels.push_back(uint8_t(x * colours.size() / w));
    auto result = std::make_unique<TImported>();
    EXPECT_TRUE(ApplyImportBmp(EncodeBmp(p), n, result->Design, result->Palette, nullptr));
    return result;
}

TEST(ApplyImportBmp, CellsTakeTheirEntryInBothTrianglesAndOutsideStaysEmpty) {
    const auto r = ImportBands({{255, 255, 255}, {250, 10, 10}, {10, 10, 250}}, 30, 20, 40);
    const TDesign& d = r->Design;
    EXPECT_TRUE(d.Modified);
    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const TStitchCell& c = d.Stitch(x, y);
            ASSERT_EQ(c.UpperColour, c.LowerColour);
            const int want = x < 30 && y < 20 ? 1 + x / 10 : 0;
            ASSERT_EQ(c.UpperColour, want) << x << "," << y;
        }
    // Matched to the chart: white went through (255, 255, 254) to its
    // nearest thread; the others to theirs.
    const auto dmc = DmcColours();
    EXPECT_EQ(r->Palette.ColourOf(1), dmc[NearestColourIndex(dmc, kNearWhite)]);
    EXPECT_EQ(r->Palette.ColourOf(2), dmc[NearestColourIndex(dmc, {250, 10, 10})]);
    EXPECT_EQ(r->Palette.ColourOf(0), (TRgb{255, 255, 255}));
}

TEST(ApplyImportBmp, NAbove219MatchesEntry219Too) {
    const auto r = ImportBands({{30, 60, 90}}, 4, 4, 300);
    const auto dmc = DmcColours();
    const TRgb grid = r->Palette.ColourOf(219);
    EXPECT_NE(std::find(dmc.begin(), dmc.end(), grid), dmc.end());
    EXPECT_NE(grid, (TRgb{127, 127, 127}));
}

TEST(ApplyImportBmp, NOfOneLeavesEveryCellEmpty) {
    const auto r = ImportBands({{30, 60, 90}, {200, 0, 0}}, 4, 4, 1);
    for (int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(r->Design.Stitch(x, 0).UpperColour, 0);
}

TEST(ApplyImportBmp, RefusedBytesChangeNothing) {
    TDesign design;
    TDesignPalette palette;
    const TDesignPalette before = palette;
    std::vector<uint8_t> bytes = EncodeBmp(TIndexedPicture{2, 2, {{1, 2, 3}}, {0, 0, 0, 0}});
    bytes[28] = 24; // 24 bits per pixel
    EXPECT_FALSE(ApplyImportBmp(bytes, 40, design, palette, nullptr));
    EXPECT_FALSE(design.Modified);
    EXPECT_EQ(palette.Colours, before.Colours);
}

TEST(MakeImportBmp, FitsResizesAndReducesToNMinusOneThreads) {
    TRgbPicture picture;
    picture.Width = 450;
    picture.Height = 350;
    for (int32_t y = 0; y < 350; ++y)
        for (int32_t x = 0; x < 450; ++x)
            picture.Pixels.push_back(uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | 128);
    const auto bmp = ReadBmp(MakeImportBmp(picture, 300, 200, 12));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->Width, 257);
    EXPECT_EQ(bmp->Height, 200);
    EXPECT_LE(bmp->UsedColours, 11);
    EXPECT_GE(bmp->UsedColours, 8);
}

// A 300 x 200, 40-colour import from start to end: every stitched entry is a
// catalogue thread, named by its number, in the thread's own colour, and
// threads the maker's 360 rows lack are among the candidates.
TEST(PictureImport, ChosenThreadsAreCatalogueThreadsInTheirColours) {
    TRgbPicture picture;
    picture.Width = 300;
    picture.Height = 200;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            // Hues across, light to dark down, a white band at the top.
            const uint32_t r = uint32_t(255 - x * 255 / 299), g = uint32_t(y * 255 / 199);
            const uint32_t b = uint32_t((x + y) % 256);
            picture.Pixels.push_back(y < 10 ? 0xFFFFFF : r << 16 | g << 8 | b);
        }
    TDesign design;
    ASSERT_TRUE(SetDesignSize(design, 2)); // 300 x 200
    TDesignPalette palette;
    const std::vector<uint8_t> bmp = MakeImportBmp(picture, 300, 200, 40);
    ASSERT_FALSE(bmp.empty());
    ASSERT_TRUE(ApplyImportBmp(bmp, 40, design, palette, nullptr));

    std::set<int> used;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x)
            used.insert(design.Stitch(x, y).UpperColour);
    EXPECT_FALSE(used.contains(0)) << "the white band stays stitched";
    EXPECT_GE(used.size(), 30u);
    bool beyondTheMakersRows = false;
    for (int entry : used) {
        SCOPED_TRACE(entry);
        const TCatalogueThread* thread =
            FindThread(EThreadBrand::Dmc, TrimmedName(palette.Names[entry]));
        ASSERT_NE(thread, nullptr) << TrimmedName(palette.Names[entry]);
        EXPECT_EQ(palette.ColourOf(entry), thread->Colour);
        const auto row = std::find_if(DmcChart().begin(), DmcChart().end(),
                                      [&](const auto& r) { return r.Rgb() == thread->Colour; });
        beyondTheMakersRows |= row - DmcChart().begin() >= kDmcRows;
    }
    EXPECT_TRUE(beyondTheMakersRows) << "the whole catalogue is matched against";
    EXPECT_EQ(palette.ColourOf(0), (TRgb{255, 255, 255}));
}

} // namespace
} // namespace lw
