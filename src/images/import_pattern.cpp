#include "images/import_pattern.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "images/background_fabric.h"
#include "images/light_dither.h"
#include "images/picture_import.h"

namespace lw {

namespace {

constexpr double kCmPerInch = 2.54;

} // namespace

TCropRect ClipCrop(const TCropRect& crop, int32_t w, int32_t h) {
    const int64_t x0 = std::clamp<int64_t>(crop.X, 0, w), y0 = std::clamp<int64_t>(crop.Y, 0, h);
    const int64_t x1 = std::clamp<int64_t>(int64_t(crop.X) + crop.Width, 0, w);
    const int64_t y1 = std::clamp<int64_t>(int64_t(crop.Y) + crop.Height, 0, h);
    if (x1 <= x0 || y1 <= y0) return {0, 0, w, h};
    return {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

bool CropOffPicture(const TCropRect& crop, int32_t w, int32_t h) {
    return crop.X < 0 || crop.Y < 0 || crop.X >= w || crop.Y >= h;
}

std::string CropOffPictureText(const TCropRect& crop, int32_t w, int32_t h) {
    return std::to_string(crop.X) + "," + std::to_string(crop.Y) + "," +
           std::to_string(crop.Width) + "," + std::to_string(crop.Height) + " lies outside the " +
           std::to_string(w) + " x " + std::to_string(h) + " picture";
}

TRgbPicture CropPicture(const TRgbPicture& picture, const TCropRect& crop) {
    const TCropRect r = ClipCrop(crop, picture.Width, picture.Height);
    TRgbPicture out;
    try {
        out.Pixels.reserve(size_t(r.Width) * r.Height);
        for (int32_t y = r.Y; y < r.Y + r.Height; ++y) {
            const auto row = picture.Pixels.begin() + ptrdiff_t(y) * picture.Width;
            out.Pixels.insert(out.Pixels.end(), row + r.X, row + r.X + r.Width);
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    out.Width = r.Width;
    out.Height = r.Height;
    return out;
}

TImportPattern MakeImportPattern(const TRgbPicture& picture, int32_t designW, int32_t designH,
                                 int n, const TImportOptions& options) {
    TImportPattern pattern;
    try {
        TRgbPicture cropped;
        if (options.Crop) cropped = CropPicture(picture, *options.Crop);
        const TRgbPicture& source = options.Crop ? cropped : picture;
        if (source.Empty()) return {};
        const TPictureSize fit = FitPicture(source.Width, source.Height, designW, designH);
        const TRgbPicture resized = ResizePicture(source, fit.Width, fit.Height);
        if (resized.Empty()) return {};
        const int colours = std::clamp(std::min(n, kMaxImportColours) - 1, 1, 256);
        pattern.Cells = ReduceToThreads(resized, colours);
        if (pattern.Cells.Empty()) return {};
        if (options.Dither == TDither::Light) DitherLightly(pattern.Cells, resized);
        CleanConfetti(pattern.Cells, resized, CleanupRuleOf(options.Cleanup));
        pattern.Fabric.assign(pattern.Cells.Pixels.size(), 0);
        if (options.Background != TBackground::Off) {
            const std::optional<TRgb> background = options.Background == TBackground::Auto
                                                       ? BorderColour(pattern.Cells)
                                                       : options.BackgroundColour;
            if (background) pattern.Fabric = BackgroundFabric(pattern.Cells, *background);
        }
        CompactTable(pattern.Cells, pattern.Fabric);
    } catch (const std::bad_alloc&) {
        return {};
    }
    return pattern;
}

TRgbPicture PatternPicture(const TImportPattern& pattern, TRgb fabric) {
    const TIndexedPicture& cells = pattern.Cells;
    TRgbPicture out;
    if (cells.Empty()) return out;
    auto rgb = [](TRgb c) { return uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue; };
    uint32_t colours[256] = {};
    for (size_t c = 0; c < cells.Table.size() && c < 256; ++c)
        colours[c] = rgb(cells.Table[c]);
    try {
        out.Pixels.resize(cells.Pixels.size());
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (size_t i = 0; i < cells.Pixels.size(); ++i)
        out.Pixels[i] = pattern.IsFabric(i) ? rgb(fabric) : colours[cells.Pixels[i]];
    out.Width = cells.Width;
    out.Height = cells.Height;
    return out;
}

TImportFigures PatternFigures(const TImportPattern& pattern, int fabricCount) {
    TImportFigures f;
    const TIndexedPicture& p = pattern.Cells;
    if (p.Empty()) return f;
    std::vector<int64_t> uses(p.Table.size(), 0);
    int64_t isolated = 0;
    int32_t left = p.Width, right = -1, top = p.Height, bottom = -1;
    for (int32_t y = 0; y < p.Height; ++y)
        for (int32_t x = 0; x < p.Width; ++x) {
            const size_t i = size_t(y) * p.Width + x;
            if (pattern.IsFabric(i)) continue;
            ++uses[p.Pixels[i]];
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            bool alone = true;
            for (int32_t dy = -1; dy <= 1 && alone; ++dy)
                for (int32_t dx = -1; dx <= 1 && alone; ++dx) {
                    const int32_t nx = x + dx, ny = y + dy;
                    if ((!dx && !dy) || nx < 0 || ny < 0 || nx >= p.Width || ny >= p.Height)
                        continue;
                    const size_t j = size_t(ny) * p.Width + nx;
                    if (!pattern.IsFabric(j) && p.Pixels[j] == p.Pixels[i]) alone = false;
                }
            isolated += alone;
        }
    for (const int64_t u : uses) {
        if (!u) continue;
        ++f.Colours;
        f.Stitches += u;
        if (u < kRareThreadStitches) ++f.RareThreads;
    }
    if (f.Stitches) f.IsolatedPer1000 = 1000.0 * double(isolated) / double(f.Stitches);
    if (right >= 0 && fabricCount > 0) {
        f.WidthInches = double(right - left + 1) / fabricCount;
        f.HeightInches = double(bottom - top + 1) / fabricCount;
        f.WidthCm = f.WidthInches * kCmPerInch;
        f.HeightCm = f.HeightInches * kCmPerInch;
    }
    return f;
}

std::string FiguresText(const TImportFigures& f, int fabricCount) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Colours: %d\nStitches: %lld\nIsolated stitches per 1,000: %.1f\n"
                  "Threads under %d stitches: %d\nFabric: %d-count\n"
                  "Finished size: %.1f x %.1f cm (%.2f x %.2f in)\n",
                  f.Colours, static_cast<long long>(f.Stitches), f.IsolatedPer1000,
                  kRareThreadStitches, f.RareThreads, fabricCount, f.WidthCm, f.HeightCm,
                  f.WidthInches, f.HeightInches);
    return text;
}

} // namespace lw
