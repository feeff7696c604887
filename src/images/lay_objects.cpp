#include "images/lay_objects.h"

#include <algorithm>

#include "platform/raster/colour_table.h"
#include "render/object_pixels.h"

namespace lw {

void LayObjectsIntoGrid(TDesign& design, const TDesignPalette& palette, TTextSource& text) {
    if (!design.DesignObjects || !design.StitchGrid) return;
    TDeviceColourTable colours;
    colours.SetDesignEntriesFrom(palette.Colours);
    TNearestEntries nearest(colours);
    for (int32_t k = 0; k < design.DesignObjects->Count(); ++k) {
        TDesignObject& o = design.ObjectAt(k);
        // Only the part inside the design counts.
        const int64_t x0 = std::max<int64_t>(0, o.X), y0 = std::max<int64_t>(0, o.Y);
        const int64_t x1 = std::min<int64_t>(design.DesignWidth, int64_t{o.X} + o.W);
        const int64_t y1 = std::min<int64_t>(design.DesignHeight, int64_t{o.Y} + o.H);
        if (x0 >= x1 || y0 >= y1) continue;
        const TBitmap entries = ObjectCellEntries(o, nearest, text);
        if (o.Kind == kObjectBitmap) o.Colour = PictureColourOf(entries);
        if (entries.Empty()) continue;
        for (int64_t y = y0; y < y1; ++y) {
            const uint8_t* row = entries.Row(int32_t(y - o.Y));
            for (int64_t x = x0; x < x1; ++x) {
                const uint8_t e = row[x - o.X];
                if (e == kLeaveCell) continue;
                TStitchCell& cell = design.Stitch(int32_t(x), int32_t(y));
                cell.UpperColour = e;
                cell.LowerColour = e;
            }
        }
    }
}

} // namespace lw
