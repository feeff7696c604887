#include "images/light_dither.h"

#include <limits>
#include <vector>

#include "images/perceptual_space.h"

namespace lw {

void DitherLightly(TIndexedPicture& reduced, const TRgbPicture& picture) {
    if (reduced.Empty() || picture.Width != reduced.Width || picture.Height != reduced.Height)
        return;
    std::vector<TPercept> table;
    for (const TRgb& c : reduced.Table)
        table.push_back(RgbToPercept(c));
    const int32_t w = reduced.Width, h = reduced.Height;
    // The error carried into this row and the next, one more cell each side.
    std::vector<TPercept> row(size_t(w) + 2), next(size_t(w) + 2);
    auto add = [](TPercept& to, const TPercept& e, float weight) {
        to.L += e.L * weight, to.A += e.A * weight, to.B += e.B * weight;
    };
    for (int32_t y = 0; y < h; ++y) {
        const bool forward = y % 2 == 0;
        const int32_t step = forward ? 1 : -1;
        for (int32_t k = 0; k < w; ++k) {
            const int32_t x = forward ? k : w - 1 - k;
            const size_t i = size_t(y) * w + x;
            TPercept want = RgbToPercept(picture.Pixels[i]);
            add(want, row[size_t(x + 1)], 1.0f);
            int best = 0;
            float bestD = std::numeric_limits<float>::max();
            for (size_t c = 0; c < table.size(); ++c) {
                const float d = SquaredDistance(want, table[c]);
                if (d < bestD) bestD = d, best = int(c);
            }
            reduced.Pixels[i] = uint8_t(best);
            const TPercept& got = table[size_t(best)];
            const TPercept error{(want.L - got.L) * kLightDitherShare,
                                 (want.A - got.A) * kLightDitherShare,
                                 (want.B - got.B) * kLightDitherShare};
            add(row[size_t(x + 1 + step)], error, 7.0f / 16);
            add(next[size_t(x + 1 - step)], error, 3.0f / 16);
            add(next[size_t(x + 1)], error, 5.0f / 16);
            add(next[size_t(x + 1 + step)], error, 1.0f / 16);
        }
        row.swap(next);
        std::fill(next.begin(), next.end(), TPercept{});
    }
}

} // namespace lw
