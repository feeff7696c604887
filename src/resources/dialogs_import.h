#pragma once
// The dialog template of picture import: INTINPUT, the Max Colours question.
#include <cstdint>

#include "platform/templates/dialog_template.h"

namespace lw {

// INTINPUT: caption "Bitmap Import"; the number in edit 101 beside the text
// "Max Colours", OK.
inline constexpr int32_t idMaxColours = 101;
TDialogTemplate MaxColoursTemplate();

// IMPORTPREVIEW: caption "Import Preview"; the pattern as it will be
// (owner-drawn: a click picks the background colour, a drag the crop) and
// the choices that redraw it, the figures beside them, OK and Cancel.
inline constexpr int32_t idPreviewPicture = 201;
inline constexpr int32_t idPreviewColours = 202;
inline constexpr int32_t idCleanupOff = 203;
inline constexpr int32_t idCleanupNormal = 204;
inline constexpr int32_t idCleanupStrong = 205;
inline constexpr int32_t idBackgroundOff = 206;
inline constexpr int32_t idBackgroundAuto = 207;
inline constexpr int32_t idBackgroundPicked = 208;
inline constexpr int32_t idLightDither = 209;
inline constexpr int32_t idFabricCount = 210;
inline constexpr int32_t idCropX = 211; // then Y, W, H
inline constexpr int32_t idCropH = 214;
inline constexpr int32_t idPictureSize = 215;
inline constexpr int32_t idFiguresFirst = 220; // one line of figures each
inline constexpr int32_t kFigureLines = 6;
TDialogTemplate ImportPreviewTemplate();

} // namespace lw
