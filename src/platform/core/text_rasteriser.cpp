#include "platform/core/text_rasteriser.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <deque>

namespace lw {

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F (the undefined five keep
// their C1 value).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool DecodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t minimum;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= n) return false;
            const unsigned char cc = s[i + size_t(k)];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return true;
}

struct TResolvedFont {
    TFontSpec Asked;
    QFont Font;
    int Ascent = 0;
    int Height = 0;
};

QFont BaseFont(const TFontSpec& desc) {
    QFont font(QString::fromStdString(desc.FaceName));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false); // extents add up character by character, as GDI's
    const int weight = desc.Weight <= 0 ? 400 : std::clamp(desc.Weight, 1, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(desc.Italic);
    font.setUnderline(desc.Underline);
    font.setStrikeOut(desc.StrikeOut);
    return font;
}

int CellHeight(const QFont& font) {
    const QFontMetrics m(font);
    return m.ascent() + m.descent();
}

TResolvedFont ResolveFont(const TFontSpec& desc) {
    TResolvedFont r;
    r.Asked = desc;
    QFont font = BaseFont(desc);
    constexpr int kDefaultCharacterHeight = 16;
    constexpr int kMaxPixels = 4000;
    int pixels = kDefaultCharacterHeight;
    if (desc.Height < 0) {
        pixels = std::min(-int64_t(desc.Height), int64_t(kMaxPixels));
    } else if (desc.Height > 0) {
        // A cell height: the largest character height whose ascent + descent
        // still fits, found from an estimate at a large reference size.
        const int target = std::min(desc.Height, kMaxPixels);
        font.setPixelSize(1000);
        const int reference = std::max(1, CellHeight(font));
        pixels = std::max(1, int(std::lround(double(target) * 1000.0 / reference)));
        font.setPixelSize(pixels);
        while (pixels > 1 && CellHeight(font) > target)
            font.setPixelSize(--pixels);
        while (pixels < kMaxPixels) {
            font.setPixelSize(pixels + 1);
            if (CellHeight(font) > target) break;
            ++pixels;
        }
    }
    font.setPixelSize(pixels);
    if (desc.Width > 0) {
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0) {
            const double stretch = std::round(100.0 * desc.Width / average);
            font.setStretch(int(std::clamp(stretch, 1.0, 4000.0)));
        }
    }
    const QFontMetrics metrics(font);
    r.Font = font;
    r.Ascent = metrics.ascent();
    r.Height = desc.Height > 0 ? desc.Height : metrics.ascent() + metrics.descent();
    return r;
}

// Fitting a font to a box measures the same few fonts many times over.
const TResolvedFont& CachedFont(const TFontSpec& desc) {
    static std::deque<TResolvedFont> cache;
    for (const TResolvedFont& r : cache)
        if (r.Asked == desc) return r;
    if (cache.size() >= 16) cache.pop_back();
    cache.push_front(ResolveFont(desc));
    return cache.front();
}

QString ToQString(const std::string& text) {
    const std::u32string decoded = DecodeText(text);
    return QString::fromUcs4(decoded.data(), qsizetype(decoded.size()));
}

} // namespace

std::u32string DecodeText(const std::string& text) {
    std::u32string out;
    if (DecodeUtf8(text, out)) return out;
    out.clear();
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        out.push_back(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char32_t(c));
    }
    return out;
}

TSize TextExtent(const TFontSpec& font, const std::string& text) {
    if (!EnsureGuiApplication()) return {};
    const TResolvedFont& r = CachedFont(font);
    const QFontMetrics metrics(r.Font);
    return {metrics.horizontalAdvance(ToQString(text)), r.Height};
}

TBitmap RasteriseText(const TFontSpec& font, const std::string& text) {
    if (!EnsureGuiApplication()) return {};
    const TResolvedFont& r = CachedFont(font);
    const QString string = ToQString(text);
    const int width = QFontMetrics(r.Font).horizontalAdvance(string);
    if (width <= 0 || r.Height <= 0) return {};
    QImage image(width, r.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(r.Font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(0, r.Ascent), string);
    }
    TBitmap out(width, r.Height);
    for (int y = 0; y < r.Height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* row = out.Row(y);
        for (int x = 0; x < width; ++x)
            row[x] = qGray(in[x]) < 128 ? 1 : 0;
    }
    return out;
}

namespace {
class TPlatformTextSource final : public TTextSource {
public:
    TSize TextExtent(const TFontSpec& font, const std::string& text) override {
        return lw::TextExtent(font, text);
    }
    TBitmap RasteriseText(const TFontSpec& font, const std::string& text) override {
        return lw::RasteriseText(font, text);
    }
};
} // namespace

TTextSource& PlatformTextSource() {
    static TPlatformTextSource source;
    return source;
}

} // namespace lw
