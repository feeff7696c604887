#pragma once
// The design file's extension block: what a design holds beyond the classic
// layout, stored after the symbols so that a reader that stops there never
// sees it.
//
// Layout, little-endian: the magic "LWXB", the block version (uint16, 1),
// then records up to the end of the file, each its kind (uint16), its
// payload length (uint32) and the payload. A reader skips the records whose
// kind it does not know; a record longer than the reader expects has fields
// of a later release at its end, which are skipped too.
//
// Record kinds, each written only when it has something to hold, in kind
// order, and at most once in a block:
//   1 fabric: the count in hundredths of a stitch per inch (uint16,
//     100..10000), then red, green, blue (a byte each). Not written for the
//     default fabric.
//   2 part stitches: the number of cells (uint32), then for each cell that
//     holds any, in column-major order (x, then y), x and y (uint16 each,
//     inside the design) and the cell's Quarter[4], Petite, TentFall and
//     TentRise (a byte each: 11 bytes a cell). Colours are 0..219, a cell
//     holds at least one, and a petite bit (bits 0..3 only) has a colour in
//     its quarter.
//   3 French knots: the number of knots (uint32), then for each, in the
//     set's order (x, then y, no point twice), the half-grid point's x and y
//     (uint16 each, x <= 2 * width, y <= 2 * height) and its colour (1..219):
//     5 bytes a knot.
//   4 beads: as knots, each followed by its size in tenths of a millimetre
//     (0: not given), 6 bytes a bead; a bead sits on a cell corner or centre.
// A record that breaks any of these rules, or holds more entries than its
// length, refuses the file.
//
// The block is written only when there is something in it: a design whose
// fabric is the default and that has none of the stitches above writes the
// classic layout alone, byte for byte.
#include <cstdint>
#include <span>
#include <string>

#include "model/design.h"
#include "model/fabric.h"
#include "model/file_stream.h"

namespace lw {

inline constexpr uint8_t kExtensionMagic[4] = {'L', 'W', 'X', 'B'};
inline constexpr uint16_t kExtensionVersion = 1;
inline constexpr size_t kExtensionHeadBytes = 6;  // magic, version
inline constexpr size_t kExtensionRecordHead = 6; // kind, length
inline constexpr uint16_t kRecordFabric = 1;
inline constexpr uint16_t kRecordPartStitches = 2;
inline constexpr uint16_t kRecordKnots = 3;
inline constexpr uint16_t kRecordBeads = 4;
inline constexpr uint32_t kFabricRecordBytes = 5;
inline constexpr uint32_t kEntryCountBytes = 4; // ahead of the entries of kinds 2..4
inline constexpr uint32_t kPartEntryBytes = 11;
inline constexpr uint32_t kKnotEntryBytes = 5;
inline constexpr uint32_t kBeadEntryBytes = 6;
// A file with more records than this is refused: each kind is meant to
// hold all its entries in one record.
inline constexpr int32_t kMaxExtensionRecords = 65536;

// The writer reserves room in its sink for a run of entries before it knows
// how many of them it keeps: at most this many bytes beyond what it writes.
// A memory sink sized for the file is made this much larger.
inline constexpr size_t kExtensionWriteSlack = size_t{32} << 10;

// The size of the block WriteExtensionBlock writes for `design`; 0 when it
// writes none.
uint64_t ExtensionBlockSize(const TDesign& design);
// Writes the block for `design`, or nothing (see above).
void WriteExtensionBlock(const TDesign& design, TByteSink& sink);

// The fabric record's payload; false with `why` when it is too short or its
// values are out of range.
bool DecodeFabricRecord(std::span<const uint8_t> payload, TFabric& fabric, std::string& why);

// Reads the entries of a part-stitch record a run at a time into `grid`
// ((width + 1) x (height + 1) TPartCell, empty), checking each against the
// rules above and the entry before it.
class TPartEntryReader {
public:
    TPartEntryReader(TCellArray& grid, int32_t width, int32_t height)
        : grid_(grid), width_(width), height_(height) {}
    // `entries` holds whole entries; false with `why` at the first broken rule.
    bool Read(std::span<const uint8_t> entries, std::string& why);

private:
    TCellArray& grid_;
    int32_t width_, height_;
    int64_t read_ = 0;      // entries so far
    int64_t lastCell_ = -1; // column-major index of the last cell read
};

// Reads the entries of a knot or bead record a run at a time onto `items`.
class TPointEntryReader {
public:
    TPointEntryReader(TPointStitches::TItems& items, bool beads, int32_t width, int32_t height)
        : items_(items), beads_(beads), width_(width), height_(height) {}
    uint32_t EntryBytes() const { return beads_ ? kBeadEntryBytes : kKnotEntryBytes; }
    // `entries` holds whole entries; false with `why` at the first broken rule.
    bool Read(std::span<const uint8_t> entries, std::string& why);

private:
    TPointStitches::TItems& items_;
    bool beads_;
    int32_t width_, height_;
};

} // namespace lw
