#include "images/background_fabric.h"

#include "images/colour_difference.h"

namespace lw {

std::optional<TRgb> BorderColour(const TIndexedPicture& reduced) {
    if (reduced.Empty()) return std::nullopt;
    std::vector<int64_t> uses(reduced.Table.size(), 0);
    const int32_t w = reduced.Width, h = reduced.Height;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                ++uses[reduced.Pixels[size_t(y) * w + x]];
    size_t best = 0;
    for (size_t c = 1; c < uses.size(); ++c)
        if (uses[c] > uses[best]) best = c;
    return reduced.Table[best];
}

std::vector<uint8_t> BackgroundFabric(const TIndexedPicture& reduced, TRgb background) {
    std::vector<uint8_t> fabric(reduced.Pixels.size(), 0);
    if (reduced.Empty()) return fabric;
    const TLab target = RgbToLab(background);
    std::vector<char> near(reduced.Table.size());
    for (size_t c = 0; c < near.size(); ++c)
        near[c] = Ciede2000(RgbToLab(reduced.Table[c]), target) <= kBackgroundDeltaE;

    const int32_t w = reduced.Width, h = reduced.Height;
    std::vector<int32_t> stack;
    auto visit = [&](int32_t x, int32_t y) {
        const size_t i = size_t(y) * w + x;
        if (fabric[i] || !near[reduced.Pixels[i]]) return;
        fabric[i] = 1;
        stack.push_back(int32_t(i));
    };
    for (int32_t x = 0; x < w; ++x)
        visit(x, 0), visit(x, h - 1);
    for (int32_t y = 0; y < h; ++y)
        visit(0, y), visit(w - 1, y);
    // Side by side only: a diagonal gap in an outline does not let the
    // background in.
    while (!stack.empty()) {
        const int32_t i = stack.back();
        stack.pop_back();
        const int32_t x = i % w, y = i / w;
        if (x > 0) visit(x - 1, y);
        if (x + 1 < w) visit(x + 1, y);
        if (y > 0) visit(x, y - 1);
        if (y + 1 < h) visit(x, y + 1);
    }
    return fabric;
}

} // namespace lw
