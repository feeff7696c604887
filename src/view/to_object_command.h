#pragma once
// "&To Object" (609): the block's stitches lifted into a picture object
// (editing/block_to_object.h). The block stays defined and nothing is drawn:
// the object shows each lifted cell as exactly the full cross the screen
// shows there already, and drawing it would wipe the block's outline, which
// runs along the faces of the block's outer cells.
namespace lw {

class TDesignWindow;

void ToObjectCommand(TDesignWindow& window);

} // namespace lw
