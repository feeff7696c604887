/*
 * Draws small bitmaps through TDeviceContext and compares the target pixel by pixel, covering
 * copies, stretches, two-colour blits, fills, pixel access and saved state. A context draws
 * straight into the bitmap it was made from, so results are read from that bitmap afterwards. In
 * the character pictures . # o x are the pixels 0, 1, 2 and 3, W is 255, and ? marks a value
 * without a character, such as 100. Colours given as palette entries go through a colour table,
 * while TColour::Pixel names the stored byte directly.
 */
#include <gtest/gtest.h>

#include "platform/raster/device_context.h"
#include "raster_picture.h"

namespace lw {
namespace {

using test::FromPicture;
using test::Picture;
using Rows = std::vector<std::string>;

TEST(RasterBlit, RasterOperationsActOnPixelValues) {
    struct TCase {
        ERop Rop;
        uint8_t Expected; // d = 0x5A, s = 0x33
    };
    // Each result is plain bit arithmetic on the stored bytes, with no colour lookup. For example
    // 0x5A | 0x33 = 0x7B, 0x5A & 0x33 = 0x12 and 0x5A ^ 0x33 = 0x69.
    const TCase cases[] = {
        {ERop::SrcCopy, 0x33},   {ERop::SrcPaint, 0x7B},   {ERop::SrcAnd, 0x12},
        {ERop::SrcInvert, 0x69}, {ERop::NotSrcCopy, 0xCC}, {ERop::DstInvert, 0xA5},
        {ERop::Whiteness, 0xFF}, {ERop::Blackness, 0x00},
    };
    const TBitmap src(3, 2, 0x33);
    for (const TCase& c : cases) {
        TBitmap dst(3, 2, 0x5A);
        TDeviceContext dc(dst);
        dc.BitBlt(0, 0, 3, 2, src, 0, 0, c.Rop);
        EXPECT_EQ(dst, TBitmap(3, 2, c.Expected)) << int(c.Rop);

        // The source is uniform, so the choice of source pixel cannot matter and the stretch must
        // give the same byte as the copy.
        TBitmap stretched(6, 4, 0x5A);
        TDeviceContext sc(stretched);
        sc.StretchBlt(0, 0, 6, 4, src, 0, 0, 3, 2, c.Rop);
        EXPECT_EQ(stretched, TBitmap(6, 4, c.Expected)) << int(c.Rop);
    }
}

TEST(RasterBlit, CopiesAreClippedToTheClipTheTargetAndTheSource) {
    const TBitmap src = FromPicture({"#o#", "oxo", "#o#"});
    TBitmap dst(6, 5, 255);
    TDeviceContext dc(dst);
    // Rectangles are left, top, right, bottom with the last two exclusive, so this clip shuts out
    // row 0 only. The first copy starts at row 0 and therefore shows just its second line, o#, at
    // columns 3 and 4.
    dc.SetClipRect({0, 1, 6, 5});
    // the source has only 3 x 3 pixels; (1,1) onward leaves 2 x 2 of it
    dc.BitBlt(3, 0, 4, 4, src, 1, 1);
    // Source column 0 would land at x = -1 and is dropped; columns 1 and 2 land at x = 0 and 1.
    // Cutting the left edge must advance the source start by the same amount.
    dc.BitBlt(-1, 2, 3, 3, src, 0, 0);
    EXPECT_EQ(Picture(dst), (Rows{"WWWWWW", "WWWo#W", "o#WWWW", "xoWWWW", "o#WWWW"}));
}

TEST(RasterBlit, OriginMovesTheDestinationOnly) {
    const TBitmap src = FromPicture({"#o", "ox"});
    TBitmap dst(4, 3, 0);
    TDeviceContext dc(dst);
    dc.SetOrigin({10, 20});
    // Bitmap position is the given position minus the origin: (11, 21) - (10, 20) = (1, 1). The
    // source position (0, 0) is not shifted.
    dc.BitBlt(11, 21, 2, 2, src, 0, 0);
    EXPECT_EQ(Picture(dst), (Rows{"....", ".#o.", ".ox."}));
}

TEST(RasterBlit, CopyWithinOneBitmapHandlesOverlap) {
    TBitmap bitmap = FromPicture({"#ox..", "#ox..", "....."});
    TDeviceContext dc(bitmap);
    // Source and target are the same memory. Copying left to right pixel by pixel would smear
    // column 0 and give ####. instead of ##ox., so pixels must be read before they are
    // overwritten.
    dc.BitBlt(1, 0, 3, 2, bitmap, 0, 0); // shift right by one, as a scroll
    EXPECT_EQ(Picture(bitmap), (Rows{"##ox.", "##ox.", "....."}));
    dc.BitBlt(0, 1, 5, 2, bitmap, 0, 0); // shift down
    EXPECT_EQ(Picture(bitmap), (Rows{"##ox.", "##ox.", "##ox."}));
}

TEST(RasterBlit, TransparentCopySkipsTheKeyPixel) {
    const TBitmap src = FromPicture({"W#W", "oWx"});
    TBitmap dst(3, 2, 0);
    TDeviceContext dc(dst);
    dc.TransparentBlt(0, 0, 3, 2, src, 0, 0, kPixelWhite);
    EXPECT_EQ(Picture(dst), (Rows{".#.", "o.x"}));
}

TEST(RasterBlit, TransparentCopyOfLongRowsSkipsExactlyTheKey) {
    // Values next to the key in every bit position, so that a word-wise
    // comparison that leaked between bytes would show.
    for (uint8_t key : {uint8_t(255), uint8_t(0), uint8_t(0x80), uint8_t(0x7F), uint8_t(18)}) {
        // A width of 37 is no multiple of 4 or 8, so a copy that works in words also has to handle
        // a shorter rest at the end of each row.
        TBitmap src(37, 3), dst(37, 3), expected(37, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 37; ++x) {
                // k selects one of four kinds of pixel in turn: the key, the key with one bit
                // flipped, the key plus one, which wraps from 255 to 0, and a scattered value.
                const int k = x * 3 + y * 5;
                const uint8_t v = k % 4 == 0   ? key
                                  : k % 4 == 1 ? uint8_t(key ^ (1u << (k % 8)))
                                  : k % 4 == 2 ? uint8_t(key + 1)
                                               : uint8_t(k * 29);
                src.SetPixel(x, y, v);
                dst.SetPixel(x, y, uint8_t(100 + x));
                // The expected pixel is decided by value and not by k, since a scattered value can
                // hit the key. With key 0x7F, x = 25 and y = 0 give k = 75, and 75 * 29 = 2175 is
                // 127 in a byte.
                expected.SetPixel(x, y, v == key ? uint8_t(100 + x) : v);
            }
        TDeviceContext dc(dst);
        dc.TransparentBlt(0, 0, 37, 3, src, 0, 0, key);
        EXPECT_EQ(dst, expected) << int(key);
    }
}

// Destination column i of a stretch of sw columns onto dw takes source
// column floor((2i + 1) * sw / (2 * dw)).
struct TStretchCase {
    int32_t Source, Destination;
    // Expected source column for each destination column. For 23 onto 6, i = 0 gives 23 / 12 = 1,
    // i = 1 gives 69 / 12 = 5 and i = 5 gives 253 / 12 = 21.
    std::vector<int> Columns;
};

class RasterStretchRule : public ::testing::TestWithParam<TStretchCase> {};

TEST_P(RasterStretchRule, PicksTheSourcePixelUnderEachDestinationCentre) {
    const TStretchCase& c = GetParam();
    // Every source pixel holds its own column number, so a pixel read from the result names the
    // column it was taken from. The widest source is 40, well within a byte.
    TBitmap src(c.Source, 1);
    for (int x = 0; x < c.Source; ++x)
        src.SetPixel(x, 0, uint8_t(x));
    // the same rule along rows: a transposed source
    TBitmap column(1, c.Source);
    for (int y = 0; y < c.Source; ++y)
        column.SetPixel(0, y, uint8_t(y));

    // The filler 200 is no column number of these sources, so a destination pixel that was never
    // written cannot pass for a picked one.
    TBitmap row(c.Destination, 1, 200), col(1, c.Destination, 200);
    TDeviceContext a(row), b(col);
    a.StretchBlt(0, 0, c.Destination, 1, src, 0, 0, c.Source, 1);
    b.StretchBlt(0, 0, 1, c.Destination, column, 0, 0, 1, c.Source);
    std::vector<int> got, gotRows;
    for (int x = 0; x < c.Destination; ++x)
        got.push_back(row.Pixel(x, 0));
    for (int y = 0; y < c.Destination; ++y)
        gotRows.push_back(col.Pixel(0, y));
    EXPECT_EQ(got, c.Columns);
    EXPECT_EQ(gotRows, c.Columns);
    // StretchedBitmap has to follow the same rule as StretchBlt, including the size of its result.
    EXPECT_EQ(StretchedBitmap(src, c.Destination, 1), row);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RasterStretchRule,
    ::testing::Values(TStretchCase{23, 6, {1, 5, 9, 13, 17, 21}}, // stitch texture, 300%
                      TStretchCase{23, 8, {1, 4, 7, 10, 12, 15, 18, 21}},
                      TStretchCase{40, 5, {4, 12, 20, 28, 36}}, // symbol to a 5-pixel face
                      TStretchCase{40, 7, {2, 8, 14, 20, 25, 31, 37}},
                      TStretchCase{2, 5, {0, 0, 1, 1, 1}}, TStretchCase{3, 3, {0, 1, 2}},
                      TStretchCase{4, 2, {1, 3}}, TStretchCase{1, 4, {0, 0, 0, 0}},
                      TStretchCase{3, 7, {0, 0, 1, 1, 1, 2, 2}}),
    [](const ::testing::TestParamInfo<TStretchCase>& info) {
        // Builds names such as From23To6. Test names must be unique within the suite, so two table
        // rows cannot share both sizes.
        return "From" + std::to_string(info.param.Source) + "To" +
               std::to_string(info.param.Destination);
    });

TEST(RasterStretch, ClippingDoesNotChangeThePickedPixels) {
    TBitmap src(23, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            src.SetPixel(x, y, uint8_t(x * 11 + y * 3));
    TBitmap full(30, 20, 0);
    TDeviceContext a(full);
    // The destination covers x from -3 to 29 and y from -2 to 16, so the bitmap itself already
    // cuts the left and top edges.
    a.StretchBlt(-3, -2, 33, 19, src, 0, 0, 23, 17);
    TBitmap clipped(30, 20, 0);
    TDeviceContext b(clipped);
    b.SetClipRect({4, 3, 19, 14});
    // The picked source pixels depend on the whole destination rectangle. Working out the scale
    // from the visible part alone would shift them and show up here.
    b.StretchBlt(-3, -2, 33, 19, src, 0, 0, 23, 17);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(clipped.Pixel(x, y),
                      TRect({4, 3, 19, 14}).Contains(x, y) ? full.Pixel(x, y) : 0)
                << x << "," << y;
}

// The scale comes from the requested sizes, 4 / 2 = 2, even where the source has no pixels. The
// one existing pixel becomes 2 x 2 and is not spread over the whole target.
TEST(RasterStretch, SourceRectangleOutsideTheSourceDrawsOnlyTheExistingPart) {
    const TBitmap src = FromPicture({"#o", "ox"});
    TBitmap dst(4, 4, 255);
    TDeviceContext dc(dst);
    // source (1,1)..(3,3): only (1,1) exists; it maps onto the top-left 2 x 2
    dc.StretchBlt(0, 0, 4, 4, src, 1, 1, 2, 2);
    EXPECT_EQ(Picture(dst), (Rows{"xxWW", "xxWW", "WWWW", "WWWW"}));
    dc.StretchBlt(0, 0, 0, 4, src, 0, 0, 2, 2); // non-positive sizes draw nothing
    dc.StretchBlt(0, 0, 4, 4, src, 0, 0, 0, 2);
    EXPECT_EQ(Picture(dst), (Rows{"xxWW", "xxWW", "WWWW", "WWWW"}));
}

TEST(RasterMono, OpaqueCopyMapsZeroAndOneToPixels) {
    const TBitmap mono = FromPicture({".#.", "#.#"});
    TBitmap dst(3, 2, 7);
    TDeviceContext dc(dst);
    dc.MonoBlt(0, 0, 3, 2, mono, 0, 0); // default: 0 black, 1 white
    EXPECT_EQ(Picture(dst), (Rows{".W.", "W.W"}));

    TDeviceColourTable table;
    TDeviceContext pc(dst, table);
    // The colour pair is ordered zero first, then one. Source pixel (0, 0) is 0 and takes palette
    // entry 1; (1, 0) is 1 and takes entry 2.
    pc.MonoBlt(0, 0, 3, 2, mono, 0, 0, {PaletteIndex(1), PaletteIndex(2)});
    EXPECT_EQ(dst.Pixel(0, 0), DesignPixel(1));
    EXPECT_EQ(dst.Pixel(1, 0), DesignPixel(2));
}

TEST(RasterMono, TransparentModesDrawOnlyOneKindOfSourcePixel) {
    const TBitmap mono = FromPicture({".#.", "#.#"});
    TBitmap ones(3, 2, 3), zeros(3, 2, 3);
    TDeviceContext a(ones), b(zeros);
    // Both calls pass the same colour pair, and the mode decides which half of it is used. Skipped
    // source pixels leave the 3 of the target in place.
    a.MonoBlt(0, 0, 3, 2, mono, 0, 0, {TColour::Pixel(2), TColour::Pixel(1)}, EMonoMode::OnesOnly);
    b.MonoBlt(0, 0, 3, 2, mono, 0, 0, {TColour::Pixel(2), TColour::Pixel(1)}, EMonoMode::ZerosOnly);
    EXPECT_EQ(Picture(ones), (Rows{"x#x", "#x#"}));
    EXPECT_EQ(Picture(zeros), (Rows{"oxo", "xox"}));
}

TEST(RasterMono, StitchTextureMaskOredOntoACellImageWhitensTheBackground) {
    // Crosses mode: a black mask, the black-on-white texture stretched onto it
    // with OR, the mask ORed onto the cell image: white where the texture is
    // white, the cell's colours under the black cross.
    TBitmap texture(23, 23);
    // Two diagonal bands, each reaching 3 pixels to either side of its centre line, form the
    // cross. It is stored as 0 and the background as 1.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x)
            texture.SetPixel(x, y, (std::abs(x - y) <= 3 || std::abs(x + y - 22) <= 3) ? 0 : 1);
    TDeviceColourTable table;
    table.SetDesignEntry(5, {200, 30, 30});
    TBitmap image(6, 6, DesignPixel(5));
    TBitmap mask(6, 6, kPixelBlack);
    TDeviceContext m(mask, table);
    // The default colours turn 0 into black and 1 into white, and OR onto an all-black mask keeps
    // them unchanged.
    m.StretchMonoBlt(0, 0, 6, 6, texture, 0, 0, 23, 23, {}, EMonoMode::Opaque, ERop::SrcPaint);
    TDeviceContext dc(image, table);
    // Black is 0 and white is 255, so OR keeps the cell's pixel under the cross and forces 255
    // elsewhere, whatever the cell held.
    dc.BitBlt(0, 0, 6, 6, mask, 0, 0, ERop::SrcPaint);
    std::vector<std::string> rows;
    for (int y = 0; y < 6; ++y) {
        std::string row;
        for (int x = 0; x < 6; ++x)
            row += image.Pixel(x, y) == DesignPixel(5) ? 'X' : image.Pixel(x, y) == 255 ? '.' : '?';
        rows.push_back(row);
    }
    // source pixels 1, 5, 9, 13, 17, 21 in both directions
    EXPECT_EQ(rows, (Rows{"X....X", ".X..X.", "..XX..", "..XX..", ".X..X.", "X....X"}));
}

TEST(RasterMono, StretchedSymbolCopiesBlackAndWhite) {
    TBitmap symbol(40, 40, 1); // white
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            symbol.SetPixel(x, y, 0); // black top-left quarter
    // The value 100 has no character of its own, so untouched pixels print as ? and the edges of
    // the 5 x 5 area stand out.
    TBitmap cell(8, 8, 100);
    TDeviceContext dc(cell);
    dc.StretchMonoBlt(1, 1, 5, 5, symbol, 0, 0, 40, 40);
    // columns 4, 12, 20, 28, 36 of the symbol: the first two are black
    EXPECT_EQ(Picture(cell), (Rows{"????????", "?..WWW??", "?..WWW??", "?WWWWW??", "?WWWWW??",
                                   "?WWWWW??", "????????", "????????"}));
}

TEST(RasterMono, DrawMonoBitmapIsTextOutput) {
    const TBitmap text = FromPicture({"#..#", ".##."});
    TDeviceColourTable table;
    TBitmap dst(6, 3, 3);
    TDeviceContext dc(dst, table);
    // With one colour just the ones are drawn and the zeros stay as they were. The next call adds
    // a second colour, which fills the zeros too.
    dc.DrawMonoBitmap(1, 1, text, TColour::Pixel(1));
    EXPECT_EQ(Picture(dst), (Rows{"xxxxxx", "x#xx#x", "xx##xx"}));
    dc.DrawMonoBitmap(1, 0, text, TColour::Pixel(2), TColour::Pixel(0));
    EXPECT_EQ(Picture(dst), (Rows{"xo..ox", "x.oo.x", "xx##xx"}));
    dc.DrawMonoBitmap(0, 0, text, PaletteIndex(7));
    EXPECT_EQ(dst.Pixel(0, 0), DesignPixel(7));
}

TEST(RasterMono, MaskOfPixelMarksEqualPixels) {
    const TBitmap src = FromPicture({"W#W", "oWW"});
    // The mask holds 1 where the pixel equals the key and 0 elsewhere, the form MonoBlt takes as a
    // source.
    EXPECT_EQ(Picture(MaskOfPixel(src, kPixelWhite)), (Rows{"#.#", ".##"}));
}

TEST(RasterFill, FillsIgnoreTheDrawModeAndPatBltOperations) {
    TBitmap bitmap(5, 3, 2);
    TDeviceContext dc(bitmap);
    // Invert stays set for the rest of the test, so every later fill also shows that it ignores
    // the mode.
    dc.SetDrawMode(EDrawMode::Invert);
    dc.FillRect({1, 0, 3, 2}, TColour::Pixel(1));
    EXPECT_EQ(Picture(bitmap), (Rows{"o##oo", "o##oo", "ooooo"}));
    dc.FillWhite({0, 2, 5, 3});
    // The rectangle reaches past the 5 x 3 bitmap and is cut to column 4.
    dc.PatBlt({4, 0, 9, 9}, ERop::Blackness);
    EXPECT_EQ(Picture(bitmap), (Rows{"o##o.", "o##o.", "WWWW."}));
    // Inversion turns p into 255 - p: 2 becomes 253, 1 becomes 254 and 255 becomes 0. A second
    // pass restores all of them.
    dc.InvertRect({0, 0, 2, 3});
    EXPECT_EQ(bitmap.Pixel(0, 0), 253);
    EXPECT_EQ(bitmap.Pixel(1, 0), 254);
    EXPECT_EQ(bitmap.Pixel(0, 2), 0);
    dc.InvertRect({0, 0, 2, 3});
    EXPECT_EQ(Picture(bitmap), (Rows{"o##o.", "o##o.", "WWWW."}));
    dc.SetBrush(TBrush::Solid(TColour::Pixel(3)));
    // SrcCopy has no source bitmap here, so it takes the pixel from the brush.
    dc.PatBlt({0, 0, 1, 1}, ERop::SrcCopy);
    EXPECT_EQ(bitmap.Pixel(0, 0), 3);
    dc.FillRect({3, 2, 1, 0}, TColour::Pixel(0)); // inverted: nothing
    EXPECT_EQ(bitmap.Pixel(2, 1), 1);
}

TEST(RasterPixels, GetAndSetHonourOriginAndClip) {
    TDeviceColourTable table;
    table.SetDesignEntry(9, {1, 2, 3});
    TBitmap bitmap(4, 4, 0);
    TDeviceContext dc(bitmap, table);
    dc.SetOrigin({2, 2});
    // The clip is in bitmap coordinates and the origin does not move it. Position (2, 2) would lie
    // inside {1, 1, 3, 3} if read directly, but it maps to bitmap (0, 0) and is clipped.
    dc.SetClipRect({1, 1, 3, 3});
    dc.SetPixel(3, 3, PaletteIndex(9)); // bitmap (1, 1)
    dc.SetPixel(2, 2, PaletteIndex(9)); // bitmap (0, 0): clipped
    EXPECT_EQ(bitmap.Pixel(1, 1), DesignPixel(9));
    EXPECT_EQ(bitmap.Pixel(0, 0), 0);
    EXPECT_EQ(dc.GetPixel(3, 3), DesignPixel(9));
    // Reads obey the clip as well: -1 means no readable pixel, which no stored byte from 0 to 255
    // can be confused with.
    EXPECT_EQ(dc.GetPixel(2, 2), -1);
    EXPECT_EQ(dc.GetPixel(100, 3), -1);
    EXPECT_EQ(dc.GetPixelRgb(3, 3), (TDeviceRgb{1, 2, 3}));
    dc.SetDrawMode(EDrawMode::Invert); // SetPixel writes the colour regardless
    dc.SetPixel(4, 4, TColour::Pixel(5));
    EXPECT_EQ(bitmap.Pixel(2, 2), 5);
}

TEST(RasterState, SaveAndRestore) {
    TBitmap bitmap(10, 10, 0);
    TDeviceContext dc(bitmap);
    // Taken before any change, so it holds the defaults that are expected again at the end.
    const TDcState saved = dc.State();
    dc.SetOrigin({3, 4});
    // The clip is cut to the 10 x 10 bitmap on reading back, and the origin (3, 4) set before it
    // does not shift it.
    dc.SetClipRect({-5, 2, 50, 8});
    EXPECT_EQ(dc.ClipRect(), (TRect{0, 2, 10, 8}));
    dc.SetPen(TPen::Solid(TColour::Pixel(4), 3));
    dc.SetDrawMode(EDrawMode::Xor);
    dc.SetState(saved);
    EXPECT_EQ(dc.Origin(), (TPoint{0, 0}));
    EXPECT_EQ(dc.ClipRect(), (TRect{0, 0, 10, 10}));
    EXPECT_EQ(dc.Pen(), TPen::Solid(TColour::Pixel(kPixelBlack)));
    EXPECT_EQ(dc.DrawMode(), EDrawMode::Copy);
}

} // namespace
} // namespace lw
