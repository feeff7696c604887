#pragma once
// A look at the raw bytes of an OXS file before the XML reader gets them:
// the reader parses a whole start tag before it tells anything about it, and
// checks its attributes against each other, so a tag of 200,000 attributes
// would cost it minutes. The scan follows start tags, comments, CDATA
// sections and processing instructions byte by byte (across the pieces it is
// given) and stops at the first start tag that has more attributes or bytes
// than kMaxOxsTagAttributes or kMaxOxsTagBytes (oxs_format.h).
#include <cstdint>
#include <span>
#include <string>

namespace lw {

class TOxsTagScan {
public:
    // False, with Message() set, from the piece that holds the oversized tag on.
    bool Scan(std::span<const uint8_t> piece);
    const std::string& Message() const { return message_; }

private:
    enum class TState : uint8_t {
        Text,
        Open,     // after "<"
        Bang,     // after "<!"
        BangDash, // after "<!-"
        Tag,      // inside a start tag
        Value,    // inside a quoted value of a start tag
        Comment,
        CData,
        Pi,
        Other, // a declaration or an end tag, up to ">"
    };
    bool Refuse(const char* what, int64_t limit);

    TState state_ = TState::Text;
    uint8_t quote_ = 0;
    int run_ = 0; // closing characters seen in a row ("--", "]]", "?")
    int64_t attributes_ = 0, tagBytes_ = 0, tagLine_ = 1, line_ = 1;
    std::string message_;
};

} // namespace lw
