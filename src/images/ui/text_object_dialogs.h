#pragma once
// Text objects through the Text Input dialog: making one with the Text tool
// and editing one's text and font.
#include <cstdint>
#include <memory>

#include "model/design.h"
#include "platform/raster/text_source.h"

namespace lw {

class TWindow;

// The Text tool's release: the Text Input dialog on an empty text in the
// default font; after OK with a non-empty text a text object at cell (x, y)
// in `colour`, Fresh, its box its extent. Null when cancelled or empty.
std::unique_ptr<TDesignObject> MakeTextObject(TWindow* owner, int32_t x, int32_t y, uint8_t colour,
                                              TTextSource& text);

// The dialog on copies of the object's text and font; after OK they are the
// object's. In either case the box becomes the extent of the text as it now
// is. True after OK.
bool EditTextObject(TWindow* owner, TDesignObject& object, TTextSource& text);

} // namespace lw
