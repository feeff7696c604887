#pragma once
// Text objects: their text, their extent, fitting their font to a box (the
// Text tool's dialogs are in images/ui/text_object_dialogs.h). One pixel of
// the rendered text is one stitch, so an object's W and H are its text's
// extent in pixels (GetTextExtent through the text source), never below 1.
#include <cstdint>
#include <string>

#include "model/design.h"
#include "platform/raster/geometry.h"
#include "platform/raster/text_source.h"

namespace lw {

// The buffer the Text Input dialog gets: 29 characters are kept.
inline constexpr int32_t kTextObjectMaxLength = 30;
// The largest font height and width the fitting tries. A font that stops
// growing (the rasteriser draws nothing above 4000 pixels) would keep the
// fitting loops going for ever; at this bound they stop with what they
// reached.
inline constexpr int32_t kFitFontLimit = 4000;

// The object's text measured in its font; (0, 0) without fonts.
TSize TextObjectExtent(const TDesignObject& object, TTextSource& text);
// W and H := the extent, each at least 1.
void SetTextObjectBox(TDesignObject& object, TTextSource& text);

// The object's text: its Text up to the first zero.
std::string TextObjectText(const TDesignObject& object);
// Text := `text`, cut to what the field keeps, the rest zero.
void SetTextObjectText(TDesignObject& object, const std::string& text);

// After the box was changed (W x H cells): the font's height and width 0,
// then the height raised one at a time while the text still fits the box's
// height, then the width the same against the box's width; the largest
// that fit stay (0 when even 1 does not). Each loop tries at most
// kFitFontLimit values. Nothing for a picture object; the box stays as it is.
void FitFontToBox(TDesignObject& object, TTextSource& text);

} // namespace lw
