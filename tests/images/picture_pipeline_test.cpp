// The picture pipeline's steps: geometry, resizing, colour reduction.
#include <gtest/gtest.h>

#include <set>

#include "images/picture_pipeline.h"
#include "images/srgb.h"
#include "palette/design_palette.h"

namespace lw {
namespace {

TRgbPicture Solid(int32_t w, int32_t h, uint32_t rgb) {
    TRgbPicture p;
    p.Width = w;
    p.Height = h;
    p.Pixels.assign(size_t(w) * h, rgb);
    return p;
}

struct TFitCase {
    const char* Name;
    int32_t W, H, DesignW, DesignH;
    TPictureSize Expected;
};

class FitPictureTest : public testing::TestWithParam<TFitCase> {};

TEST_P(FitPictureTest, KeepsProportionsWithoutEnlarging) {
    const TFitCase& c = GetParam();
    EXPECT_EQ(FitPicture(c.W, c.H, c.DesignW, c.DesignH), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitPictureTest,
    testing::Values(TFitCase{"SmallPictureStays", 100, 60, 150, 100, {100, 60}},
                    // 450 / 1.5 = 300 x 233, then 233 / 1.165 = 257 x 200.
                    TFitCase{"WideThenHigh", 450, 350, 300, 200, {257, 200}},
                    TFitCase{"ExactFit", 300, 200, 300, 200, {300, 200}},
                    TFitCase{"TallPicture", 200, 1000, 300, 200, {40, 200}},
                    TFitCase{"PhotoToLargest", 3840, 2160, 1200, 800, {1200, 675}},
                    TFitCase{"ThinLineKeepsOnePixel", 10000, 3, 150, 100, {150, 1}}),
    [](const testing::TestParamInfo<TFitCase>& info) { return std::string(info.param.Name); });

struct TPresetCase {
    const char* Name;
    int32_t W, H;
    int Expected;
};

class PreselectTest : public testing::TestWithParam<TPresetCase> {};

TEST_P(PreselectTest, FirstPresetThatHoldsThePicture) {
    EXPECT_EQ(PreselectedPreset(GetParam().W, GetParam().H), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreselectTest,
    testing::Values(TPresetCase{"Small", 100, 60, 0}, TPresetCase{"Exact150x100", 150, 100, 0},
                    TPresetCase{"Tall", 100, 120, 1}, TPresetCase{"Medium", 250, 180, 2},
                    TPresetCase{"TallMedium", 160, 250, 3}, TPresetCase{"Large", 1000, 700, 6},
                    TPresetCase{"TallLarge", 700, 1000, 7},
                    TPresetCase{"LargerThanEvery", 3840, 2160, -1}),
    [](const testing::TestParamInfo<TPresetCase>& info) { return std::string(info.param.Name); });

TEST(ResizePicture, AveragesInLinearLight) {
    // Black and white columns: their light mean is sRGB 188, not 128.
    TRgbPicture stripes = Solid(4, 2, 0);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 1; x < 4; x += 2)
            stripes.Pixels[size_t(y) * 4 + x] = 0xFFFFFF;
    const TRgbPicture half = ResizePicture(stripes, 2, 1);
    ASSERT_EQ(half.Width, 2);
    ASSERT_EQ(half.Height, 1);
    EXPECT_EQ(half.At(0, 0), 0xBCBCBCu);
    EXPECT_EQ(half.At(1, 0), 0xBCBCBCu);
}

TEST(ResizePicture, FractionalEdgesWeighByArea) {
    // 3 pixels into 2: the middle one is split half and half.
    TRgbPicture row = Solid(3, 1, 0);
    row.Pixels = {0xFF0000, 0x00FF00, 0x0000FF};
    const TRgbPicture two = ResizePicture(row, 2, 1);
    ASSERT_EQ(two.Width, 2);
    // Left: 2/3 red, 1/3 green in linear light.
    EXPECT_EQ(two.At(0, 0) >> 16, 0xD5u);
    EXPECT_EQ((two.At(0, 0) >> 8) & 0xFF, 0x9Cu);
    EXPECT_EQ(two.At(0, 0) & 0xFF, 0u);
    EXPECT_EQ(two.At(1, 0) >> 16, 0u);
}

TEST(ResizePicture, SolidColourStaysExact) {
    const TRgbPicture big = Solid(97, 61, 0x3A7FC2);
    for (const TPictureSize s :
         {TPictureSize{13, 7}, TPictureSize{97, 61}, TPictureSize{200, 130}}) {
        const TRgbPicture r = ResizePicture(big, s.Width, s.Height);
        ASSERT_EQ(r.Width, s.Width);
        ASSERT_EQ(r.Height, s.Height);
        for (uint32_t p : r.Pixels)
            ASSERT_EQ(p, 0x3A7FC2u);
    }
}

TEST(Srgb, LinearLightRoundsToTheNearestEncodedCode) {
    const auto& lin = SrgbToLinearTable();
    for (int c = 0; c < 256; ++c) {
        ASSERT_EQ(LinearToSrgb(lin[c]), c);
        // Just either side of the midpoints between codes.
        if (c < 255) {
            const float mid = (lin[c] + lin[c + 1]) / 2;
            const uint8_t at = LinearToSrgb(mid);
            ASSERT_TRUE(at == c || at == c + 1) << c;
        }
    }
    EXPECT_EQ(LinearToSrgb(-1.0f), 0);
    EXPECT_EQ(LinearToSrgb(2.0f), 255);
}

TEST(ResizePicture, RefusesNoSize) {
    EXPECT_TRUE(ResizePicture(Solid(4, 4, 0), 0, 3).Empty());
    EXPECT_TRUE(ResizePicture(TRgbPicture{}, 3, 3).Empty());
}

// A picture of n horizontal bands, each one DMC colour.
TRgbPicture Bands(const std::vector<int>& rows) {
    const auto dmc = DmcColours();
    TRgbPicture p = Solid(8, int32_t(rows.size()) * 2, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRgb c = dmc[rows[i]];
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 8; ++x)
                p.Pixels[(i * 2 + y) * 8 + x] = uint32_t(c.Red) << 16 | c.Green << 8 | c.Blue;
    }
    return p;
}

TEST(ReduceToThreads, ThreadColoursArePickedExactly) {
    const TRgbPicture p = Bands({5, 40, 77, 200});
    const TIndexedPicture r = ReduceToThreads(p, 10);
    ASSERT_EQ(r.Table.size(), 4u);
    std::set<std::pair<int, int>> seen;
    for (int32_t y = 0; y < p.Height; ++y)
        for (int32_t x = 0; x < p.Width; ++x) {
            const TRgb c = r.Table[r.Pixels[size_t(y) * p.Width + x]];
            const uint32_t rgb = uint32_t(c.Red) << 16 | c.Green << 8 | c.Blue;
            ASSERT_EQ(rgb, p.At(x, y));
        }
}

TEST(ReduceToThreads, EveryTableColourIsAChartRow) {
    TRgbPicture gradient = Solid(64, 64, 0);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            gradient.Pixels[size_t(y) * 64 + x] = uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 90;
    for (int n : {1, 5, 40, 218}) {
        const TIndexedPicture r = ReduceToThreads(gradient, n);
        ASSERT_FALSE(r.Empty());
        EXPECT_LE(int(r.Table.size()), n);
        const auto dmc = DmcColours();
        for (const TRgb& c : r.Table)
            EXPECT_NE(std::find(dmc.begin(), dmc.end(), c), dmc.end());
        for (uint8_t i : r.Pixels)
            ASSERT_LT(i, r.Table.size());
    }
}

TEST(ReduceColours, MostUsedColourFirst) {
    const TRgbPicture p = Bands({10, 10, 10, 30});
    const TIndexedPicture r = ReduceToThreads(p, 2);
    ASSERT_EQ(r.Table.size(), 2u);
    EXPECT_EQ(r.Table[0], DmcColours()[10]);
    EXPECT_EQ(r.Table[1], DmcColours()[30]);
}

TEST(PictureErrorText, SaysWhatWasRefused) {
    TDecodedPicture d;
    d.Error = TPictureError::NotRecognised;
    EXPECT_EQ(PictureErrorText(d), "Error:Format not recognised");
    d.Error = TPictureError::TooLarge;
    d.ClaimedWidth = 100000;
    d.ClaimedHeight = 100000;
    EXPECT_NE(PictureErrorText(d).find("100000 x 100000"), std::string::npos);
    EXPECT_NE(PictureErrorText(d).find("100 million"), std::string::npos);
}

} // namespace
} // namespace lw
