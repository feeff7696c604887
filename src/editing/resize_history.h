#pragma once
// A design-size change as one step of the undo history.
#include <cstdint>
#include <string>

#include "editing/undo_manager.h"
#include "model/design.h"

namespace lw {

// What a change to SizePresets[preset] takes away: cells with a colour or a
// back stitch outside the new size (they are removed) and back lines with an
// end outside it (they are cut at its edge).
struct TResizeLoss {
    int64_t Stitches = 0;
    int64_t BackLines = 0;
    int64_t PartStitches = 0; // quarters, petites and tents
    int64_t Knots = 0;
    int64_t Beads = 0;
    bool Empty() const {
        return Stitches == 0 && BackLines == 0 && PartStitches == 0 && Knots == 0 && Beads == 0;
    }
};
TResizeLoss ResizeLoss(const TDesign& design, int preset);

// ResizeDesign (design_ops.h) recorded as one group: the cells, masks and
// back lines it removes or cuts, the old size, then the cut lines as they
// are afterwards. Choosing the current size records nothing. On failure the
// design is as it was, the group is taken back and `error` says why.
bool ResizeDesignRecorded(TDesign& design, TUndoManager* undo, int preset,
                          std::string* error = nullptr);

} // namespace lw
