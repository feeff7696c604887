#include "platform/core/symbol_font.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace lw {

namespace {

// Big-endian byte writer.
class TBytes {
public:
    std::vector<uint8_t> Data;
    void U8(uint32_t v) { Data.push_back(uint8_t(v)); }
    void U16(uint32_t v) {
        U8(v >> 8);
        U8(v);
    }
    void I16(int32_t v) { U16(uint32_t(uint16_t(int16_t(v)))); }
    void U32(uint32_t v) {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void Zeros(size_t n) { Data.insert(Data.end(), n, 0); }
    void Pad4() {
        while (Data.size() % 4)
            U8(0);
    }
};

struct TGlyph {
    std::vector<uint8_t> Bytes; // empty for a glyph without contours
    int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    int32_t Points = 0, Contours = 0;
};

TGlyph MakeGlyph(const TSymbolOutline& outline) {
    TGlyph g;
    const double scale = outline.Side > 0 ? double(kSymbolFontEm) / outline.Side : 1;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> contours;
    for (const auto& c : outline.Contours) {
        if (c.size() < 3) continue;
        std::vector<std::pair<int32_t, int32_t>> pts;
        for (const TCanvasPoint& p : c) {
            // Font units grow upwards from the baseline at the square's bottom.
            pts.emplace_back(int32_t(std::lround(p.X * scale)),
                             int32_t(std::lround((outline.Side - p.Y) * scale)));
        }
        contours.push_back(std::move(pts));
    }
    if (contours.empty()) return g;
    g.XMin = g.YMin = kSymbolFontEm;
    g.XMax = g.YMax = 0;
    for (const auto& c : contours)
        for (auto [x, y] : c) {
            g.XMin = std::min(g.XMin, x), g.XMax = std::max(g.XMax, x);
            g.YMin = std::min(g.YMin, y), g.YMax = std::max(g.YMax, y);
        }
    TBytes b;
    b.I16(int32_t(contours.size()));
    b.I16(g.XMin), b.I16(g.YMin), b.I16(g.XMax), b.I16(g.YMax);
    int32_t end = -1;
    for (const auto& c : contours) {
        end += int32_t(c.size());
        b.U16(uint32_t(end));
    }
    b.U16(0); // no instructions
    for (const auto& c : contours)
        for (size_t i = 0; i < c.size(); ++i)
            b.U8(0x01); // on the curve; x and y as 16-bit deltas
    int32_t last = 0;
    for (const auto& c : contours)
        for (auto [x, y] : c) {
            b.I16(x - last);
            last = x;
        }
    last = 0;
    for (const auto& c : contours)
        for (auto [x, y] : c) {
            b.I16(y - last);
            last = y;
        }
    b.Pad4();
    g.Bytes = std::move(b.Data);
    g.Points = end + 1;
    g.Contours = int32_t(contours.size());
    return g;
}

uint32_t Checksum(const std::vector<uint8_t>& t) {
    uint32_t sum = 0;
    for (size_t i = 0; i < t.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < t.size() ? t[i + k] : 0);
        sum += word;
    }
    return sum;
}

std::vector<uint8_t> NameTable(const std::string& family) {
    const std::string postscript = [&] {
        std::string s;
        for (char c : family)
            if (c != ' ') s += c;
        return s;
    }();
    const std::pair<int, std::string> names[] = {
        {1, family}, {2, "Regular"}, {4, family}, {6, postscript}};
    TBytes b;
    b.U16(0);
    b.U16(4);
    b.U16(6 + 4 * 12);
    std::vector<uint8_t> strings;
    for (const auto& [id, text] : names) {
        b.U16(3), b.U16(1), b.U16(0x409), b.U16(uint32_t(id));
        b.U16(uint32_t(text.size() * 2));
        b.U16(uint32_t(strings.size()));
        for (char c : text) {
            strings.push_back(0);
            strings.push_back(uint8_t(c) < 0x80 ? uint8_t(c) : uint8_t('?'));
        }
    }
    b.Data.insert(b.Data.end(), strings.begin(), strings.end());
    return b.Data;
}

} // namespace

std::vector<uint8_t> SymbolFontData(std::span<const TSymbolOutline> outlines,
                                    const std::string& family) {
    const size_t count = outlines.size();
    if (count == 0 || kSymbolFontFirstCode + count > 0xF8FF) return {};
    std::vector<TGlyph> glyphs(1); // .notdef
    for (const TSymbolOutline& o : outlines)
        glyphs.push_back(MakeGlyph(o));
    const uint32_t numGlyphs = uint32_t(glyphs.size());
    int32_t maxPoints = 0, maxContours = 0;
    for (const TGlyph& g : glyphs)
        maxPoints = std::max(maxPoints, g.Points), maxContours = std::max(maxContours, g.Contours);

    std::map<std::string, std::vector<uint8_t>> tables;
    {
        TBytes glyf, loca;
        for (const TGlyph& g : glyphs) {
            loca.U32(uint32_t(glyf.Data.size()));
            glyf.Data.insert(glyf.Data.end(), g.Bytes.begin(), g.Bytes.end());
        }
        loca.U32(uint32_t(glyf.Data.size()));
        tables["glyf"] = std::move(glyf.Data);
        tables["loca"] = std::move(loca.Data);
    }
    {
        TBytes h;
        h.U32(0x00010000), h.U32(0x00010000), h.U32(0), h.U32(0x5F0F3CF5);
        h.U16(0x000B), h.U16(kSymbolFontEm);
        h.Zeros(16); // created, modified
        h.I16(0), h.I16(0), h.I16(kSymbolFontEm), h.I16(kSymbolFontEm);
        h.U16(0), h.U16(8), h.I16(2), h.I16(1), h.I16(0);
        tables["head"] = std::move(h.Data);
    }
    {
        TBytes h;
        h.U32(0x00010000), h.I16(kSymbolFontEm), h.I16(0), h.I16(0);
        h.U16(kSymbolFontEm), h.I16(0), h.I16(0), h.I16(kSymbolFontEm);
        h.I16(1), h.I16(0), h.I16(0);
        h.Zeros(8);
        h.I16(0), h.U16(numGlyphs);
        tables["hhea"] = std::move(h.Data);
    }
    {
        TBytes m;
        m.U32(0x00010000), m.U16(numGlyphs), m.U16(uint32_t(maxPoints));
        m.U16(uint32_t(maxContours)), m.U16(0), m.U16(0), m.U16(2);
        m.Zeros(16);
        tables["maxp"] = std::move(m.Data);
    }
    {
        TBytes h;
        for (const TGlyph& g : glyphs)
            h.U16(kSymbolFontEm), h.I16(g.XMin);
        tables["hmtx"] = std::move(h.Data);
    }
    {
        const uint32_t first = uint32_t(kSymbolFontFirstCode);
        const uint32_t last = first + uint32_t(count) - 1;
        TBytes c;
        c.U16(0), c.U16(1);
        c.U16(3), c.U16(1), c.U32(12);
        c.U16(4), c.U16(32), c.U16(0);
        c.U16(4), c.U16(4), c.U16(1), c.U16(0); // two segments
        c.U16(last), c.U16(0xFFFF), c.U16(0);
        c.U16(first), c.U16(0xFFFF);
        c.U16((1 - first) & 0xFFFF), c.U16(1);
        c.U16(0), c.U16(0);
        tables["cmap"] = std::move(c.Data);
        TBytes o;
        o.U16(1), o.I16(kSymbolFontEm), o.U16(400), o.U16(5), o.U16(0);
        for (int i = 0; i < 10; ++i)
            o.I16(i == 8 ? 50 : i == 9 ? 250 : 200);
        o.I16(0);
        o.Zeros(10 + 16);
        o.U8('L'), o.U8('W'), o.U8('D'), o.U8('L');
        o.U16(0x40), o.U16(first), o.U16(last);
        o.I16(kSymbolFontEm), o.I16(0), o.I16(0), o.U16(kSymbolFontEm), o.U16(0);
        o.U32(1), o.U32(0);
        tables["OS/2"] = std::move(o.Data);
    }
    tables["name"] = NameTable(family);
    {
        TBytes p;
        p.U32(0x00030000), p.U32(0), p.I16(-100), p.I16(50), p.U32(1);
        p.Zeros(16);
        tables["post"] = std::move(p.Data);
    }

    // The directory, tables in tag order (std::map sorts them as bytes).
    const uint32_t n = uint32_t(tables.size());
    uint32_t power = 1, log = 0;
    while (power * 2 <= n)
        power *= 2, ++log;
    TBytes out;
    out.U32(0x00010000), out.U16(n), out.U16(power * 16), out.U16(log),
        out.U16(n * 16 - power * 16);
    uint32_t offset = 12 + 16 * n;
    for (const auto& [tag, data] : tables) {
        for (char ch : tag)
            out.U8(uint8_t(ch));
        out.U32(Checksum(data)), out.U32(offset), out.U32(uint32_t(data.size()));
        offset += uint32_t((data.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, data] : tables) {
        out.Data.insert(out.Data.end(), data.begin(), data.end());
        out.Pad4();
    }
    // head.checkSumAdjustment makes the whole file sum to 0xB1B0AFBA.
    size_t headOffset = 0;
    {
        uint32_t at = 12 + 16 * n;
        for (const auto& [tag, data] : tables) {
            if (tag == "head") headOffset = at;
            at += uint32_t((data.size() + 3) / 4 * 4);
        }
    }
    const uint32_t adjust = 0xB1B0AFBA - Checksum(out.Data);
    for (int k = 0; k < 4; ++k)
        out.Data[headOffset + 8 + k] = uint8_t(adjust >> (24 - 8 * k));
    return out.Data;
}

} // namespace lw
