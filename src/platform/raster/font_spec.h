#pragma once
// TFontSpec: a font as the program asks for it, in the terms of the Windows
// LOGFONT record that design files store, for the platform's text rasteriser
// (platform/core/text_rasteriser.h).
#include <cstdint>
#include <string>

namespace lw {

struct TFontSpec {
    // Family name; fontconfig substitutes a metric-compatible face where
    // needed ("Times New Roman" -> Liberation Serif).
    std::string FaceName = "Times New Roman";
    // As lfHeight: > 0 the cell height in pixels (ascent + descent, which is
    // the height TextExtent reports); < 0 minus the character (em) height;
    // 0 the default, a character height of 16 pixels.
    int32_t Height = 0;
    // As lfWidth: the average character width in pixels (the glyphs are
    // stretched horizontally to reach it); 0 keeps the face's own proportions.
    int32_t Width = 0;
    // As lfWeight: 1..1000, 400 normal, 700 bold; 0 means 400.
    int32_t Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TFontSpec&) const = default;
};

} // namespace lw
