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
    TFontSpec result;
    // The record's name may fill all 32 bytes without a terminating zero.
    const size_t n = strnlen(font.lfFaceName, sizeof font.lfFaceName);
    result.FaceName = n ? std::string(font.lfFaceName, n) : std::string(kDefaultFace);
    result.Height = font.lfHeight;
    result.Width = font.lfWidth;
    result.Weight = font.lfWeight;
    result.Italic = font.lfItalic != 0;
    result.Underline = font.lfUnderline != 0;
    result.StrikeOut = font.lfStrikeOut != 0;
    return result;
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
