#include "render/object_pixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "render/object_font.h"
#include "support/fake_text_source.h"

namespace lw {
namespace {

TDesignObject TextObject(int32_t w, int32_t h, const char* text, int16_t height) {
    TDesignObject o;
    o.Kind = kObjectText;
    o.Font = DefaultTextFont();
    o.Font.lfHeight = height;
    o.W = w, o.H = h;
    o.Colour = 6;
    std::snprintf(o.Text, sizeof o.Text, "%s", text);
    return o;
}

TEST(ObjectFont, DefaultIsTimesNewRoman30AsTheFileKeepsIt) {
    const TLogFont f = DefaultTextFont();
    EXPECT_EQ(f.lfHeight, 30);
    EXPECT_EQ(f.lfWidth, 0);
    EXPECT_EQ(f.lfWeight, 400);
    EXPECT_EQ(f.lfQuality, 2);
    EXPECT_EQ(f.lfPitchAndFamily, 2);
    EXPECT_EQ(f.lfCharSet, 0);
    EXPECT_STREQ(f.lfFaceName, "Times New Roman");
    const TFontSpec s = FontSpecOf(f);
    EXPECT_EQ(s.FaceName, "Times New Roman");
    EXPECT_EQ(s.Height, 30);
    EXPECT_EQ(s.Weight, 400);
    EXPECT_FALSE(s.Italic);
}

TEST(ObjectFont, AFaceNameFillingTheRecordAndAnEmptyOneAreRead) {
    TLogFont f = DefaultTextFont();
    std::memset(f.lfFaceName, 'x', sizeof f.lfFaceName); // no terminating zero
    EXPECT_EQ(FontSpecOf(f).FaceName, std::string(32, 'x'));
    std::memset(f.lfFaceName, 0, sizeof f.lfFaceName);
    EXPECT_EQ(FontSpecOf(f).FaceName, "Times New Roman");
}

TEST(ObjectFont, ChosenFontTakesFaceWeightItalicHeightWidthOnly) {
    TLogFont f = DefaultTextFont();
    f.lfEscapement = 5;
    f.lfUnderline = 1;
    f.lfCharSet = 3;
    TFontSpec chosen;
    chosen.FaceName = "Liberation Sans";
    chosen.Height = -40;
    chosen.Width = 7;
    chosen.Weight = 700;
    chosen.Italic = true;
    chosen.StrikeOut = true;
    TakeChosenFont(f, chosen);
    EXPECT_STREQ(f.lfFaceName, "Liberation Sans");
    EXPECT_EQ(f.lfHeight, -40);
    EXPECT_EQ(f.lfWidth, 7);
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfStrikeOut, 0);
    EXPECT_EQ(f.lfUnderline, 1);
    EXPECT_EQ(f.lfEscapement, 5);
    EXPECT_EQ(f.lfCharSet, 3);
    EXPECT_EQ(f.lfQuality, 2);
}

TEST(ObjectPixels, TextIsDrawnAtTheTopLeftAndCutByItsBox) {
    test::TFakeTextSource text;
    // Two characters 3 x 6: ink in columns 0, 1, 3, 4 and rows 1..4.
    const TBitmap wide = TextObjectPixels(TextObject(8, 7, "AB", 6), text);
    ASSERT_EQ(wide.Width(), 8);
    ASSERT_EQ(wide.Height(), 7);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const bool ink = y >= 1 && y <= 4 && x < 6 && x % 3 != 2;
            EXPECT_EQ(wide.Pixel(x, y), ink ? 1 : 0) << x << "," << y;
        }
    const TBitmap narrow = TextObjectPixels(TextObject(2, 3, "AB", 6), text);
    ASSERT_EQ(narrow.Width(), 2);
    EXPECT_EQ(narrow.Pixel(0, 0), 0);
    EXPECT_EQ(narrow.Pixel(1, 2), 1);
}

TEST(ObjectPixels, TextCellsCarryTheColourOnTheInk) {
    test::TFakeTextSource text;
    TDeviceColourTable colours;
    TNearestEntries nearest(colours);
    const TDesignObject o = TextObject(3, 6, "A", 6);
    const TBitmap e = ObjectCellEntries(o, nearest, text);
    EXPECT_EQ(e.Pixel(0, 1), 6);
    EXPECT_EQ(e.Pixel(2, 1), kLeaveCell);
    EXPECT_EQ(e.Pixel(0, 0), kLeaveCell);
    // Ink of the fabric entry is entry 0, not a cell left alone.
    TDesignObject cut = TextObject(3, 6, "A", 6);
    cut.Colour = 0;
    const TBitmap fabric = ObjectCellEntries(cut, nearest, text);
    EXPECT_EQ(fabric.Pixel(0, 1), 0);
    EXPECT_EQ(fabric.Pixel(2, 1), kLeaveCell);
}

TEST(ObjectPixels, BoxesWithoutPixels) {
    test::TFakeTextSource text;
    EXPECT_TRUE(TextObjectPixels(TextObject(0, 5, "A", 6), text).Empty());
    EXPECT_TRUE(TextObjectPixels(TextObject(5, -1, "A", 6), text).Empty());
    EXPECT_TRUE(TextObjectPixels(TextObject(1000000, 1000000, "A", 6), text).Empty());
    EXPECT_EQ(text.Rasterised, 0);
    // An empty text and a text too large to rasterise have pixels but no ink.
    const TBitmap none = TextObjectPixels(TextObject(4, 4, "", 6), text);
    ASSERT_EQ(none.Width(), 4);
    TDesignObject huge = TextObject(4, 4, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 32767);
    const TBitmap cut = TextObjectPixels(huge, text);
    ASSERT_EQ(cut.Width(), 4);
    EXPECT_EQ(text.Rasterised, 0);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(none.Pixel(x, y) | cut.Pixel(x, y), 0);
}

TEST(ObjectPixels, PictureStretchesByNearestNeighbourAndMatchesEntries) {
    TDeviceColourTable colours;
    for (int e = 0; e < kDesignEntries; ++e)
        colours.SetDesignEntry(e, {uint8_t(e), uint8_t(255 - e), uint8_t(e / 2)});
    colours.SetDesignEntry(0, {255, 255, 255});
    colours.SetDesignEntry(50, colours.DesignEntry(20)); // a later twin matches the earlier
    TNearestEntries nearest(colours);
    TDesignObject o;
    o.Kind = kObjectBitmap;
    o.Image = std::make_unique<TBitmap>(2, 2);
    o.Image->SetPixel(0, 0, DesignPixel(10));
    o.Image->SetPixel(1, 0, DesignPixel(50));
    o.Image->SetPixel(0, 1, kPixelWhite);
    o.Image->SetPixel(1, 1, DesignPixel(219));
    o.W = 4, o.H = 4;
    const TBitmap up = PictureObjectEntries(o, nearest);
    ASSERT_EQ(up.Width(), 4);
    ASSERT_EQ(up.Height(), 4);
    const uint8_t want[2][2] = {{10, 20}, {0, 219}};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(up.Pixel(x, y), want[y / 2][x / 2]);
    o.W = 1, o.H = 1;
    const TBitmap down = PictureObjectEntries(o, nearest);
    ASSERT_EQ(down.Width(), 1);
    EXPECT_EQ(down.Pixel(0, 0), 219); // the source pixel under the centre
    o.Image.reset();
    EXPECT_TRUE(PictureObjectEntries(o, nearest).Empty());
}

} // namespace
} // namespace lw
