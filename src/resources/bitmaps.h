#pragma once
// The program's bitmap resources: the chart symbols SYMBOL_1..SYMBOL_220, the cross texture
// STITCH, the tool pictures TOOL_1..TOOL_22 and BLANK_TOOL, the palette strip's arrows
// ARROW_1..ARROW_4, the program icon XICON and the wait cursor WAITCURSOR.
//
// All of them are monochrome TBitmaps holding only kMonoBlack (0, ink) and kMonoWhite (1,
// background), the values a mono-to-colour copy of the raster device maps to black and white.
// They are decoded once, on first use, from PBM files embedded at build time, and live until
// the program ends; the references stay valid and the bitmaps never change.
#include <cstdint>
#include <string_view>

#include "platform/raster/bitmap.h"

namespace lw {

inline constexpr uint8_t kMonoBlack = 0;
inline constexpr uint8_t kMonoWhite = 1;

inline constexpr int kSymbolBitmapCount = 220;
inline constexpr int32_t kSymbolBitmapSide = 40;
inline constexpr int32_t kStitchTextureSide = 23;
inline constexpr int kToolBitmapCount = 22;
inline constexpr int32_t kToolBitmapSide = 23;
// The spare tile is copied as a 24 x 24 square: a 23 x 23 face and, along its right and
// bottom edges, the black one-pixel gap that separates the tool buttons.
inline constexpr int32_t kBlankToolSide = 24;
inline constexpr int kArrowBitmapCount = 4;
inline constexpr int32_t kArrowBitmapSide = 23;
inline constexpr int32_t kIconSide = 64;
inline constexpr int32_t kWaitCursorSide = 32;
inline constexpr int32_t kWaitCursorHotX = 15, kWaitCursorHotY = 15;

// SYMBOL_n, 40 x 40, black on white, all 220 distinct (also after nearest-neighbour shrinking
// to the symbol sizes of the design window, 23, 11, 7 and 5 pixels). 1 is a solid square, 2 a
// disc, 3 a downward triangle, 4 an outlined diamond, 5 a solid diamond. A number outside
// 1..220 gives symbol 1.
const TBitmap& SymbolBitmap(int n);

// STITCH, 23 x 23: pixel (x, y) is black exactly when |x - y| <= 3 or |x + y - 22| <= 3.
const TBitmap& StitchTexture();

// TOOL_n (1..22), 23 x 23, the picture of tool n - 1; another n gives an all-white picture.
const TBitmap& ToolBitmap(int n);

// BLANK_TOOL, 24 x 24 (see kBlankToolSide).
const TBitmap& BlankToolBitmap();

// ARROW_n, 23 x 23: 1 left, 2 right, 3 up, 4 down; another n gives an all-white picture.
const TBitmap& ArrowBitmap(int n);

// XICON, 64 x 64: cross stitches on gridded fabric.
const TBitmap& IconBitmap();

// WAITCURSOR, 32 x 32, an hourglass, in the two planes of a cursor: the picture (kMonoBlack
// where the cursor is black) and its mask (kMonoBlack where the cursor shows at all; a shown
// pixel that is not black is white). Its hot spot is (kWaitCursorHotX, kWaitCursorHotY).
const TBitmap& WaitCursorBitmap();
const TBitmap& WaitCursorMask();

// The bitmap resource of that name, ignoring case ("SYMBOL_12", "symbol_12", "Tool_3",
// "STITCH", "BLANK_TOOL", "XICON", "WAITCURSOR" for its picture); null for any other name. Numbers
// are written in decimal without leading zeros, as in the resource names.
const TBitmap* FindBitmapResource(std::string_view name);

} // namespace lw
