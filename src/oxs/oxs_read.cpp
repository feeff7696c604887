// The XML of an OXS file into TOxsRaw: the structure, the limits and the
// numbers. Whether the numbers fit together is oxs_import.cpp's business.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "oxs/oxs_format.h"
#include "oxs/oxs_raw.h"
#include "oxs/oxs_tag_scan.h"

namespace lw {

namespace {

// Above this many palette items the file is refused at once: however many of
// them are left without a use, a design cannot hold that many colours.
constexpr size_t kMaxRawItems = 4096;

// A decimal number as other writers give them too: with a comma for the
// point ("1,5") or an exponent ("1e0").
std::optional<double> RealNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::string dotted(text);
    if (const size_t comma = dotted.find(','); comma != std::string::npos) dotted[comma] = '.';
    double value = 0;
    const char* end = dotted.data() + dotted.size();
    const auto [ptr, ec] = std::from_chars(dotted.data(), end, value);
    if (dotted.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A whole number, also written as a decimal one ("3.0", "1e0").
std::optional<int64_t> WholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (!text.empty() && ec == std::errc() && ptr == end) return value;
    const std::optional<double> real = RealNumber(text);
    // Beyond 2^53 a double is no exact whole number; callers' ranges are far smaller.
    if (!real || *real != std::floor(*real) || std::fabs(*real) > 9007199254740992.0)
        return std::nullopt;
    return int64_t(*real);
}

std::optional<TRgb> HexColour(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + 6, value, 16);
    if (ec != std::errc() || ptr != text.data() + 6) return std::nullopt;
    return TRgb{uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

// One element's attributes, looked up by name; the first failure is kept.
class TElement {
public:
    TElement(const std::string& name, std::span<const TXmlAttribute> attributes, int64_t line)
        : name_(name), attributes_(attributes), line_(line) {}

    const std::string* Find(std::string_view attribute) const {
        for (const TXmlAttribute& a : attributes_)
            if (a.Name == attribute) return &a.Value;
        return nullptr;
    }
    std::string Text(std::string_view attribute) const {
        const std::string* v = Find(attribute);
        return v ? *v : std::string();
    }
    // A whole number in [low, high]; `fallback` when absent, if given.
    int64_t Whole(std::string_view attribute, int64_t low, int64_t high,
                  std::optional<int64_t> fallback = std::nullopt) {
        const std::string* v = Find(attribute);
        if (!v) {
            if (fallback) return *fallback;
            Fail("has no " + std::string(attribute));
            return 0;
        }
        const std::optional<int64_t> n = WholeNumber(*v);
        if (!n || *n < low || *n > high) {
            Fail("has " + std::string(attribute) + "=\"" + CutUtf8(*v, 40) +
                 "\", which is no whole number from " + std::to_string(low) + " to " +
                 std::to_string(high));
            return 0;
        }
        return *n;
    }
    double Real(std::string_view attribute) {
        const std::string* v = Find(attribute);
        const std::optional<double> n = v ? RealNumber(*v) : std::nullopt;
        if (!n) {
            Fail(v ? "has " + std::string(attribute) + "=\"" + CutUtf8(*v, 40) +
                         "\", which is no number"
                   : "has no " + std::string(attribute));
            return 0;
        }
        return *n;
    }
    void Fail(const std::string& why) {
        if (error_.empty())
            error_ =
                "The <" + name_ + "> element on line " + std::to_string(line_) + " " + why + ".";
    }
    const std::string& Error() const { return error_; }

private:
    const std::string& name_;
    std::span<const TXmlAttribute> attributes_;
    int64_t line_;
    std::string error_;
};

// Coordinates are checked against the chart later; this only keeps them in
// a range where the arithmetic on them is exact.
constexpr int64_t kCoordinateRange = kOxsRawRange;
static_assert(kMaxOxsPaletteIndex <= kOxsRawRange);

void ReadProperties(TElement& e, TOxsRaw& raw) {
    raw.Width = e.Whole("chartwidth", 1, kCoordinateRange, 100);
    raw.Height = e.Whole("chartheight", 1, kCoordinateRange, 100);
    raw.Title = e.Text("charttitle");
    raw.FabricCount = std::string(TrimBlanks(e.Text("stitchesperinch")));
    raw.FabricCountValue = RealNumber(raw.FabricCount);
}

void ReadItem(TElement& e, TOxsRaw& raw) {
    TOxsRawItem item;
    if (e.Find("index")) item.Index = e.Whole("index", 0, kMaxOxsPaletteIndex);
    // "nil" is how some writers say the item has no colour.
    if (const std::string* colour = e.Find("color"); colour && !SameLetters(*colour, "nil")) {
        item.Colour = HexColour(*colour);
        if (!item.Colour)
            e.Fail("has color=\"" + CutUtf8(*colour, 40) + "\", which is no RRGGBB colour");
    }
    item.Number = e.Text("number");
    item.Name = e.Text("name");
    item.Symbol = e.Text("symbol");
    raw.Items.push_back(std::move(item));
}

void ReadStitch(TElement& e, TOxsRaw& raw, bool part) {
    TOxsRawStitch s{};
    s.X = int32_t(e.Whole("x", -kCoordinateRange, kCoordinateRange));
    s.Y = int32_t(e.Whole("y", -kCoordinateRange, kCoordinateRange));
    if (!part) {
        s.Item1 = int32_t(e.Whole("palindex", 0, kMaxOxsPaletteIndex));
        s.Kind = TOxsStitchKind::Full;
    } else {
        s.Item1 = int32_t(e.Whole("palindex1", 0, kMaxOxsPaletteIndex, 0));
        s.Item2 = int32_t(e.Whole("palindex2", 0, kMaxOxsPaletteIndex, 0));
        constexpr TOxsStitchKind kKinds[] = {TOxsStitchKind::Part1, TOxsStitchKind::Part2,
                                             TOxsStitchKind::Part3, TOxsStitchKind::Part4};
        s.Kind = kKinds[size_t(std::max<int64_t>(e.Whole("direction", 1, 4), 1) - 1)];
    }
    raw.Stitches.push_back(s);
}

void ReadBack(TElement& e, TOxsRaw& raw) {
    TOxsRawBack b{};
    b.X1 = e.Real("x1");
    b.Y1 = e.Real("y1");
    b.X2 = e.Real("x2");
    b.Y2 = e.Real("y2");
    b.Item = int32_t(e.Whole("palindex", 0, kMaxOxsPaletteIndex));
    const std::string type(TrimBlanks(e.Text("objecttype")));
    b.OtherKind = !type.empty() && type != "backstitch";
    raw.Backs.push_back(b);
}

// A bead's size in tenths of a millimetre from its kind ("bead2.5mm": 25);
// 0 for a plain "bead" and for a size that cannot be read or held.
uint8_t BeadSize(std::string_view kind, bool& unread) {
    std::string_view size = kind.substr(4);
    unread = false;
    if (size.empty()) return 0;
    unread = true;
    if (size.size() < 3 || !SameLetters(size.substr(size.size() - 2), "mm")) return 0;
    const std::optional<double> mm = RealNumber(size.substr(0, size.size() - 2));
    if (!mm || !(*mm > 0) || *mm * 10 > 255.5) return 0;
    const long tenths = std::lround(*mm * 10);
    if (tenths < 1) return 0;
    unread = false;
    return uint8_t(tenths);
}

// An <object> of the ornaments. Its kinds and places are those of Ursa
// Software's OXS description (ursasoftware.com/OXSFormat) as the Embroiderly
// project's account of the format (github.com/embroidery-space/embroiderly)
// lays them out: x1, y1 in cells; "quarter" at the top-left corner of its
// quarter (a petite, Ursa's miniature cross, unless petit="false" makes it a
// quarter stitch); "tent" in its cell, direction 1 along the top-left to
// bottom-right diagonal and 2 along the other; "knot" and "bead" (or
// "bead2.5mm" and the like, giving the size) at their point. Other kinds
// and tents of no known direction are counted, not read.
void ReadObject(TElement& e, TOxsRaw& raw) {
    const std::string written = e.Text("objecttype");
    const std::string_view type = TrimBlanks(written);
    TOxsRawObject o{};
    if (SameLetters(type, "quarter")) {
        const std::string petit = e.Text("petit");
        o.Kind = SameLetters(TrimBlanks(petit), "false") ? TOxsObjectKind::Quarter
                                                         : TOxsObjectKind::Petite;
    } else if (SameLetters(type, "tent")) {
        const std::optional<int64_t> direction = WholeNumber(e.Text("direction"));
        if (direction != 1 && direction != 2) {
            ++raw.Ornaments;
            return;
        }
        o.Kind = direction == 1 ? TOxsObjectKind::TentFall : TOxsObjectKind::TentRise;
    } else if (SameLetters(type, "knot")) {
        o.Kind = TOxsObjectKind::Knot;
    } else if (type.size() >= 4 && SameLetters(type.substr(0, 4), "bead")) {
        o.Kind = TOxsObjectKind::Bead;
        o.Size = BeadSize(type, o.SizeUnread);
    } else {
        ++raw.Ornaments;
        return;
    }
    o.X = e.Real("x1");
    o.Y = e.Real("y1");
    o.Item = int32_t(e.Whole("palindex", 0, kMaxOxsPaletteIndex));
    raw.Objects.push_back(o);
}

// Elements nested in <chart> whose attributes are read, by their parent.
bool IsReadElement(const std::string& section, const std::string& name) {
    return (section == "palette" && name == "palette_item") ||
           (section == "fullstitches" && name == "stitch") ||
           (section == "partstitches" && name == "partstitch") ||
           (section == "backstitches" && name == "backstitch") ||
           (section == "ornaments_inc_knots_and_beads" && name == "object");
}

// The limits on an element the importer reads; an empty string when it keeps them.
std::string OversizedElement(const std::string& name, std::span<const TXmlAttribute> attributes,
                             int64_t line) {
    const std::string where =
        "The <" + CutUtf8(name, 40) + "> element on line " + std::to_string(line) + " has ";
    if (attributes.size() > size_t(kMaxOxsAttributes))
        return where + "more than " + std::to_string(kMaxOxsAttributes) + " attributes.";
    for (const TXmlAttribute& a : attributes)
        if (a.Value.size() > kMaxOxsValueBytes || a.Name.size() > kMaxOxsValueBytes)
            return where + "an attribute longer than " + std::to_string(kMaxOxsValueBytes) +
                   " bytes.";
    return {};
}

} // namespace

bool ReadOxsRaw(const TXmlReader::TPieces& pieces, TOxsRaw& raw, std::string& message) {
    TOxsTagScan scan;
    std::string pieceFailure;
    TXmlReader reader([&]() -> std::span<const uint8_t> {
        std::span<const uint8_t> piece;
        if (pieceFailure.empty()) piece = pieces();
        if (scan.Scan(piece)) return piece;
        pieceFailure = scan.Message();
        return {};
    });
    bool sawChart = false, sawProperties = false;
    int chartDepth = 1;  // 2 inside one wrapper element
    std::string wrapper; // the root element when it is no <chart>
    std::string section; // the element in <chart> around the current one
    int64_t elements = 0;
    for (;;) {
        const TXmlReader::TToken token = reader.Next();
        if (token == TXmlReader::TToken::Error) {
            if (!pieceFailure.empty())
                message = pieceFailure;
            else
                message = sawChart
                              ? "The file is no well-formed OXS chart (" + reader.Error() + ")."
                              : "The file holds no <chart> element (" + reader.Error() + ").";
            return false;
        }
        if (token == TXmlReader::TToken::EndOfDocument) {
            // Only reached without a root element the reader would accept.
            message = "The file holds no <chart> element.";
            return false;
        }
        const int depth = reader.Depth() - (chartDepth - 1); // 1 for <chart>
        if (token == TXmlReader::TToken::EndElement) {
            if (sawChart && depth == 0) return true; // </chart>: what follows is not read
            if (!sawChart && reader.Depth() == 0) {
                message = "The file's root element is <" + CutUtf8(wrapper, 40) +
                          ">, not <chart>, and it holds no <chart>: it is no OXS chart.";
                return false;
            }
            if (depth == 1) section.clear();
            continue;
        }
        if (++elements > kMaxOxsElements) {
            message = "The file has more than " + std::to_string(kMaxOxsElements) +
                      " elements, more than any chart needs.";
            return false;
        }
        const std::string& name = reader.Name();
        if (reader.Depth() > kMaxOxsDepth) {
            message = "The file's elements are nested more than " + std::to_string(kMaxOxsDepth) +
                      " deep (line " + std::to_string(reader.Line()) + ").";
            return false;
        }
        if (!sawChart) {
            // <chart> as the root, or as a child of one element around it.
            if (name == "chart" && (reader.Depth() == 1 || reader.Depth() == 2)) {
                sawChart = true;
                chartDepth = reader.Depth();
            } else if (reader.Depth() == 1) {
                wrapper = name;
            }
            continue;
        }
        const std::span<const TXmlAttribute> attributes = reader.Attributes();
        if (depth == 2) section = name;
        const bool read = (depth == 2 && name == "properties" && !sawProperties) ||
                          (depth == 3 && IsReadElement(section, name));
        // Placeholders such as <backstitch /> hold nothing to read; an empty
        // palette item still takes its place in the palette.
        if (!read || (depth == 3 && attributes.empty() && name != "palette_item")) {
            if (depth == 3 && !attributes.empty())
                raw.CommentBoxes += section == "commentboxes" && name == "commentbox";
            continue;
        }
        message = OversizedElement(name, attributes, reader.Line());
        if (!message.empty()) return false;
        TElement e(name, attributes, reader.Line());
        if (depth == 2) {
            sawProperties = true;
            ReadProperties(e, raw);
        } else if (name == "palette_item") {
            if (raw.Items.size() >= kMaxRawItems) {
                message = "The palette has more than " + std::to_string(kMaxRawItems) +
                          " items; a design holds at most " + std::to_string(kMaxOxsColours) +
                          " colours.";
                return false;
            }
            ReadItem(e, raw);
        } else if (name == "backstitch") {
            ReadBack(e, raw);
        } else if (name == "object") {
            ReadObject(e, raw);
        } else {
            ReadStitch(e, raw, name == "partstitch");
        }
        if (!e.Error().empty()) {
            message = e.Error();
            return false;
        }
    }
}

} // namespace lw
