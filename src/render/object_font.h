#pragma once
// The font of a text object: the LOGFONT record that the design file keeps,
// and the TFontSpec through which the platform's rasteriser (fontconfig
// under Qt) draws it. The record is never rewritten from what the machine
// offers: a face the machine lacks is drawn in the face fontconfig
// substitutes, and the file keeps the name it had.
#include "model/design.h"
#include "platform/raster/font_spec.h"

namespace lw {

// The font of a new text object: height 30, width 0, weight 400, no italic,
// underline or strike-out, character set 0, quality 2 (proof), pitch and
// family 2 (variable pitch), "Times New Roman" (Liberation Serif through
// fontconfig).
TLogFont DefaultTextFont();

// The record as the rasteriser asks for it: face name (the default face when
// the record names none), height, width, weight, italic, underline and
// strike-out. Escapement, orientation, the precisions, the quality, the
// character set and the pitch and family are not used for drawing.
TFontSpec FontSpecOf(const TLogFont& font);

// Takes a font chosen in the font chooser into the record: face name,
// weight, italic, height and width. Escapement, orientation, underline,
// strike-out, the precisions and the quality stay; the character set and
// pitch and family stay too (the chooser does not report them).
void TakeChosenFont(TLogFont& font, const TFontSpec& chosen);

} // namespace lw
