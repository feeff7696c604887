#pragma once
// The question asked before a design-size change that would take something
// away.
#include <string>

#include "editing/resize_history.h"

namespace lw {

class TDesignWindow;

// "1,204 stitches lie outside 150 X 100 and will be removed." and/or
// "3 back lines reach outside 150 X 100 and will be cut at its edge.", then
// the question; empty when nothing is lost.
std::string ResizeQuestion(const TResizeLoss& loss, int preset);

// True when the change to `preset` may go ahead: nothing would be lost, or
// the user answered Yes.
bool ConfirmResize(TDesignWindow& window, int preset);

} // namespace lw
