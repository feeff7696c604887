/*
 * Checks how TDeviceColourTable ties pixel bytes to colours. Pixels 0 to 17 and 238 to 255 are
 * fixed, and the 220 design entries lie between them, so entry e is pixel 18 + e. Lookups run both
 * ways: a pixel gives its colour, and a colour is resolved to the nearest pixel. Bitmaps store
 * just pixel bytes, so a changed entry shows at the next conversion to ARGB.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/raster/colour_table.h"

namespace lw {
namespace {

TDeviceRgb Complement(TDeviceRgb c) {
    return {uint8_t(255 - c.Red), uint8_t(255 - c.Green), uint8_t(255 - c.Blue)};
}

TEST(RasterColourTable, FixedColoursAreComplementaryPairsWithBlackAndWhiteAtTheEnds) {
    const TDeviceColourTable table;
    EXPECT_EQ(table.Rgb(kPixelBlack), (TDeviceRgb{0, 0, 0}));
    EXPECT_EQ(table.Rgb(kPixelWhite), (TDeviceRgb{255, 255, 255}));
    EXPECT_EQ(table.Rgb(kPixelSilver), (TDeviceRgb{192, 192, 192}));
    std::set<uint32_t> distinct;
    // Pixel p and pixel 255 - p must be opposite colours, so flipping all bits of a fixed pixel
    // also inverts its colour on screen. The set then proves that no two fixed pixels share a
    // colour.
    for (int p = 0; p < kFixedLow; ++p) {
        EXPECT_EQ(table.Rgb(uint8_t(255 - p)), Complement(table.Rgb(uint8_t(p)))) << p;
        EXPECT_TRUE(IsFixedPixel(uint8_t(p)) && IsFixedPixel(uint8_t(255 - p)));
        distinct.insert(table.Argb(uint8_t(p)));
        distinct.insert(table.Argb(uint8_t(255 - p)));
    }
    EXPECT_EQ(distinct.size(), size_t(kFixedLow + kFixedHigh));
}

TEST(RasterColourTable, InvertingAPixelKeepsItInItsGroupAndTwiceRestoresIt) {
    for (int p = 0; p < 256; ++p) {
        // The ~ operator works on int, so the result is cast back to a byte, where it equals 255 -
        // p. That swaps the two fixed groups and mirrors the design range onto itself: 18 becomes
        // 237.
        const uint8_t inverted = uint8_t(~uint8_t(p));
        EXPECT_EQ(IsDesignPixel(uint8_t(p)), IsDesignPixel(inverted)) << p;
        EXPECT_EQ(uint8_t(~inverted), p);
    }
    EXPECT_EQ(uint8_t(~DesignPixel(0)), DesignPixel(219));
}

TEST(RasterColourTable, DesignEntriesAreLiveAndOutOfRangeEntriesIgnored) {
    TDeviceColourTable table;
    for (int e = 0; e < kDesignEntries; ++e)
        ASSERT_EQ(table.DesignEntry(e), (TDeviceRgb{255, 255, 255}));
    // The version lets a holder of converted pixels notice a change. It has to rise on a real
    // change and stay put when a call alters nothing.
    const uint64_t v0 = table.Version();
    table.SetDesignEntry(5, {10, 20, 30});
    EXPECT_EQ(table.Rgb(DesignPixel(5)), (TDeviceRgb{10, 20, 30}));
    EXPECT_EQ(table.Rgb(23), (TDeviceRgb{10, 20, 30}));
    EXPECT_GT(table.Version(), v0);

    const uint64_t v1 = table.Version();
    table.SetDesignEntry(5, {10, 20, 30}); // no change
    table.SetDesignEntry(-1, {1, 2, 3});
    table.SetDesignEntry(220, {1, 2, 3});
    EXPECT_EQ(table.Version(), v1);
    // Without the range check, entries -1 and 220 would fall on pixels 17 and 238, the fixed
    // neighbours of the design range.
    EXPECT_EQ(table.Rgb(17), kFixedLowColours[17]);
    EXPECT_EQ(table.Rgb(238), Complement(kFixedLowColours[17]));

    const TDeviceRgb run[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    table.SetDesignEntries(run, 218); // the third is beyond 219
    EXPECT_EQ(table.DesignEntry(218), (TDeviceRgb{1, 1, 1}));
    EXPECT_EQ(table.DesignEntry(219), (TDeviceRgb{2, 2, 2}));
    EXPECT_EQ(table.Rgb(238), Complement(kFixedLowColours[17]));

    // Any element type with Red, Green and Blue members will do; the additional Flags member is
    // ignored.
    struct TOther {
        uint8_t Red, Green, Blue, Flags;
    };
    const std::vector<TOther> other = {{9, 8, 7, 1}, {6, 5, 4, 0}};
    table.SetDesignEntriesFrom(other, 1);
    EXPECT_EQ(table.DesignEntry(1), (TDeviceRgb{9, 8, 7}));
    EXPECT_EQ(table.DesignEntry(2), (TDeviceRgb{6, 5, 4}));
}

TEST(RasterColourTable, NearestPixelRules) {
    TDeviceColourTable table;
    table.SetDesignEntry(0, {255, 255, 255}); // the fabric, same as fixed white
    table.SetDesignEntry(1, {200, 10, 10});
    table.SetDesignEntry(2, {200, 10, 10}); // duplicate of entry 1
    table.SetDesignEntry(3, {0, 0, 0});     // same as fixed black
    table.SetDesignEntry(4, {128, 0, 0});   // same as fixed maroon
    table.SetDesignEntry(5, {90, 200, 60});
    struct TCase {
        TDeviceRgb Colour;
        uint8_t Pixel;
    };
    // Exact ties go to the fixed colour first, then to the lowest design entry: {128, 0, 0} gives
    // pixel 1 although entry 4 is equal. Entries not set above are still white.
    const TCase cases[] = {
        {{255, 255, 255}, kPixelWhite}, // fixed wins an exact tie with a design entry
        {{0, 0, 0}, kPixelBlack},        {{128, 0, 0}, 1},
        {{200, 10, 10}, DesignPixel(1)}, // two equal design entries: the lower
        {{201, 10, 10}, DesignPixel(1)}, {{90, 200, 60}, DesignPixel(5)},
        {{92, 198, 61}, DesignPixel(5)}, {{255, 1, 0}, 8}, // nearest fixed red
        {{190, 190, 193}, kPixelSilver}, {{0, 127, 255}, 244},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(table.NearestPixel(c.Colour), c.Pixel)
            << int(c.Colour.Red) << "," << int(c.Colour.Green) << "," << int(c.Colour.Blue);
}

TEST(RasterColourTable, NearestDesignEntryLooksOnlyAtTheDesignPalette) {
    TDeviceColourTable table;
    // Fills the palette with one near-white, so that entries 0, 7 and 9 are the only ones that
    // differ.
    for (int e = 0; e < kDesignEntries; ++e)
        table.SetDesignEntry(e, {250, 250, 250});
    table.SetDesignEntry(0, {255, 255, 255});
    table.SetDesignEntry(7, {20, 20, 20});
    table.SetDesignEntry(9, {20, 20, 20});
    EXPECT_EQ(table.NearestDesignEntry({0, 0, 0}), 7); // black is not a design entry
    EXPECT_EQ(table.NearestDesignEntry({20, 20, 20}), 7);
    EXPECT_EQ(table.NearestDesignEntry({255, 255, 255}), 0);
    // Entries holding 250 are 1 away in each channel and entry 0 is 4 away. The lowest entry with
    // 250 is 1.
    EXPECT_EQ(table.NearestDesignEntry({251, 251, 251}), 1);
}

TEST(RasterColourTable, ResolveColours) {
    TDeviceColourTable table;
    table.SetDesignEntry(40, {1, 99, 200});
    EXPECT_EQ(table.Resolve(PaletteIndex(0)), 18);
    EXPECT_EQ(table.Resolve(PaletteIndex(219)), 237);
    EXPECT_EQ(table.Resolve(PaletteIndex(40)), DesignPixel(40));
    // An index outside 0 to 219 falls back to entry 0 instead of reaching a fixed pixel.
    EXPECT_EQ(table.Resolve(PaletteIndex(220)), DesignPixel(0));
    EXPECT_EQ(table.Resolve(PaletteIndex(-3)), DesignPixel(0));
    EXPECT_EQ(table.Resolve(TColour::Pixel(1)), 1);
    EXPECT_EQ(table.Resolve(RgbColour(1, 99, 200)), DesignPixel(40));
    EXPECT_EQ(table.Resolve(TColour()), kPixelBlack);
    // A plain RGB colour follows the table as it is when drawn.
    table.SetDesignEntry(40, {5, 5, 5});
    EXPECT_NE(table.Resolve(RgbColour(1, 99, 200)), DesignPixel(40));
}

TEST(RasterColourTable, ConversionGoesThroughTheTableSoAnEntryChangeRecoloursWithoutRepaint) {
    TDeviceColourTable table;
    table.SetDesignEntry(3, {10, 20, 30});
    TBitmap bitmap(4, 3, kPixelWhite);
    bitmap.SetPixel(1, 1, DesignPixel(3));
    bitmap.SetPixel(2, 2, kPixelBlack);
    const TBitmap before = bitmap;

    // A copy made with the table as it is now, one value per pixel at y * 4 + x. Later table
    // changes need a new conversion.
    std::vector<uint32_t> argb = ToArgb32(bitmap, table);
    ASSERT_EQ(argb.size(), 12u);
    EXPECT_EQ(argb[0], 0xFFFFFFFFu);
    // Layout is alpha, red, green, blue from the top byte: 10, 20, 30 are 0x0A, 0x14, 0x1E under a
    // full alpha of 0xFF.
    EXPECT_EQ(argb[1 * 4 + 1], 0xFF0A141Eu);
    EXPECT_EQ(argb[2 * 4 + 2], 0xFF000000u);

    table.SetDesignEntry(3, {200, 100, 0});
    argb = ToArgb32(bitmap, table);
    EXPECT_EQ(argb[1 * 4 + 1], 0xFFC86400u);
    EXPECT_EQ(bitmap, before);
}

TEST(RasterColourTable, RectangleConversionWritesOnlyTheRectangleAndHonoursTheStride) {
    const TDeviceColourTable table;
    TBitmap bitmap(5, 4, kPixelBlack);
    const size_t stride = 8; // uint32 per line, wider than the bitmap
    std::vector<uint32_t> out(stride * 4, 0x12345678u);
    // The stride is passed in bytes, 8 values of 4 bytes each. The bottom of 9 lies beyond the
    // bitmap and has to be cut to its 4 rows, or the call would write past the end of out.
    ConvertToArgb32(bitmap, table, out.data(), stride * 4, TRect{1, 1, 3, 9});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < int(stride); ++x) {
            // The bottom needs no test of its own, because y stops at the last row.
            const bool inside = x >= 1 && x < 3 && y >= 1;
            EXPECT_EQ(out[size_t(y) * stride + size_t(x)], inside ? 0xFF000000u : 0x12345678u)
                << x << "," << y;
        }
}

} // namespace
} // namespace lw
