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

// Shows or removes the wait cursor without a scope (BeginWaitCursor /
// EndWaitCursor pair; the calls nest like TWaitCursor).
void BeginWaitCursor();
void EndWaitCursor();

// The shape the user sees now over the application: Wait while a wait cursor
// is shown, else the shape of the window under the pointer (Arrow when none).
TCursorShape ShownCursor();
int WaitCursorDepth();

} // namespace lw
