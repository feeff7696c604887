#pragma once
// Background as fabric: the part of a reduced picture that is background,
// left unstitched so the fabric shows. The background is the cells of one
// colour (and of thread colours within kBackgroundDeltaE of it) that connect
// to the picture's border through each other, side by side; a patch of the
// same colour enclosed by the picture's subject (a hole in a ring, the white
// of an eye) is not background and stays stitched.
#include <cstdint>
#include <optional>
#include <vector>

#include "images/picture_pipeline.h"

namespace lw {

// CIEDE2000 difference up to which a thread counts as the background colour:
// about what tells two neighbouring shades of one thread family apart.
inline constexpr double kBackgroundDeltaE = 5.0;

// The colour most border cells have (ties to the lower table index), or none
// for an empty picture.
std::optional<TRgb> BorderColour(const TIndexedPicture& reduced);

// One byte per pixel, 1 where the cell becomes fabric. All 0 when no cell on
// the border is near `background`.
std::vector<uint8_t> BackgroundFabric(const TIndexedPicture& reduced, TRgb background);

} // namespace lw
