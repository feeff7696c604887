#pragma once
// The font chooser, shown through the modal seam. It works in points on a
// 96-dots-per-inch screen: a chosen size of s points returns
// Height = -round(s * 96 / 72) (a character height, as ChooseFont fills
// lfHeight), and the initial font's size is taken back the same way (a
// positive cell height is treated as a character height).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/raster/font_spec.h"

namespace lw {

class TWindow;

struct TFontRequest {
    TFontSpec Font;        // what the chooser shows first
    int32_t MinPoints = 1; // sizes offered
    int32_t MaxPoints = 99;
    std::string Caption = "Select a Font";
};

// The chosen face name, height, weight and italic flag (Width 0, Underline
// and StrikeOut as in request.Font), or nothing when the user cancelled.
std::optional<TFontSpec> ChooseFont(TWindow* owner, const TFontRequest& request);

// The conversions the chooser uses.
int32_t FontHeightOfPoints(int32_t points);
int32_t FontPointsOfHeight(int32_t height); // at least 1

} // namespace lw
