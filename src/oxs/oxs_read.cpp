// The XML of an OXS file into TOxsRaw: the structure, the limits and the
// numbers. Whether the numbers fit together is oxs_import.cpp's business.
#include <charconv>
#include <cmath>
#include <string_view>

#include "oxs/oxs_format.h"
#include "oxs/oxs_raw.h"
#include "platform/xml_stream.h"

namespace lw {

namespace {

// Above this many palette items the file is refused at once: however many of
// them are left without a use, a design cannot hold that many colours.
constexpr size_t kMaxRawItems = 4096;

std::optional<int64_t> WholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> RealNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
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
}

void ReadItem(TElement& e, TOxsRaw& raw) {
    TOxsRawItem item;
    if (e.Find("index")) item.Index = e.Whole("index", 0, kMaxOxsPaletteIndex);
    if (const std::string* colour = e.Find("color")) {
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
        const int64_t direction = e.Whole("direction", 1, 4);
        s.Kind = direction == 1   ? TOxsStitchKind::Part1
                 : direction == 2 ? TOxsStitchKind::Part2
                                  : TOxsStitchKind::Gobelin;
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

} // namespace

bool ReadOxsRaw(std::span<const uint8_t> bytes, TOxsRaw& raw, std::string& message) {
    TXmlReader reader(bytes);
    bool sawChart = false, sawProperties = false;
    std::string section; // the element at depth 2 around the current one
    int64_t elements = 0;
    for (;;) {
        const TXmlReader::TToken token = reader.Next();
        if (token == TXmlReader::TToken::Error) {
            message = sawChart ? "The file is no well-formed OXS chart (" + reader.Error() + ")."
                               : "The file holds no <chart> element (" + reader.Error() + ").";
            return false;
        }
        if (token == TXmlReader::TToken::EndOfDocument) {
            // Only reached without a root element the reader would accept.
            message = "The file holds no <chart> element.";
            return false;
        }
        const int depth = reader.Depth();
        if (token == TXmlReader::TToken::EndElement) {
            if (depth == 0) return true; // </chart>: what follows is not read
            if (depth == 1) section.clear();
            continue;
        }
        if (++elements > kMaxOxsElements) {
            message = "The file has more than " + std::to_string(kMaxOxsElements) +
                      " elements, more than any chart needs.";
            return false;
        }
        const std::string& name = reader.Name();
        if (depth > kMaxOxsDepth) {
            message = "The file's elements are nested more than " + std::to_string(kMaxOxsDepth) +
                      " deep (line " + std::to_string(reader.Line()) + ").";
            return false;
        }
        const std::span<const TXmlAttribute> attributes = reader.Attributes();
        if (attributes.size() > size_t(kMaxOxsAttributes)) {
            message = "The <" + CutUtf8(name, 40) + "> element on line " +
                      std::to_string(reader.Line()) + " has more than " +
                      std::to_string(kMaxOxsAttributes) + " attributes.";
            return false;
        }
        for (const TXmlAttribute& a : attributes)
            if (a.Value.size() > kMaxOxsValueBytes || a.Name.size() > kMaxOxsValueBytes) {
                message = "The <" + CutUtf8(name, 40) + "> element on line " +
                          std::to_string(reader.Line()) + " has an attribute longer than " +
                          std::to_string(kMaxOxsValueBytes) + " bytes.";
                return false;
            }
        if (depth == 1) {
            if (name != "chart") {
                message = "The file's root element is <" + CutUtf8(name, 40) +
                          ">, not <chart>: it is no OXS chart.";
                return false;
            }
            sawChart = true;
            continue;
        }
        TElement e(name, attributes, reader.Line());
        if (depth == 2) {
            section = name;
            if (name == "properties" && !sawProperties) {
                sawProperties = true;
                ReadProperties(e, raw);
            }
        } else if (depth == 3) {
            if (section == "palette" && name == "palette_item") {
                if (raw.Items.size() >= kMaxRawItems) {
                    message = "The palette has more than " + std::to_string(kMaxRawItems) +
                              " items; a design holds at most " + std::to_string(kMaxOxsColours) +
                              " colours.";
                    return false;
                }
                ReadItem(e, raw);
            } else if (section == "fullstitches" && name == "stitch") {
                ReadStitch(e, raw, false);
            } else if (section == "partstitches" && name == "partstitch") {
                ReadStitch(e, raw, true);
            } else if (section == "backstitches" && name == "backstitch") {
                ReadBack(e, raw);
            } else if (section == "ornaments_inc_knots_and_beads" && name == "object") {
                ++raw.Ornaments;
            } else if (section == "commentboxes" && name == "commentbox") {
                ++raw.CommentBoxes;
            }
        }
        if (!e.Error().empty()) {
            message = e.Error();
            return false;
        }
    }
}

} // namespace lw
