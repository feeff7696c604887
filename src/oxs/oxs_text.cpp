// The symbol characters and the text helpers of the OXS format.
#include <algorithm>
#include <array>
#include <cstring>

#include "oxs/oxs_format.h"
#include "platform/core/text_rasteriser.h"

namespace lw {

namespace {

// Symbol n is kSymbolCharacters[n - 1]: a character that looks like its
// picture (docs/symbols.png). Circled digits are the circled ones, framed
// digits the sans-serif circled dingbats, solid-block digits the negative
// ones.
constexpr std::array<char32_t, 220> kSymbolCharacters{
    0x25A0,  0x25CF,  0x25BC,  0x25C7, 0x25C6, 0x2302,  0x25A1, 0x2460,  U'A',    0x0394,  0x1F332,
    0x25CB,  0x1F4A7, 0x2192,  0x25B2, 0x2461, 0x1F514, U'H',   0x03A9,  0x271A,  0x1F511, 0x2716,
    0x2462,  0x1F41F, U'K',    0x03A3, 0x25C0, 0x2615,  0x25B6, 0x2463,  0x1F344, 0x2191,  0x25A3,
    0x1F34E, U'M',    0x03A6,  0x2665, 0x25C9, 0x2464,  0x2605, 0x25E4,  U'E',    0x03A8,  0x266A,
    0x2465,  0x25E2,  0x2600,  0x25D3, 0x2190, 0x2693,  U'Z',   0x039B,  0x2466,  0x25D2,  0x273F,
    0x25E5,  0x2660,  U'R',    0x2467, 0x03A0, 0x25E3,  0x2663, 0x25D0,  0x266B,  0x2468,  U'B',
    0x0393,  0x263B,  0x25D1,  0x2193, 0x2708, 0x25E7,  0x24EA, 0x260E,  0x2B12,  U'N',    0x0398,
    0x1F56F, 0x2630,  0x2780,  0x263E, 0x2980, U'X',    0x039E, 0x1F343, 0x2197,  0x259A,  0x2601,
    0x2781,  0x259E,  0x1F431, U'V',   0x03B1, 0x2237,  0x26A1, 0x2782,  0x1F512, 0x2234,  U'P',
    0x03B2,  0x2709,  0x25AA,  0x2783, 0x2199, 0x26F5,  0x2022, 0x1F352, U'W',    0x03B4,  0x2B22,
    0x2784,  0x1F337, 0x2B21,  0x2602, 0x2785, 0x2B1F,  U'F',   0x03B5,  0x265B,  0x2BC4,  0x265E,
    0x2196,  0x2786,  0x2726,  0x262F, U'T',   0x03B6,  0x29D7, 0x2691,  0x2787,  0x2618,  0x29D3,
    U'G',    0x03B7,  0x2744,  0x2297, 0x2788, 0x271D,  0x2295, 0x2198,  0x262E,  U'S',    0x03B8,
    0x22A0,  0x2622,  0x1F10B, 0x229E, 0x2699, U'D',    0x03BB, 0x25C8,  0x265C,  0x278A,  0x229F,
    0x265D,  0x2194,  0x25EB,  0x265F, U'Y',   0x03BC,  0x278B, 0x265A,  0x2B2C,  0x267B,  0x25A7,
    U'L',    0x278C,  0x03BE,  0x2640, 0x223F, 0x2642,  0x299A, 0x278D,  U'J',    0x03C0,  0x2714,
    0x2195,  0x25EC,  0x272A,  0x25AC, 0x278E, 0x2738,  U'U',   0x03C3,  U'=',    0x2740,  0x278F,
    0x2229,  0x269C,  U'C',    0x03C6, 0x2625, 0x29C8,  0x276E, 0x2724,  0x2790,  0x25BD,  0x2661,
    0x25D8,  U'Q',    0x03C7,  0x2606, 0x2791, 0x29BE,  0x2664, U'[',    U'O',    0x03C8,  0x2667,
    0x2792,  0x25D4,  0x276F,  0x2702, 0x15E7, 0x2692,  U'I',   0x03C9,  0x1F10C, 0x2721,  0x262A,
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t OxsSymbolCharacter(int symbol) {
    return symbol >= 1 && symbol <= int(kSymbolCharacters.size()) ? kSymbolCharacters[symbol - 1]
                                                                  : 0;
}

int OxsSymbolOfCharacter(char32_t c) {
    const auto* it = std::find(kSymbolCharacters.begin(), kSymbolCharacters.end(), c);
    return it == kSymbolCharacters.end() ? 0 : int(it - kSymbolCharacters.begin()) + 1;
}

std::optional<char32_t> ParseOxsSymbol(std::string_view value) {
    if (value.empty()) return std::nullopt;
    // One character stands for itself, also a digit.
    if (const std::u32string c = DecodeText(std::string(value)); c.size() == 1) return c[0];
    if (value.size() > 7 ||
        !std::all_of(value.begin(), value.end(), [](char d) { return d >= '0' && d <= '9'; }))
        return std::nullopt;
    char32_t code = 0;
    for (char d : value)
        code = code * 10 + char32_t(d - '0');
    if (code > 0x10FFFF) return std::nullopt;
    return code;
}

std::string_view TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameLetters(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

int DmcRowOfNumber(std::string_view text) {
    return DmcRowOfThread(text);
}

std::string DmcNumberText(int row) {
    const char* number = DmcChart()[size_t(row)].Number;
    size_t length = strnlen(number, sizeof DmcChart()[0].Number);
    while (length > 0 && number[length - 1] == ' ')
        --length;
    return std::string(number, length);
}

std::string XmlSafeText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char32_t c : DecodeText(std::string(bytes))) {
        // XML 1.0 allows neither most controls nor these two.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFE || c == 0xFFFF) c = U' ';
        AppendUtf8(out, c);
    }
    return out;
}

std::string EightBitText(std::string_view utf8, int64_t& replaced) {
    // The characters of the bytes 0x80..0x9F, as DecodeText reads them.
    static const std::array<char32_t, 32> high = [] {
        std::array<char32_t, 32> h{};
        for (size_t b = 0; b < h.size(); ++b)
            h[b] = DecodeText(std::string(1, char(0x80 + b)))[0];
        return h;
    }();
    std::string out;
    for (const char32_t c : DecodeText(std::string(utf8))) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            out += ' ';
        } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
        } else if (const auto* it = std::find(high.begin(), high.end(), c);
                   c > 0x9F && it != high.end()) {
            out += char(0x80 + (it - high.begin()));
        } else {
            out += '?';
            ++replaced;
        }
    }
    return out;
}

std::string CutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t end = maxBytes;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

} // namespace lw
