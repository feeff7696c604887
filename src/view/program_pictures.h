#pragma once
// The program's monochrome pictures (tool pictures, icon, wait cursor) as
// screen pictures for menus, dialogs, captions and the cursor.
#include "platform/raster/bitmap.h"

namespace lw {

class TWindow;

// A monochrome resource bitmap (0 ink, 1 background) as device pixels:
// black ink on white.
TBitmap ScreenPicture(const TBitmap& mono);

// Items cmToolFirst..cmToolLast of the Tools menu show the pictures
// TOOL_1..TOOL_22.
void SetToolMenuPictures(TWindow& window);

// The program icon XICON as a screen picture.
TBitmap ProgramIcon();

// Makes WAITCURSOR the picture of the wait cursor wherever it is shown.
void InstallWaitCursor();

} // namespace lw
