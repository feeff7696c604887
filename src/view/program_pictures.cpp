#include "view/program_pictures.h"

#include "platform/cursor.h"
#include "platform/raster/colour_table.h"
#include "platform/window.h"
#include "resources/bitmaps.h"
#include "resources/menu_100.h"

namespace lw {

TBitmap ScreenPicture(const TBitmap& mono) {
    TBitmap picture(mono.Width(), mono.Height(), kPixelWhite);
    for (int32_t y = 0; y < mono.Height(); ++y)
        for (int32_t x = 0; x < mono.Width(); ++x)
            if (mono.Pixel(x, y) == kMonoBlack) picture.SetPixel(x, y, kPixelBlack);
    return picture;
}

void SetToolMenuPictures(TWindow& window) {
    for (int k = 0; k <= cmToolLast - cmToolFirst; ++k)
        window.SetMenuItemBitmap(cmToolFirst + k, ScreenPicture(ToolBitmap(k + 1)));
}

TBitmap ProgramIcon() {
    return ScreenPicture(IconBitmap());
}

void InstallWaitCursor() {
    // The planes are monochrome resources already: ink (0) is black, and
    // shown, in the mask.
    SetWaitCursorPicture(WaitCursorBitmap(), WaitCursorMask(), {kWaitCursorHotX, kWaitCursorHotY});
}

} // namespace lw
