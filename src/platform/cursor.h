#pragma once
// The wait cursor shown during long operations.
#include "platform/window.h"

namespace lw {

// Shows the wait cursor over the whole application from construction to
// destruction; nests.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The picture of the wait cursor (the program's WAITCURSOR): `picture` holds
// 0 where the cursor is black, `mask` 0 where it shows at all (shown and not
// black: white), both of one size, with the hot spot at `hotSpot`. Until
// one is set (or with an empty picture) the platform's own wait cursor is
// shown.
void SetWaitCursorPicture(const TBitmap& picture, const TBitmap& mask, TPoint hotSpot);
// Whether the wait cursor shown is the picture set above.
bool WaitCursorIsPicture();

// Shows or removes the wait cursor without a scope (BeginWaitCursor /
// EndWaitCursor pair; the calls nest like TWaitCursor).
void BeginWaitCursor();
void EndWaitCursor();

// The shape the user sees now over the application: Wait while a wait cursor
// is shown, else the shape of the window under the pointer (Arrow when none).
TCursorShape ShownCursor();
int WaitCursorDepth();

} // namespace lw
