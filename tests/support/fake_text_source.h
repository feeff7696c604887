#pragma once
// A TTextSource with known pixels, for tests that must not depend on the
// machine's fonts. Every character is a block charWidth x height: ink in
// all its columns but the last and in all rows but the first and the last.
// charWidth is the font's Width when positive, else half the height (at
// least 1); the height is Height, -Height for a negative one, 16 for 0,
// kept within MinHeight..MaxHeight.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/raster/text_source.h"

namespace lw::test {

class TFakeTextSource final : public TTextSource {
public:
    int32_t HeightOf(const TFontSpec& f) const {
        const int32_t h = f.Height > 0 ? f.Height : f.Height < 0 ? -f.Height : 16;
        return std::clamp(h, MinHeight, MaxHeight);
    }
    int32_t CharWidthOf(const TFontSpec& f) const {
        return f.Width > 0 ? f.Width : std::max(1, HeightOf(f) / 2);
    }
    TSize TextExtent(const TFontSpec& f, const std::string& text) override {
        ++Measured;
        return {int32_t(text.size()) * CharWidthOf(f), HeightOf(f)};
    }
    TBitmap RasteriseText(const TFontSpec& f, const std::string& text) override {
        ++Rasterised;
        const TSize e = TextExtent(f, text);
        TBitmap b(e.Width, e.Height, 0);
        const int32_t cw = CharWidthOf(f);
        for (int32_t y = 1; y + 1 < e.Height; ++y)
            for (int32_t x = 0; x < e.Width; ++x)
                if (x % cw != cw - 1) b.SetPixel(x, y, 1);
        return b;
    }
    // A font with a smallest size, and one that stops growing.
    int32_t MinHeight = 1;
    int32_t MaxHeight = 1 << 30;
    int Measured = 0;
    int Rasterised = 0;
};

} // namespace lw::test
