#include "render/object_font.h"

#include <algorithm>
#include <cstring>

namespace lw {

namespace {
constexpr const char* kDefaultFace = "Times New Roman";

int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}
} // namespace

TLogFont DefaultTextFont() {
    TLogFont f;
    f.lfHeight = 30;
    f.lfWeight = 400;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 2;
    std::strncpy(f.lfFaceName, kDefaultFace, sizeof f.lfFaceName - 1);
    return f;
}

TFontSpec FontSpecOf(const TLogFont& font) {
    TFontSpec spec;
    // The record's name may fill all 32 bytes without a terminating zero.
    const size_t n = strnlen(font.lfFaceName, sizeof font.lfFaceName);
    spec.FaceName = n ? std::string(font.lfFaceName, n) : std::string(kDefaultFace);
    spec.Height = font.lfHeight;
    spec.Width = font.lfWidth;
    spec.Weight = font.lfWeight;
    spec.Italic = font.lfItalic != 0;
    spec.Underline = font.lfUnderline != 0;
    spec.StrikeOut = font.lfStrikeOut != 0;
    return spec;
}

void TakeChosenFont(TLogFont& font, const TFontSpec& chosen) {
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, chosen.FaceName.c_str(), sizeof font.lfFaceName - 1);
    font.lfWeight = Clamp16(chosen.Weight);
    font.lfItalic = chosen.Italic ? 1 : 0;
    font.lfHeight = Clamp16(chosen.Height);
    font.lfWidth = Clamp16(chosen.Width);
}

} // namespace lw
