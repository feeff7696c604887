#include <gtest/gtest.h>

#include "platform/core/text_rasteriser.h"
#include "platform/raster/device_context.h"

namespace lw {
namespace {

int Ink(const TBitmap& b) {
    int n = 0;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            n += b.Pixel(x, y);
    return n;
}

bool OnlyZeroAndOne(const TBitmap& b) {
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) > 1) return false;
    return true;
}

// The default font of a new text object: "Times New Roman", cell height 30.
TFontSpec DefaultTextFont() {
    TFontSpec font;
    font.FaceName = "Times New Roman";
    font.Height = 30;
    font.Weight = 400;
    return font;
}

class TextRasteriser : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(EnsureGuiApplication()); }
};

TEST_F(TextRasteriser, TimesNewRomanRendersAMonochromeBitmapOfItsExtent) {
    const TFontSpec font = DefaultTextFont();
    const TSize extent = TextExtent(font, "Lindwell");
    EXPECT_EQ(extent.Height, 30); // a positive height is the cell height
    EXPECT_GT(extent.Width, 60);  // about 13 pixels a letter at this size
    EXPECT_LT(extent.Width, 160);

    const TBitmap text = RasteriseText(font, "Lindwell");
    ASSERT_EQ(text.Width(), extent.Width);
    ASSERT_EQ(text.Height(), extent.Height);
    EXPECT_TRUE(OnlyZeroAndOne(text));
    const int ink = Ink(text);
    EXPECT_GT(ink, 150);
    EXPECT_LT(ink, text.Width() * text.Height() / 2);

    // Ink lies between the top of the capitals and the baseline for a text
    // without descenders: nothing in the bottom rows (the descent).
    for (int32_t x = 0; x < text.Width(); ++x) {
        EXPECT_EQ(text.Pixel(x, 29), 0) << x;
        EXPECT_EQ(text.Pixel(x, 0), 0) << x;
    }
}

TEST_F(TextRasteriser, HeightsFollowTheLogFontConvention) {
    TFontSpec cell = DefaultTextFont();
    for (int32_t h : {8, 13, 20, 30, 45}) {
        cell.Height = h;
        EXPECT_EQ(TextExtent(cell, "Ag").Height, h);
        EXPECT_EQ(RasteriseText(cell, "Ag").Height(), h);
    }
    // A negative height is the character height: the cell is taller.
    TFontSpec character = DefaultTextFont();
    character.Height = -30;
    const TSize em = TextExtent(character, "Ag");
    EXPECT_GT(em.Height, 30);
    EXPECT_LT(em.Height, 38);
    EXPECT_GT(em.Width, TextExtent(DefaultTextFont(), "Ag").Width);
    // Taller fonts are wider too.
    cell.Height = 15;
    TFontSpec taller = cell;
    taller.Height = 40;
    EXPECT_LT(TextExtent(cell, "Stitch").Width, TextExtent(taller, "Stitch").Width);
}

TEST_F(TextRasteriser, WidthWeightAndStylesChangeTheRendering) {
    const TFontSpec normal = DefaultTextFont();
    const std::string text = "Cross stitch";
    const TSize base = TextExtent(normal, text);

    TFontSpec wide = normal;
    wide.Width = 24; // about twice the natural average width at this height
    const TSize stretched = TextExtent(wide, text);
    EXPECT_GT(stretched.Width, base.Width * 3 / 2);
    EXPECT_EQ(stretched.Height, base.Height);

    TFontSpec bold = normal;
    bold.Weight = 700;
    EXPECT_GT(Ink(RasteriseText(bold, text)), Ink(RasteriseText(normal, text)));

    TFontSpec underline = normal;
    underline.Underline = true;
    const TBitmap plain = RasteriseText(normal, text);
    const TBitmap underlined = RasteriseText(underline, text);
    ASSERT_EQ(plain.Width(), underlined.Width());
    EXPECT_GT(Ink(underlined), Ink(plain) + plain.Width() / 2);

    TFontSpec strike = normal;
    strike.StrikeOut = true;
    EXPECT_GT(Ink(RasteriseText(strike, text)), Ink(plain) + plain.Width() / 2);

    TFontSpec italic = normal;
    italic.Italic = true;
    EXPECT_NE(RasteriseText(italic, text), plain);
}

TEST_F(TextRasteriser, EmptyTextHasNoWidth) {
    const TSize extent = TextExtent(DefaultTextFont(), "");
    EXPECT_EQ(extent.Width, 0);
    EXPECT_EQ(extent.Height, 30);
    EXPECT_TRUE(RasteriseText(DefaultTextFont(), "").Empty());
}

TEST_F(TextRasteriser, EightBitTextIsWindows1252AndUtf8IsUtf8) {
    EXPECT_EQ(DecodeText("Ab"), U"Ab");
    EXPECT_EQ(DecodeText("\xC3\xA9t\xC3\xA9"), U"\u00E9t\u00E9");     // UTF-8
    EXPECT_EQ(DecodeText("\xE9t\xE9"), U"\u00E9t\u00E9");             // Latin-1 byte
    EXPECT_EQ(DecodeText("\x80 \x93x\x94"), U"\u20AC \u201Cx\u201D"); // cp1252 range
    EXPECT_EQ(DecodeText("\xC3"), U"\u00C3");                         // truncated UTF-8
    EXPECT_EQ(DecodeText("\xED\xA0\x80"), U"\u00ED\u00A0\u20AC");     // a surrogate is not UTF-8

    const TFontSpec font = DefaultTextFont();
    EXPECT_EQ(RasteriseText(font, "caf\xE9"), RasteriseText(font, "caf\xC3\xA9"));
}

TEST_F(TextRasteriser, TextGoesOntoTheDeviceThroughDrawMonoBitmap) {
    const TBitmap text = RasteriseText(DefaultTextFont(), "X");
    ASSERT_FALSE(text.Empty());
    TDeviceColourTable table;
    TBitmap screen(text.Width() + 4, text.Height() + 4, kPixelWhite);
    TDeviceContext dc(screen, table);
    dc.DrawMonoBitmap(2, 2, text, PaletteIndex(12));
    int coloured = 0;
    for (int32_t y = 0; y < screen.Height(); ++y)
        for (int32_t x = 0; x < screen.Width(); ++x) {
            const bool ink = x >= 2 && y >= 2 && x < text.Width() + 2 && y < text.Height() + 2 &&
                             text.Pixel(x - 2, y - 2) == 1;
            EXPECT_EQ(screen.Pixel(x, y), ink ? DesignPixel(12) : kPixelWhite);
            coloured += ink;
        }
    EXPECT_EQ(coloured, Ink(text));
}

} // namespace
} // namespace lw
