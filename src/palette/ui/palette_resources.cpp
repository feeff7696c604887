#include "palette/ui/palette_resources.h"

#include "resources/bitmaps.h"

namespace lw {

const TBitmap* ProgramSymbolBitmap(int number) {
    if (number < 1 || number > kSymbolBitmapCount) return nullptr;
    return &SymbolBitmap(number);
}

const TBitmap* ProgramArrowBitmap(int number) {
    if (number < 1 || number > kArrowBitmapCount) return nullptr;
    return &ArrowBitmap(number);
}

} // namespace lw
