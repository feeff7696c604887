#pragma once
// The sheets of a chart PDF as pictures, made with pdftoppm, for pixel
// checks of what the PDF writer drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "palette/design_palette.h"
#include "platform/core/png_io.h"
#include "platform/core/printer.h"

namespace lw::test {

inline constexpr int kPdfDpi = 144;

struct TPicture {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Rgb;
    // The pixel at a point of the canvas (points from the printable corner).
    uint32_t At(const TPageInfo& page, double x, double y) const {
        const int px = int((page.PrintableLeft + x) * kPdfDpi / 72);
        const int py = int((page.PrintableTop + y) * kPdfDpi / 72);
        return Rgb[size_t(py) * Width + px];
    }
};

inline int Luma(uint32_t rgb) {
    return (int((rgb >> 16) & 255) * 3 + int((rgb >> 8) & 255) * 6 + int(rgb & 255)) / 10;
}

inline bool Near(uint32_t rgb, TRgb c) {
    auto d = [](int a, int b) { return std::abs(a - b) <= 24; };
    return d(int((rgb >> 16) & 255), c.Red) && d(int((rgb >> 8) & 255), c.Green) &&
           d(int(rgb & 255), c.Blue);
}

// The pages of `pdf` as pictures, made as `dir`/sheet-N.png.
inline std::vector<TPicture> PdfPictures(const std::string& pdf, const std::filesystem::path& dir) {
    const std::string prefix = (dir / "sheet").string();
    EXPECT_EQ(std::system(("pdftoppm -png -r " + std::to_string(kPdfDpi) + " '" + pdf + "' '" +
                           prefix + "'")
                              .c_str()),
              0);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("sheet-")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<TPicture> pictures;
    for (const std::string& f : files) {
        TPicture p;
        std::string error;
        EXPECT_TRUE(ReadPng(f, &p.Width, &p.Height, &p.Rgb, &error)) << error;
        pictures.push_back(std::move(p));
    }
    return pictures;
}

} // namespace lw::test
