#pragma once
// Light dithering: the reduced picture's cells chosen again from its own
// thread colours by error diffusion, so that a smooth gradient between two
// threads becomes a mix of them rather than a hard band. Only half of each
// cell's error is passed on (Floyd-Steinberg weights, rows in alternating
// directions): enough to break up banding, little enough that confetti
// cleanup can tidy what it scatters.
#include "images/picture_pipeline.h"

namespace lw {

inline constexpr float kLightDitherShare = 0.5f;

// `reduced` was reduced from `picture` (same size); its table stays, its
// pixels are chosen again. Nothing happens for pictures of other sizes.
void DitherLightly(TIndexedPicture& reduced, const TRgbPicture& picture);

} // namespace lw
