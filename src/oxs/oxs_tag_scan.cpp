#include "oxs/oxs_tag_scan.h"

#include "oxs/oxs_format.h"

namespace lw {

bool TOxsTagScan::Refuse(const char* what, int64_t limit) {
    message_ = "The start tag on line " + std::to_string(tagLine_) + " has more than " +
               std::to_string(limit) + " " + what + ", more than any chart needs.";
    return false;
}

bool TOxsTagScan::Scan(std::span<const uint8_t> piece) {
    if (!message_.empty()) return false;
    for (const uint8_t c : piece) {
        if (c == '\n') ++line_;
        switch (state_) {
        case TState::Text:
            if (c == '<') state_ = TState::Open;
            break;
        case TState::Open:
            if (c == '!') {
                state_ = TState::Bang;
            } else if (c == '?') {
                state_ = TState::Pi, run_ = 0;
            } else if (c == '/') {
                state_ = TState::Other;
            } else {
                state_ = TState::Tag, attributes_ = 0, tagBytes_ = 2, tagLine_ = line_;
            }
            break;
        case TState::Bang:
            state_ = c == '-' ? TState::BangDash : c == '[' ? TState::CData : TState::Other;
            run_ = 0;
            break;
        case TState::BangDash:
            state_ = c == '-' ? TState::Comment : TState::Other;
            break;
        case TState::Comment:
            if (c == '>' && run_ >= 2) state_ = TState::Text;
            run_ = c == '-' ? run_ + 1 : 0;
            break;
        case TState::CData:
            if (c == '>' && run_ >= 2) state_ = TState::Text;
            run_ = c == ']' ? run_ + 1 : 0;
            break;
        case TState::Pi:
            if (c == '>' && run_ >= 1) state_ = TState::Text;
            run_ = c == '?' ? 1 : 0;
            break;
        case TState::Other:
            if (c == '>') state_ = TState::Text;
            break;
        case TState::Tag:
        case TState::Value:
            if (++tagBytes_ > kMaxOxsTagBytes) return Refuse("bytes", kMaxOxsTagBytes);
            if (state_ == TState::Value) {
                if (c == quote_) state_ = TState::Tag;
            } else if (c == '"' || c == '\'') {
                state_ = TState::Value, quote_ = c;
            } else if (c == '=') {
                if (++attributes_ > kMaxOxsTagAttributes)
                    return Refuse("attributes", kMaxOxsTagAttributes);
            } else if (c == '>') {
                state_ = TState::Text;
            }
            break;
        }
    }
    return true;
}

} // namespace lw
