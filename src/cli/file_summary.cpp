#include "cli/file_summary.h"

#include <cstdio>
#include <cstring>

namespace lw::cli {

bool ReadForInspection(const std::string& path, TDesignFileImage& image, std::ostream& err) {
    const TFileResult r = ReadDesignFile(path, image, [] { return true; });
    if (!r.Ok) err << "lindwell-tool: " << r.Message << "\n";
    return r.Ok;
}

std::string TFnv1a::Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

TCellStats CellStats(const TDesignFileImage& image) {
    TCellStats stats;
    TFnv1a digest;
    for (int32_t y = 0; y < image.Height; ++y)
        for (int32_t x = 0; x < image.Width; ++x) {
            const uint8_t* cell = image.StitchGrid->At(x, y);
            const uint8_t mask = *image.BackGrid->At(x, y);
            const uint8_t bytes[4] = {cell[0], cell[1], cell[2], mask};
            digest.Add(bytes, 4);
            if (cell[0] || cell[1]) ++stats.Stitched;
            if (cell[0]) ++stats.ByColour[cell[0]];
            if (cell[1] && cell[1] != cell[0]) ++stats.ByColour[cell[1]];
            if (mask) ++stats.WithMask;
            for (int bit = 0; bit < 4; ++bit)
                if (mask & (1 << bit)) ++stats.MaskBits[size_t(bit)];
        }
    stats.Digest = digest.Hex();
    return stats;
}

TExtraCounts ExtraCounts(const TDesignFileImage& image) {
    return CountExtraStitches(image.PartGrid.get(), image.Width, image.Height, image.Knots,
                              image.Beads);
}

int ColoursUsed(const TDesignFileImage& image, const TCellStats& stats) {
    std::array<bool, 256> used{};
    for (int c = 1; c < 256; ++c)
        used[size_t(c)] = stats.ByColour[size_t(c)] > 0;
    for (const auto& line : image.BackLines)
        used[line->Colour] = true;
    const std::vector<TExtraCounts> extras = ExtraStitchesPerColour(
        image.PartGrid.get(), image.Width, image.Height, image.Knots, image.Beads);
    for (size_t c = 1; c < extras.size(); ++c)
        used[c] = used[c] || extras[c].Total() > 0;
    used[0] = false;
    int n = 0;
    for (bool u : used)
        n += u;
    return n;
}

std::string VersionText(const TSixByteReal& version) {
    char text[64];
    const auto& b = version.Bytes;
    std::snprintf(text, sizeof text, "%.6g (%02X %02X %02X %02X %02X %02X)",
                  SixByteRealToDouble(version), b[0], b[1], b[2], b[3], b[4], b[5]);
    return text;
}

std::string QuotedText(const char* bytes, size_t size) {
    std::string out = "\"";
    size_t i = 0;
    for (; i < size && bytes[i] != 0; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    out += '"';
    bool tail = false;
    for (size_t k = i + 1; k < size; ++k)
        tail |= bytes[k] != 0;
    if (tail) {
        out += " tail";
        for (size_t k = i + 1; k < size; ++k) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(bytes[k]));
            out += hex;
        }
    }
    return out;
}

} // namespace lw::cli
