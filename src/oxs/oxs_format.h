#pragma once
// The Open Cross Stitch interchange format (OXS, XML) as Lindwell reads and
// writes it. docs/oxs.md tells the user what travels and what does not; this
// header holds what export and import agree on.
//
// Part stitches: OXS splits a cell into two triangles along one diagonal and
// names the colour of each. Direction 1 cuts from the top-left to the
// bottom-right corner: palindex1 is the lower-left triangle, palindex2 the
// upper-right one, which is Diagonal 0 with LowerColour and UpperColour.
// Direction 2 cuts from the top-right to the bottom-left corner: palindex1 is
// the upper-left triangle, palindex2 the lower-right one, which is any other
// Diagonal with UpperColour and LowerColour. Directions 3 and 4 are tent
// stitches (one slanted thread over the whole cell): 3 from the bottom-left
// to the top-right corner, 4 from the top-left to the bottom-right one.
//
// Quarters, petites, knots and beads are <object> elements of the ornaments
// section, at places in cells with halves (oxs_read.cpp tells the forms).
//
// Back-stitch masks carry no colour (they show black), so they travel as
// one-cell back stitches in a pure black palette item (kMaskRgb); on import a
// back stitch in pure black that covers exactly one cell edge or diagonal
// becomes a mask stroke again, any other back stitch a back line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "palette/thread_charts.h"

namespace lw {

inline constexpr const char* kOxsFileMask = "*.oxs";
inline constexpr const char* kOxsSoftware = "Lindwell";
// The font named for the symbols, which are Unicode characters: one that
// most machines of other cross-stitch programs have and that holds
// nearly all of them.
inline constexpr const char* kOxsSymbolFont = "Segoe UI Symbol";

// The colour of mask strokes in the file.
inline constexpr TRgb kMaskRgb{0, 0, 0};

// Limits against hostile files, far above any real chart; beyond them the
// file is refused with a message.
// The file is read in pieces and what is kept of it is bounded by the
// element limit, so the file limit is set by the largest design's export
// (a 1200 x 800 design with every cell stitched, every mask stroke and the
// most back lines) with room to spare.
inline constexpr uint64_t kMaxOxsFileBytes = uint64_t{768} << 20;
inline constexpr int64_t kMaxOxsElements = 6000000;
// On an element the importer reads; other elements are passed over.
inline constexpr int kMaxOxsAttributes = 64;
inline constexpr size_t kMaxOxsValueBytes = 4096; // one attribute's value
// On any start tag, checked on the bytes before the XML reader sees them.
inline constexpr int64_t kMaxOxsTagAttributes = 1024;
inline constexpr int64_t kMaxOxsTagBytes = int64_t{1} << 20;
inline constexpr int kMaxOxsDepth = 8;
inline constexpr int64_t kMaxOxsPaletteIndex = 1000000;
inline constexpr int kMaxOxsColours = 219; // palette entries 1..219

// The Unicode character that stands for chart symbol n (1..220) in the file:
// each is distinct and looks like the symbol's picture. 0 for another n.
char32_t OxsSymbolCharacter(int symbol);
// The symbol a character stands for (the inverse of the above), or 0.
int OxsSymbolOfCharacter(char32_t c);

// The attribute value as OXS writes symbols: a decimal code point (as Lindwell
// writes them), or the character itself. Nothing for anything else.
std::optional<char32_t> ParseOxsSymbol(std::string_view value);

// Without the blanks (spaces, tabs, line ends) around it.
std::string_view TrimBlanks(std::string_view text);
// Equal but for the case of ASCII letters.
bool SameLetters(std::string_view a, std::string_view b);

// The DMC chart row whose number is `text` (blanks around it and the case
// of letters ignored), or -1; and a row's number without its padding.
int DmcRowOfNumber(std::string_view text);
std::string DmcNumberText(int row);

// Text made fit for an XML attribute: read as the program reads its texts
// (UTF-8 when it is valid UTF-8, else Windows-1252), control characters
// become blanks.
std::string XmlSafeText(std::string_view bytes);
// UTF-8 text (as the XML reader gives it) as the design's 8-bit text,
// Windows-1252: control characters become blanks, characters it has no byte
// for become "?" and are counted in `replaced`.
std::string EightBitText(std::string_view utf8, int64_t& replaced);
// At most maxBytes of UTF-8 text, cut at a character boundary.
std::string CutUtf8(std::string_view text, size_t maxBytes);

} // namespace lw
