#pragma once
// The question asked before a design-size change that would take something
// away.
#include <string>

#include "editing/resize_history.h"

namespace lw {

class TDesignWindow;

// One line for each kind of thing lost, in this order, leaving out those
// with none: "1,204 stitches lie outside 150 X 100 and will be removed.",
// "6 quarter, petite or tent stitches lie ...", "2 French knots lie ...",
// "1 bead lies ..." (each "... and will be removed."), "3 back lines reach
// outside 150 X 100 and will be cut at its edge."; then the question. Empty
// when nothing is lost.
std::string ResizeQuestion(const TResizeLoss& loss, int preset);

// True when the change to `preset` may go ahead: nothing would be lost, or
// the user answered Yes.
bool ConfirmResize(TDesignWindow& window, int preset);

} // namespace lw
