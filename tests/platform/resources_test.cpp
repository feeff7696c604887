#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/raster/device_context.h"
#include "resources/bitmaps.h"
#include "resources/pbm.h"

namespace lw {
namespace {

using TPixels = std::vector<uint8_t>;

TPixels PixelsOf(const TBitmap& b) {
    return TPixels(b.Data(), b.Data() + b.Width() * b.Height());
}

bool IsMono(const TBitmap& b) {
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != kMonoBlack && b.Pixel(x, y) != kMonoWhite) return false;
    return true;
}

int BlackCount(const TBitmap& b) {
    int n = 0;
    for (uint8_t p : PixelsOf(b))
        n += p == kMonoBlack;
    return n;
}

int BlackInRow(const TBitmap& b, int32_t y) {
    int n = 0;
    for (int32_t x = 0; x < b.Width(); ++x)
        n += b.Pixel(x, y) == kMonoBlack;
    return n;
}

int BlackInColumn(const TBitmap& b, int32_t x) {
    int n = 0;
    for (int32_t y = 0; y < b.Height(); ++y)
        n += b.Pixel(x, y) == kMonoBlack;
    return n;
}

TBitmap MirroredLeftRight(const TBitmap& b) {
    TBitmap out(b.Width(), b.Height());
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            out.SetPixel(b.Width() - 1 - x, y, b.Pixel(x, y));
    return out;
}

TBitmap MirroredTopBottom(const TBitmap& b) {
    TBitmap out(b.Width(), b.Height());
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            out.SetPixel(x, b.Height() - 1 - y, b.Pixel(x, y));
    return out;
}

TBitmap Transposed(const TBitmap& b) {
    TBitmap out(b.Height(), b.Width());
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            out.SetPixel(y, x, b.Pixel(x, y));
    return out;
}

// Every black pixel of `part` is black in `whole`.
bool BlackSubset(const TBitmap& part, const TBitmap& whole) {
    for (int32_t y = 0; y < part.Height(); ++y)
        for (int32_t x = 0; x < part.Width(); ++x)
            if (part.Pixel(x, y) == kMonoBlack && whole.Pixel(x, y) != kMonoBlack) return false;
    return true;
}

TEST(SymbolBitmaps, AreTwoHundredAndTwentyMonochromeFortyByFortyPictures) {
    for (int n = 1; n <= kSymbolBitmapCount; ++n) {
        const TBitmap& s = SymbolBitmap(n);
        ASSERT_EQ(s.Width(), 40) << n;
        ASSERT_EQ(s.Height(), 40) << n;
        EXPECT_TRUE(IsMono(s)) << n;
        EXPECT_GT(BlackCount(s), 0) << n;
        if (n != 1) {
            EXPECT_LT(BlackCount(s), 40 * 40) << "only symbol 1 is solid: " << n;
        }
    }
}

// Symbol view stretches a symbol onto CellWidth - 1 pixels; 23, 11, 7 and 5 are the sizes at
// the zoom levels whose cells are 24, 12, 8 and 6 pixels wide. The same stretch as the view.
TEST(SymbolBitmaps, StayDistinctWhenShrunkToEverySymbolSizeOfTheDesignWindow) {
    for (int32_t side : {40, 23, 11, 8, 7, 5}) {
        std::set<TPixels> seen;
        for (int n = 1; n <= kSymbolBitmapCount; ++n) {
            const TBitmap shrunk = StretchedBitmap(SymbolBitmap(n), side, side);
            EXPECT_TRUE(seen.insert(PixelsOf(shrunk)).second)
                << "symbol " << n << " repeats an earlier one at " << side << " x " << side;
        }
    }
}

TEST(SymbolBitmaps, NeighboursDifferClearlyAtFivePixels) {
    // Default palette entry i has symbol i, so neighbours in the strip are n and n + 1.
    for (int n = 1; n < kSymbolBitmapCount; ++n) {
        const TPixels a = PixelsOf(StretchedBitmap(SymbolBitmap(n), 5, 5));
        const TPixels b = PixelsOf(StretchedBitmap(SymbolBitmap(n + 1), 5, 5));
        int differing = 0;
        for (size_t i = 0; i < a.size(); ++i)
            differing += a[i] != b[i];
        EXPECT_GE(differing, 2) << "symbols " << n << " and " << n + 1;
    }
}

TEST(SymbolBitmaps, TheFirstFiveHaveTheirFixedShapes) {
    const TBitmap& square = SymbolBitmap(1);
    EXPECT_EQ(BlackCount(square), 40 * 40);

    const TBitmap& disc = SymbolBitmap(2);
    EXPECT_EQ(disc.Pixel(20, 20), kMonoBlack);
    EXPECT_EQ(disc.Pixel(20, 1), kMonoBlack);
    EXPECT_EQ(disc.Pixel(1, 20), kMonoBlack);
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}, {4, 4}, {35, 35}})
        EXPECT_EQ(disc.Pixel(x, y), kMonoWhite) << x << "," << y;

    const TBitmap& triangle = SymbolBitmap(3);
    EXPECT_GT(BlackInRow(triangle, 6), 30);
    EXPECT_LT(BlackInRow(triangle, 33), 8);
    EXPECT_GT(BlackInRow(triangle, 33), 0);
    for (int32_t y = 5; y < 34; ++y)
        EXPECT_GE(BlackInRow(triangle, y), BlackInRow(triangle, y + 1));
    EXPECT_EQ(triangle.Pixel(20, 20), kMonoBlack);

    const TBitmap& outlined = SymbolBitmap(4);
    const TBitmap& solid = SymbolBitmap(5);
    for (const TBitmap* d : {&outlined, &solid}) {
        for (auto [x, y] : {std::pair{20, 3}, {3, 20}, {36, 20}, {20, 36}})
            EXPECT_EQ(d->Pixel(x, y), kMonoBlack) << x << "," << y;
        for (auto [x, y] : {std::pair{2, 2}, {37, 2}, {2, 37}, {37, 37}})
            EXPECT_EQ(d->Pixel(x, y), kMonoWhite) << x << "," << y;
    }
    EXPECT_EQ(outlined.Pixel(20, 20), kMonoWhite);
    EXPECT_EQ(solid.Pixel(20, 20), kMonoBlack);
    EXPECT_TRUE(BlackSubset(outlined, solid));
}

TEST(SymbolBitmaps, NumbersOutsideTheRangeGiveSymbolOne) {
    for (int n : {0, -1, 221, 255, 1000})
        EXPECT_EQ(&SymbolBitmap(n), &SymbolBitmap(1)) << n;
}

TEST(StitchTexture, IsTheCrossOfTwoDiagonalStrokesSevenPixelsWide) {
    const TBitmap& t = StitchTexture();
    ASSERT_EQ(t.Width(), 23);
    ASSERT_EQ(t.Height(), 23);
    for (int32_t y = 0; y < 23; ++y)
        for (int32_t x = 0; x < 23; ++x) {
            const bool black = std::abs(x - y) <= 3 || std::abs(x + y - 22) <= 3;
            EXPECT_EQ(t.Pixel(x, y), black ? kMonoBlack : kMonoWhite) << x << "," << y;
        }
}

TEST(BitmapResources, AreFoundByNameIgnoringCase) {
    struct TCase {
        const char* Name;
        const TBitmap* Expected;
    };
    const TCase cases[] = {
        {"symbol_12", &SymbolBitmap(12)},
        {"SYMBOL_12", &SymbolBitmap(12)},
        {"Symbol_220", &SymbolBitmap(220)},
        {"SYMBOL_1", &SymbolBitmap(1)},
        {"TOOL_3", &ToolBitmap(3)},
        {"tool_16", &ToolBitmap(16)},
        {"Tool_22", &ToolBitmap(22)},
        {"BLANK_TOOL", &BlankToolBitmap()},
        {"blank_tool", &BlankToolBitmap()},
        {"ARROW_1", &ArrowBitmap(1)},
        {"arrow_4", &ArrowBitmap(4)},
        {"STITCH", &StitchTexture()},
        {"stitch", &StitchTexture()},
        {"XICON", &IconBitmap()},
        {"xIcon", &IconBitmap()},
        {"WAITCURSOR", &WaitCursorBitmap()},
        {"waitcursor", &WaitCursorBitmap()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FindBitmapResource(c.Name), c.Expected) << c.Name;

    for (const char* unknown :
         {"", "SYMBOL_0", "SYMBOL_221", "SYMBOL_012", "SYMBOL_", "SYMBOL12", " SYMBOL_1",
          "SYMBOL_1 ", "TOOL_0", "TOOL_23", "ARROW_5", "WAITCURSOR_", "ICON", "symbol_-1"})
        EXPECT_EQ(FindBitmapResource(unknown), nullptr) << '"' << unknown << '"';
}

// The two planes of a cursor: the black pixels are shown, the hot spot lies on
// the picture, and the hourglass has white inside its black outline.
TEST(WaitCursorBitmap, IsAnHourglassInTwoPlanes) {
    const TBitmap& picture = WaitCursorBitmap();
    const TBitmap& mask = WaitCursorMask();
    ASSERT_EQ(picture.Width(), kWaitCursorSide);
    ASSERT_EQ(picture.Height(), kWaitCursorSide);
    ASSERT_EQ(mask.Width(), kWaitCursorSide);
    ASSERT_EQ(mask.Height(), kWaitCursorSide);
    int black = 0, white = 0;
    for (int32_t y = 0; y < kWaitCursorSide; ++y)
        for (int32_t x = 0; x < kWaitCursorSide; ++x) {
            const uint8_t p = picture.Pixel(x, y), m = mask.Pixel(x, y);
            ASSERT_TRUE(p == kMonoBlack || p == kMonoWhite);
            ASSERT_TRUE(m == kMonoBlack || m == kMonoWhite);
            if (p == kMonoBlack) {
                EXPECT_EQ(m, kMonoBlack) << "black but not shown at " << x << "," << y;
                ++black;
            } else if (m == kMonoBlack) {
                ++white;
            }
        }
    EXPECT_GT(black, 100);
    EXPECT_GT(white, 50);
    EXPECT_EQ(mask.Pixel(kWaitCursorHotX, kWaitCursorHotY), kMonoBlack);
    EXPECT_EQ(mask.Pixel(0, 0), kMonoWhite) << "the corners are transparent";
}

TEST(ToolBitmaps, AreDistinctMonochromePicturesOnePerTool) {
    std::set<TPixels> seen;
    for (int n = 1; n <= kToolBitmapCount; ++n) {
        const TBitmap& t = ToolBitmap(n);
        ASSERT_EQ(t.Width(), 23) << n;
        ASSERT_EQ(t.Height(), 23) << n;
        EXPECT_TRUE(IsMono(t)) << n;
        EXPECT_GT(BlackCount(t), 20) << n;
        EXPECT_TRUE(seen.insert(PixelsOf(t)).second) << "tool " << n;
    }
    ASSERT_EQ(kToolBitmapCount, 22);
    for (int n : {0, kToolBitmapCount + 1, -3}) {
        EXPECT_EQ(ToolBitmap(n).Width(), 23);
        EXPECT_EQ(ToolBitmap(n).Height(), 23);
        EXPECT_EQ(BlackCount(ToolBitmap(n)), 0) << n;
    }
}

TEST(ToolBitmaps, HalfStitchPicturesAreTheCrossLessOneArm) {
    const TBitmap& cross = ToolBitmap(1);
    EXPECT_EQ(MirroredLeftRight(cross), cross);
    EXPECT_EQ(MirroredTopBottom(cross), cross);
    // Tools 2..5 drop the lower-left, upper-right, upper-left and lower-right arm.
    struct TCase {
        int Tool;
        int32_t X, Y; // a pixel on the missing arm
    };
    const TCase cases[] = {{2, 6, 16}, {3, 16, 6}, {4, 6, 6}, {5, 16, 16}};
    const int32_t arms[][2] = {{6, 6}, {16, 6}, {6, 16}, {16, 16}};
    for (const TCase& c : cases) {
        const TBitmap& half = ToolBitmap(c.Tool);
        EXPECT_TRUE(BlackSubset(half, cross)) << c.Tool;
        EXPECT_EQ(cross.Pixel(c.X, c.Y), kMonoBlack) << c.Tool;
        EXPECT_EQ(half.Pixel(c.X, c.Y), kMonoWhite) << c.Tool;
        for (const auto& arm : arms) {
            if (arm[0] != c.X || arm[1] != c.Y) {
                EXPECT_EQ(half.Pixel(arm[0], arm[1]), kMonoBlack) << c.Tool;
            }
        }
    }
}

TEST(ToolBitmaps, BackStitchPicturesShowTheirEdgeOrDiagonal) {
    const TBitmap& top = ToolBitmap(6);
    const TBitmap& left = ToolBitmap(7);
    EXPECT_EQ(Transposed(top), left);
    EXPECT_GE(BlackInRow(top, 3), 19);
    EXPECT_LT(BlackInRow(top, 11), 5);
    EXPECT_EQ(MirroredLeftRight(ToolBitmap(8)), ToolBitmap(9));
    const TBitmap& fall = ToolBitmap(8);
    EXPECT_EQ(fall.Pixel(6, 6), kMonoBlack);
    EXPECT_EQ(fall.Pixel(16, 16), kMonoBlack);
    EXPECT_EQ(fall.Pixel(16, 6), kMonoWhite);
}

TEST(ToolBitmaps, BlankToolIsTheSpareTileWithTheButtonGap) {
    const TBitmap& blank = BlankToolBitmap();
    ASSERT_EQ(blank.Width(), 24);
    ASSERT_EQ(blank.Height(), 24);
    EXPECT_TRUE(IsMono(blank));
    EXPECT_EQ(BlackInRow(blank, 23), 24);
    EXPECT_EQ(BlackInColumn(blank, 23), 24);
    EXPECT_LT(BlackInRow(blank, 11), 23);
}

TEST(ArrowBitmaps, PointLeftRightUpAndDown) {
    for (int n = 1; n <= kArrowBitmapCount; ++n) {
        ASSERT_EQ(ArrowBitmap(n).Width(), 23) << n;
        ASSERT_EQ(ArrowBitmap(n).Height(), 23) << n;
        EXPECT_TRUE(IsMono(ArrowBitmap(n))) << n;
    }
    const TBitmap& left = ArrowBitmap(1);
    EXPECT_GT(BlackCount(left), 80);
    // The tip is narrow, the base wide.
    EXPECT_LT(BlackInColumn(left, 6), BlackInColumn(left, 16));
    EXPECT_EQ(MirroredLeftRight(left), ArrowBitmap(2));
    EXPECT_EQ(Transposed(left), ArrowBitmap(3));
    EXPECT_EQ(MirroredTopBottom(ArrowBitmap(3)), ArrowBitmap(4));
    EXPECT_EQ(BlackCount(ArrowBitmap(0)), 0);
    EXPECT_EQ(BlackCount(ArrowBitmap(5)), 0);
}

TEST(IconBitmap, IsASixtyFourPixelMonochromePicture) {
    const TBitmap& icon = IconBitmap();
    ASSERT_EQ(icon.Width(), 64);
    ASSERT_EQ(icon.Height(), 64);
    EXPECT_TRUE(IsMono(icon));
    // A black frame around a picture of both colours.
    EXPECT_EQ(BlackInRow(icon, 0), 64);
    EXPECT_EQ(BlackInRow(icon, 63), 64);
    EXPECT_EQ(BlackInColumn(icon, 0), 64);
    EXPECT_EQ(BlackInColumn(icon, 63), 64);
    const int inner = BlackCount(icon) - 4 * 2 * 62;
    EXPECT_GT(inner, 60 * 60 / 4);
    EXPECT_LT(inner, 60 * 60 * 3 / 4);
}

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(Pbm, DecodesPlainAndRawBitmapsWithInkAsBlack) {
    const std::string plain = "P1\n# a comment\n3 2 # another\n1 0 1\n0 1\n0\n";
    const TPbmResult a = DecodePbm(Bytes(plain));
    ASSERT_TRUE(a.Bitmap) << a.Message;
    EXPECT_EQ(PixelsOf(*a.Bitmap), (TPixels{0, 1, 0, 1, 0, 1}));

    // 10 pixels a row: two bytes, the last six bits padding.
    const std::string raw = std::string("P4\n10 2\n") + "\x80\x40" + "\xFF\xC0";
    const TPbmResult b = DecodePbm(Bytes(raw));
    ASSERT_TRUE(b.Bitmap) << b.Message;
    ASSERT_EQ(b.Bitmap->Width(), 10);
    EXPECT_EQ(PixelsOf(*b.Bitmap), (TPixels{0, 1, 1, 1, 1, 1, 1, 1, 1, 0, //
                                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    const TPbmResult dense = DecodePbm(Bytes("P1 2 2 0110"));
    ASSERT_TRUE(dense.Bitmap) << dense.Message;
    EXPECT_EQ(PixelsOf(*dense.Bitmap), (TPixels{1, 0, 0, 1}));
}

TEST(Pbm, RejectsMalformedDataWithAMessage) {
    const std::string cases[] = {
        "",
        "P",
        "P2\n2 2\n0 0 0 0\n",
        "P1\n",
        "P1\n0 3\n",
        "P1\n3\n",
        "P1\n3 x\n",
        "P1\n4097 1\n",
        "P1\n99999999999999999999 1\n",
        "P1\n2 2\n1 0 1\n",
        "P1\n2 2\n1 0 2 1\n",
        "P4\n16 2\n\x01\x02\x03",
        "P4\n8 1",
        "P4\n8 1x\x01",
    };
    for (const std::string& c : cases) {
        const TPbmResult r = DecodePbm(Bytes(c));
        EXPECT_FALSE(r.Bitmap) << '"' << c << '"';
        EXPECT_FALSE(r.Message.empty()) << '"' << c << '"';
    }
}

} // namespace
} // namespace lw
