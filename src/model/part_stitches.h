#pragma once
// The stitches of a cell smaller than the half-cell triangles: quarter
// stitches (a short stitch from a corner to the centre), petite stitches (a
// small cross in one quarter) and tent stitches (one thread along a
// diagonal: what most programs call a half stitch). They lie beside the
// cell's triangles, each with its own colour; a cell holds at most one
// quarter or petite in each of its quarters and a tent along each diagonal.
//
// The design keeps them in PartGrid, a grid like the stitch grid that is
// made only when the first of them is set, so that a design without any
// costs nothing where it is drawn, saved or changed.
#include <cstdint>

namespace lw {

// The quarters of a cell, by the corner they touch.
enum : uint8_t { qTopLeft = 0, qTopRight = 1, qBottomLeft = 2, qBottomRight = 3 };

// One place of a cell a part stitch takes: a quarter (0..3, as above) or a
// diagonal. The undo history and the cell writer name a change by it.
enum : uint8_t { psTentFall = 4, psTentRise = 5 };
inline constexpr int kPartSlots = 6;

struct TPartCell {
    uint8_t Quarter[4]; // colour of the quarter or petite stitch in each quarter, 0: none
    uint8_t Petite;     // bit q set: the stitch in quarter q is a petite, else a quarter stitch
    uint8_t TentFall;   // tent stitch from the top-left to the bottom-right corner, 0: none
    uint8_t TentRise;   // tent stitch from the bottom-left to the top-right corner, 0: none
    uint8_t Reserved;   // always 0

    bool IsEmpty() const {
        return (Quarter[0] | Quarter[1] | Quarter[2] | Quarter[3] | TentFall | TentRise) == 0;
    }
    bool IsPetite(int quarter) const { return Quarter[quarter] != 0 && (Petite >> quarter & 1); }
    bool IsQuarter(int quarter) const { return Quarter[quarter] != 0 && !(Petite >> quarter & 1); }

    // The colour in `slot` (a quarter or psTentFall / psTentRise).
    uint8_t SlotColour(int slot) const {
        return slot < 4 ? Quarter[slot] : slot == psTentFall ? TentFall : TentRise;
    }
    // Petite bit of `slot`; always false for a diagonal.
    bool SlotPetite(int slot) const { return slot < 4 && (Petite >> slot & 1); }
    // Sets `slot`; a quarter without colour keeps no petite bit.
    void SetSlot(int slot, uint8_t colour, bool petite) {
        if (slot < 4) {
            Quarter[slot] = colour;
            const auto bit = static_cast<uint8_t>(1u << slot);
            Petite = static_cast<uint8_t>(colour != 0 && petite ? Petite | bit : Petite & ~bit);
        } else if (slot == psTentFall) {
            TentFall = colour;
        } else {
            TentRise = colour;
        }
    }
    friend bool operator==(const TPartCell&, const TPartCell&) = default;
};
static_assert(sizeof(TPartCell) == 8);

// The quarter of a cell `width` by `height` that a point inside it lies in:
// fx, fy are the point's place across the cell from its top-left corner.
inline uint8_t QuarterAt(int32_t fx, int32_t fy, int32_t width, int32_t height) {
    const bool right = 2 * fx >= width, bottom = 2 * fy >= height;
    return static_cast<uint8_t>((bottom ? 2 : 0) + (right ? 1 : 0));
}

// The quarter that `quarter` becomes when the cell is mirrored left to right
// (horizontal) or top to bottom, or turned a quarter clockwise.
inline uint8_t QuarterMirroredLeftRight(uint8_t quarter) {
    return quarter ^ 1;
}
inline uint8_t QuarterMirroredTopBottom(uint8_t quarter) {
    return quarter ^ 2;
}
inline uint8_t QuarterTurnedClockwise(uint8_t quarter) {
    // top-left -> top-right -> bottom-right -> bottom-left -> top-left
    static constexpr uint8_t kNext[4] = {qTopRight, qBottomRight, qTopLeft, qBottomLeft};
    return kNext[quarter];
}

} // namespace lw
