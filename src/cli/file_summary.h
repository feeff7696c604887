#pragma once
// What the inspecting commands print about a design file, computed from the
// checked file image (so an old-layout file shows only what it holds).
#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "model/design_file.h"
#include "model/design_ops.h"

namespace lw::cli {

// Reads and checks `path` for inspection: a later version is shown, not
// asked about. On refusal prints the message to `err` and returns false.
bool ReadForInspection(const std::string& path, TDesignFileImage& image, std::ostream& err);

// 64-bit FNV-1a, fed piece by piece.
class TFnv1a {
public:
    void Add(const uint8_t* data, size_t n) {
        for (size_t i = 0; i < n; ++i)
            hash_ = (hash_ ^ data[i]) * 0x100000001b3ull;
    }
    void Add(uint8_t byte) { Add(&byte, 1); }
    std::string Hex() const;

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

struct TCellStats {
    std::string Digest;                  // FNV-1a over the cells in file order, 4 bytes each
    int64_t Stitched = 0;                // cells with a colour in either triangle
    int64_t WithMask = 0;                // cells with back stitches
    std::array<int64_t, 4> MaskBits{};   // cells with bsTop, bsLeft, bsFall, bsRise
    std::array<int64_t, 256> ByColour{}; // cells using colour c in either triangle
};
TCellStats CellStats(const TDesignFileImage& image);

// The part stitches, knots and beads the file holds.
TExtraCounts ExtraCounts(const TDesignFileImage& image);

// Distinct colours 1..219 that the cells, back lines, part stitches, knots
// and beads stitch with.
int ColoursUsed(const TDesignFileImage& image, const TCellStats& stats);

// "11.97 (84 52 B8 1E 85 3F)": the value to 6 significant digits, then the
// exact bytes.
std::string VersionText(const TSixByteReal& version);

// A text field: its characters up to the first NUL in double quotes, with
// \" \\ and \xHH escapes; when bytes after the NUL are not all zero, " tail "
// and those bytes in hex follow.
std::string QuotedText(const char* bytes, size_t size);

} // namespace lw::cli
