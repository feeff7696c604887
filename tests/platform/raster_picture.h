#pragma once
// Test helpers: bitmaps written as pictures of characters, one string a row.
// '.' = 0, '#' = 1, 'o' = 2, 'W' = 255, digits and letters for other small
// values as given by the caller's legend.
#include <string>
#include <vector>

#include "platform/raster/bitmap.h"

namespace lw::test {

inline char PixelChar(uint8_t v) {
    switch (v) {
    case 0:
        return '.';
    case 1:
        return '#';
    case 2:
        return 'o';
    case 3:
        return 'x';
    case 255:
        return 'W';
    default:
        return '?';
    }
}

inline std::vector<std::string> Picture(const TBitmap& b) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < b.Width(); ++x)
            row += PixelChar(b.Pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

inline TBitmap FromPicture(const std::vector<std::string>& rows) {
    TBitmap b(rows.empty() ? 0 : int32_t(rows[0].size()), int32_t(rows.size()));
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            b.SetPixel(x, y, c == '#' ? 1 : c == 'o' ? 2 : c == 'x' ? 3 : c == 'W' ? 255 : 0);
        }
    return b;
}

} // namespace lw::test
