#pragma once
// A TrueType font made of symbol outlines, so that a PDF keeps each symbol
// once (as a glyph) however often it is printed. Plain C++: the bytes are
// handed to the font system of the platform.
//
// Glyph n (1-based, in outline order) is outline n scaled to a square em of
// kSymbolFontEm units, bottom on the baseline, advance one em; it maps to
// the code point kSymbolFontFirstCode + n - 1. Glyph 0 is an empty .notdef.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/print_canvas.h"

namespace lw {

inline constexpr int32_t kSymbolFontEm = 1000;
inline constexpr char32_t kSymbolFontFirstCode = 0xE001; // private use area

// The font file; empty when there are more outlines than code points left
// in the private use area or a contour has fewer than three points.
std::vector<uint8_t> SymbolFontData(std::span<const TSymbolOutline> outlines,
                                    const std::string& family);

} // namespace lw
