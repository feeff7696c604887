#pragma once
// The platform's font rasteriser: turns a line of text into a monochrome
// TBitmap (values 0/1, 1 = ink) with anti-aliasing off, for the raster device
// (TDeviceContext::DrawMonoBitmap) and for text objects, whose every ink pixel
// becomes a stitch. Qt's fonts need an application object; every function
// here calls EnsureGuiApplication first.
#include <string>

#include "platform/raster/bitmap.h"
#include "platform/raster/font_spec.h"
#include "platform/raster/geometry.h"
#include "platform/raster/text_source.h"

namespace lw {

// Makes sure a Qt application object exists (created on the "offscreen"
// platform when there is none; it lives until the process ends). False when
// fonts cannot be used. Defined in platform/core/qt_gui_application.cpp
// (platform/application.h declares it too).
bool EnsureGuiApplication();

// The GetTextExtent of `text`: Width = the advance width of the whole text,
// Height = the font's cell height (ascent + descent; equal to Height for a
// positive TFontSpec::Height). An empty text has width 0. (0, 0) when no
// fonts are available.
TSize TextExtent(const TFontSpec& font, const std::string& text);

// The text drawn at (0, 0) with its top at the top of the cell (baseline at
// the ascent) into a monochrome bitmap of exactly TextExtent(font, text);
// 1 = ink, 0 = paper. Ink falling outside that box (italic overhang) is cut
// off. Empty when the extent is empty.
TBitmap RasteriseText(const TFontSpec& font, const std::string& text);

// `text` is taken as UTF-8 when it is valid UTF-8, else as Windows-1252 (the
// 8-bit text of design files). Exposed for tests and callers that need the
// decoded characters.
std::u32string DecodeText(const std::string& text);

// The functions above as a TTextSource, for code below the platform. One
// object serves the whole process; it keeps no state of its own.
TTextSource& PlatformTextSource();

} // namespace lw
