#pragma once
// An OXS file as read, before it is checked against itself and turned into
// a design: what oxs_read.cpp gives oxs_import.cpp.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "palette/thread_charts.h"
#include "platform/core/xml_stream.h"

namespace lw {

struct TOxsRawItem {
    std::optional<int64_t> Index;
    std::optional<TRgb> Colour;
    std::string Number, Name, Symbol;
};

// Part3 and Part4 are tent stitches: one thread along the bottom-left to
// top-right diagonal (3) or the top-left to bottom-right one (4).
enum class TOxsStitchKind : uint8_t { Full, Part1, Part2, Part3, Part4 };

// Numbers are kept within +-kOxsRawRange by the reader, so 32 bits hold
// them: a file of many stitches then takes less memory.
inline constexpr int32_t kOxsRawRange = 1000000;

struct TOxsRawStitch {
    int32_t X, Y;
    int32_t Item1, Item2; // Item2 only for part stitches
    TOxsStitchKind Kind;
};

// The ornaments a design holds: quarters and petites at their quarter's
// top-left corner, tents in their cell, knots and beads at their point; all
// in cells (halves and other fractions as written).
enum class TOxsObjectKind : uint8_t { Quarter, Petite, TentFall, TentRise, Knot, Bead };

struct TOxsRawObject {
    double X, Y;
    int32_t Item;
    TOxsObjectKind Kind;
    uint8_t Size;    // a bead's size in tenths of a millimetre, 0: not given
    bool SizeUnread; // a bead kind whose size could not be read (Size 0)
};

struct TOxsRawBack {
    double X1, Y1, X2, Y2;
    int32_t Item;
    bool OtherKind; // an objecttype other than "backstitch"
};

struct TOxsRaw {
    int64_t Width = 100, Height = 100; // the format's defaults
    std::string Title;
    std::string FabricCount;                // stitchesperinch as written, empty when absent
    std::optional<double> FabricCountValue; // the same as a number, when it is one
    std::vector<TOxsRawItem> Items;
    std::vector<TOxsRawStitch> Stitches; // in file order: later ones go over earlier ones
    std::vector<TOxsRawBack> Backs;
    std::vector<TOxsRawObject> Objects; // in file order, as the stitches
    // Ornaments of kinds a design does not hold, and tents of no diagonal.
    int64_t Ornaments = 0, CommentBoxes = 0;
};

// How much of a file is read at a time.
inline constexpr size_t kOxsPieceBytes = size_t{64} << 10;

// Reads the XML, piece by piece (each piece is scanned for oversized start
// tags before the XML reader sees it). False with a whole-sentence message
// (without the file's name) for a file that is no readable OXS chart; a
// piece source that fails returns an empty piece and tells its own reason.
bool ReadOxsRaw(const TXmlReader::TPieces& pieces, TOxsRaw& raw, std::string& message);

} // namespace lw
