#pragma once
// The pixels of a design object, one per cell of its W x H box: what the
// object drawing shows, what printing lays into the grid and what the
// conversion of a picture object to stitches writes.
//
// Text: the text rasterised in its font (FontSpecOf) with its top-left at
// the box's top-left; the box cuts off what lies beyond it and leaves the
// rest of itself without ink. Picture: Image stretched to W x H by the
// nearest-neighbour rule (pixels are repeated or dropped, never blended),
// each pixel matched to the nearest design palette entry (the nearest-
// palette-index lookup, ties to the lowest entry).
//
// A box of more than kMaxObjectPixels cells (only a damaged or hostile file
// can hold one: boxes come from measured texts and from pictures fitted into
// the design) has no pixels: such an object draws and lays nothing.
#include <array>
#include <cstdint>

#include "model/design.h"
#include "platform/raster/bitmap.h"
#include "platform/raster/colour_table.h"
#include "platform/raster/text_source.h"

namespace lw {

inline constexpr int64_t kMaxObjectPixels = int64_t{1} << 24;

// W and H at least 1 and W x H at most kMaxObjectPixels.
bool HasObjectPixels(const TDesignObject& object);

// The nearest design entry (0..219) of every device pixel value, seen
// through a colour table; each value is looked up once, when first asked.
class TNearestEntries {
public:
    explicit TNearestEntries(const TDeviceColourTable& colours) : colours_(colours) {}
    uint8_t Of(uint8_t pixel) {
        if (!known_[pixel]) {
            entries_[pixel] =
                static_cast<uint8_t>(colours_.NearestDesignEntry(colours_.Rgb(pixel)));
            known_[pixel] = true;
        }
        return entries_[pixel];
    }

private:
    const TDeviceColourTable& colours_;
    std::array<uint8_t, 256> entries_{};
    std::array<bool, 256> known_{};
};

// A text object's W x H monochrome image, 1 = ink, 0 = paper. Empty for
// another kind or without pixels.
TBitmap TextObjectPixels(const TDesignObject& object, TTextSource& text);

// A picture object's Image stretched to W x H as design entries 0..219.
// Empty for another kind, without an Image or without pixels.
TBitmap PictureObjectEntries(const TDesignObject& object, TNearestEntries& nearest);

// Marks a cell the object leaves as it is in ObjectCellEntries (no design
// entry has this value).
inline constexpr uint8_t kLeaveCell = 0xFF;

// Either kind as W x H design entries, kLeaveCell where the object leaves
// the cell as it is: a text's ink is its Colour, and ink of the fabric entry
// 0 cuts the lettering out of the stitches beneath; a picture's pixels are
// their nearest entry, those nearest to the fabric leave the cell.
TBitmap ObjectCellEntries(const TDesignObject& object, TNearestEntries& nearest, TTextSource& text);

// The entry a picture object's Colour takes from its cell entries: that of
// its last pixel (bottom right), the fabric 0 where that one is left alone.
uint8_t PictureColourOf(const TBitmap& entries);

} // namespace lw
