#pragma once
// Text as monochrome pixels, for code that draws text objects (the renderer,
// the chart) without linking the platform. The platform's font rasteriser
// implements it (platform/core/text_rasteriser.h, PlatformTextSource); tests may
// supply their own.
#include <string>

#include "platform/raster/bitmap.h"
#include "platform/raster/font_spec.h"
#include "platform/raster/geometry.h"

namespace lw {

class TTextSource {
public:
    virtual ~TTextSource() = default;
    // The advance width of the whole text and the font's cell height; (0, 0)
    // when no fonts are available. An empty text has width 0.
    virtual TSize TextExtent(const TFontSpec& font, const std::string& text) = 0;
    // The text drawn with its top at the top of the cell into a monochrome
    // bitmap of exactly TextExtent(font, text); 1 = ink, 0 = paper.
    virtual TBitmap RasteriseText(const TFontSpec& font, const std::string& text) = 0;
};

} // namespace lw
