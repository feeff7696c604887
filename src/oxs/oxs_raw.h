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

enum class TOxsStitchKind : uint8_t { Full, Part1, Part2, Gobelin };

// Numbers are kept within +-kOxsRawRange by the reader, so 32 bits hold
// them: a file of many stitches then takes less memory.
inline constexpr int32_t kOxsRawRange = 1000000;

struct TOxsRawStitch {
    int32_t X, Y;
    int32_t Item1, Item2; // Item2 only for part stitches
    TOxsStitchKind Kind;
};

struct TOxsRawBack {
    double X1, Y1, X2, Y2;
    int32_t Item;
    bool OtherKind; // an objecttype other than "backstitch"
};

struct TOxsRaw {
    int64_t Width = 100, Height = 100; // the format's defaults
    std::string Title;
    std::string FabricCount; // stitchesperinch as written, empty when absent
    std::vector<TOxsRawItem> Items;
    std::vector<TOxsRawStitch> Stitches; // in file order: later ones go over earlier ones
    std::vector<TOxsRawBack> Backs;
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
