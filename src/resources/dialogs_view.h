#pragma once
// The dialog templates of the design window: ABOUTBOXB, ASPECT, DESINFO and
// DESSIZE, with the ids of their controls.
#include <cstdint>

#include "platform/templates/dialog_template.h"

namespace lw {

// ABOUTBOXB: caption "Lindwell", the program icon, name and version, "&Ok".
inline constexpr int32_t idAboutIcon = 101;
TDialogTemplate AboutBoxTemplate();

// ASPECT: caption "Aspect Ratio"; X in edit 115, Y in edit 116, OK.
inline constexpr int32_t idAspectX = 115;
inline constexpr int32_t idAspectY = 116;
TDialogTemplate AspectTemplate();

// DESINFO: caption "Design Information".
enum : int32_t {
    idInfoHpi = 115, // edits: entered HPI, width, height
    idInfoWidth = 116,
    idInfoHeight = 117,
    idInfoInches = 118, // radios: units
    idInfoCm = 119,
    idInfoExact = 120, // radios: which stitch counts
    idInfoAutocrop = 121,
    idInfoCalcHpi = 122, // texts: calculated HPI, width, height
    idInfoCalcWidth = 123,
    idInfoCalcHeight = 124,
    idInfoExactW = 125, // texts: exact stitch counts
    idInfoExactH = 126,
    idInfoCropW = 127, // texts: stitch counts rounded out to tens
    idInfoCropH = 128,
    idInfoFabricColour = 129, // list box: the fabric's colour
    idInfoQuarters = 130,     // texts: counts of the part stitches, knots and beads
    idInfoPetites = 131,
    idInfoTents = 132,
    idInfoKnots = 133,
    idInfoBeads = 134,
};
TDialogTemplate DesignInfoTemplate();

// DESSIZE: caption "New Design Size"; radios 110..117 for the size presets
// 0..7, OK.
inline constexpr int32_t idSizeFirst = 110;
inline constexpr int32_t idSizeLast = 117;
TDialogTemplate DesignSizeTemplate();

} // namespace lw
