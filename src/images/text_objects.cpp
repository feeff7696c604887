#include "images/text_objects.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "render/object_font.h"

namespace lw {

namespace {

// The largest value 1..kFitFontLimit at which `fits` holds, raising it one
// at a time from 1 until it fails; 0 when 1 does not fit.
template <class Fits> int16_t LargestFitting(Fits&& fits) {
    int32_t v = 0;
    while (v < kFitFontLimit && fits(v + 1))
        ++v;
    return static_cast<int16_t>(v);
}

} // namespace

std::string TextObjectText(const TDesignObject& o) {
    return std::string(o.Text, strnlen(o.Text, sizeof o.Text));
}

void SetTextObjectText(TDesignObject& o, const std::string& s) {
    std::memset(o.Text, 0, sizeof o.Text);
    std::memcpy(o.Text, s.data(), std::min(s.size(), sizeof o.Text - 1));
}

TSize TextObjectExtent(const TDesignObject& o, TTextSource& text) {
    return text.TextExtent(FontSpecOf(o.Font), TextObjectText(o));
}

void SetTextObjectBox(TDesignObject& o, TTextSource& text) {
    const TSize e = TextObjectExtent(o, text);
    o.W = std::max(1, e.Width);
    o.H = std::max(1, e.Height);
}

void FitFontToBox(TDesignObject& o, TTextSource& text) {
    if (o.Kind != kObjectText) return;
    const std::string s = TextObjectText(o);
    o.Font.lfHeight = 0;
    o.Font.lfWidth = 0;
    TLogFont trial = o.Font;
    o.Font.lfHeight = LargestFitting([&](int32_t h) {
        trial.lfHeight = static_cast<int16_t>(h);
        return text.TextExtent(FontSpecOf(trial), s).Height <= o.H;
    });
    trial.lfHeight = o.Font.lfHeight;
    o.Font.lfWidth = LargestFitting([&](int32_t w) {
        trial.lfWidth = static_cast<int16_t>(w);
        return text.TextExtent(FontSpecOf(trial), s).Width <= o.W;
    });
}

} // namespace lw
