/*
 * Decodes a PBM picture held in memory, in its plain (P1) or packed (P4) form, into a monochrome
 * TBitmap. A small cursor class reads the header fields, which both forms share, and then each
 * form has its own pixel loop. Every failure returns a message and no bitmap, so a caller never
 * gets a half-filled picture.
 */
#include "resources/pbm.h"

#include <cstddef>

#include "resources/bitmaps.h"

namespace lw {
namespace {

bool IsSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A forward-only cursor over bytes it does not own. Peek and Take do not check the range, so test
// AtEnd before calling them.
class TReader {
public:
    explicit TReader(std::span<const uint8_t> data) : data_(data) {}

    bool AtEnd() const { return pos_ >= data_.size(); }
    size_t Pos() const { return pos_; }
    uint8_t Peek() const { return data_[pos_]; }
    uint8_t Take() { return data_[pos_++]; }

    // Skips white space and comments, as the header allows between its fields.
    void SkipSpaceAndComments() {
        while (!AtEnd()) {
            if (IsSpace(Peek())) {
                ++pos_;
            } else if (Peek() == '#') {
                // Stops at the newline, which the next round of the outer loop skips as white
                // space.
                while (!AtEnd() && Peek() != '\n')
                    ++pos_;
            } else {
                break;
            }
        }
    }

    // A decimal number of the header, at most kPbmMaxSide.
    std::optional<int32_t> Number() {
        SkipSpaceAndComments();
        int64_t value = 0;
        size_t digits = 0;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (Take() - '0');
            // Checked after each digit, so a long run of digits is refused before value can
            // overflow.
            if (value > kPbmMaxSide) return std::nullopt;
            ++digits;
        }
        // Without this, a missing number would pass as 0. The character after a number stays
        // unread, which the P4 branch relies on.
        if (digits == 0) return std::nullopt;
        return static_cast<int32_t>(value);
    }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

TPbmResult Failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

} // namespace

TPbmResult DecodePbm(std::span<const uint8_t> data) {
    TReader in(data);
    if (data.size() < 2 || data[0] != 'P' || (data[1] != '1' && data[1] != '4'))
        return Failure("not a portable bitmap (PBM): the file does not start with P1 or P4");
    const bool plain = data[1] == '1';
    in.Take();
    in.Take();
    const std::optional<int32_t> width = in.Number();
    const std::optional<int32_t> height = in.Number();
    if (!width || !height || *width < 1 || *height < 1)
        return Failure("the bitmap's width and height must be whole numbers from 1 to " +
                       std::to_string(kPbmMaxSide));

    // Starting all white means that only ink pixels need writing. PBM marks ink with 1, while
    // kMonoBlack is 0, so the values are swapped on the way.
    TBitmap bitmap(*width, *height, kMonoWhite);
    if (plain) {
        for (int32_t y = 0; y < *height; ++y) {
            for (int32_t x = 0; x < *width; ++x) {
                // White space between plain pixels is optional, so "101" is three pixels.
                while (!in.AtEnd() && (IsSpace(in.Peek()) || in.Peek() == '#')) {
                    in.SkipSpaceAndComments();
                }
                if (in.AtEnd()) return Failure("the bitmap's pixel data ends too early");
                const uint8_t c = in.Take();
                if (c != '0' && c != '1')
                    return Failure("the bitmap's pixel data holds a character other than 0 and 1");
                if (c == '1') bitmap.SetPixel(x, y, kMonoBlack);
            }
        }
    } else {
        // Exactly one white-space character separates the header from the packed rows.
        if (in.AtEnd() || !IsSpace(in.Take())) return Failure("the bitmap's header is malformed");
        // Rows are padded to whole bytes: width 23 gives (23 + 7) / 8 = 3 bytes, and the last bit
        // is ignored.
        const size_t rowBytes = (static_cast<size_t>(*width) + 7) / 8;
        // Pos is at most the data size here, so the subtraction cannot wrap. Bytes after the last
        // row are ignored.
        if (data.size() - in.Pos() < rowBytes * static_cast<size_t>(*height))
            return Failure("the bitmap's pixel data ends too early");
        const uint8_t* rows = data.data() + in.Pos();
        for (int32_t y = 0; y < *height; ++y) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x80 >> 2 =
            // 0x20.
            const uint8_t* row = rows + static_cast<size_t>(y) * rowBytes;
            for (int32_t x = 0; x < *width; ++x)
                if (row[x / 8] & (0x80 >> (x % 8))) bitmap.SetPixel(x, y, kMonoBlack);
        }
    }
    return {std::move(bitmap), {}};
}

} // namespace lw
