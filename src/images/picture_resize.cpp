// Area-averaging resize in linear light (see picture_pipeline.h).
#include <algorithm>
#include <new>

#include "images/picture_pipeline.h"
#include "images/srgb.h"

namespace lw {

namespace {

// The old pixels one new pixel covers along one axis and the share of each.
struct TSpan {
    int32_t First = 0;
    int32_t Count = 0;
    int32_t Weights = 0; // index of the first weight in TAxis::Weights
};

struct TAxis {
    std::vector<TSpan> Spans;
    std::vector<float> Weights;
};

// New pixel i covers old positions [i * from / to, (i + 1) * from / to).
// Positions are kept as whole multiples of 1 / to so that the edges are exact.
TAxis MakeAxis(int32_t from, int32_t to) {
    TAxis axis;
    axis.Spans.resize(to);
    for (int32_t i = 0; i < to; ++i) {
        const int64_t start = int64_t(i) * from, end = int64_t(i + 1) * from; // in 1/to
        const int32_t first = static_cast<int32_t>(start / to);
        const int32_t last = static_cast<int32_t>((end - 1) / to);
        TSpan& span = axis.Spans[i];
        span.First = first;
        span.Count = last - first + 1;
        span.Weights = static_cast<int32_t>(axis.Weights.size());
        const float whole = static_cast<float>(end - start);
        for (int32_t p = first; p <= last; ++p) {
            const int64_t lo = std::max<int64_t>(start, int64_t(p) * to);
            const int64_t hi = std::min<int64_t>(end, int64_t(p + 1) * to);
            axis.Weights.push_back(static_cast<float>(hi - lo) / whole);
        }
    }
    return axis;
}

} // namespace

TRgbPicture ResizePicture(const TRgbPicture& picture, int32_t w, int32_t h) {
    TRgbPicture out;
    if (picture.Empty() || w < 1 || h < 1) return out;
    if (w == picture.Width && h == picture.Height) return picture;
    try {
        const TAxis xs = MakeAxis(picture.Width, w);
        const TAxis ys = MakeAxis(picture.Height, h);
        const auto& lin = SrgbToLinearTable();
        std::vector<float> row(static_cast<size_t>(w) * 3); // one old row, new width
        std::vector<float> acc(static_cast<size_t>(w) * 3); // the new row being summed
        out.Pixels.resize(static_cast<size_t>(w) * h);
        int32_t cachedRow = -1;
        for (int32_t y = 0; y < h; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            const TSpan& vs = ys.Spans[y];
            for (int32_t k = 0; k < vs.Count; ++k) {
                const int32_t sy = vs.First + k;
                if (sy != cachedRow) {
                    const uint32_t* src =
                        picture.Pixels.data() + static_cast<size_t>(sy) * picture.Width;
                    for (int32_t x = 0; x < w; ++x) {
                        const TSpan& hs = xs.Spans[x];
                        const float* wt = xs.Weights.data() + hs.Weights;
                        float r = 0, g = 0, b = 0;
                        for (int32_t j = 0; j < hs.Count; ++j) {
                            const uint32_t p = src[hs.First + j];
                            r += wt[j] * lin[(p >> 16) & 0xFF];
                            g += wt[j] * lin[(p >> 8) & 0xFF];
                            b += wt[j] * lin[p & 0xFF];
                        }
                        row[3 * x] = r;
                        row[3 * x + 1] = g;
                        row[3 * x + 2] = b;
                    }
                    cachedRow = sy;
                }
                const float wy = ys.Weights[vs.Weights + k];
                for (size_t i = 0; i < acc.size(); ++i)
                    acc[i] += wy * row[i];
            }
            uint32_t* dst = out.Pixels.data() + static_cast<size_t>(y) * w;
            for (int32_t x = 0; x < w; ++x)
                dst[x] = (uint32_t(LinearToSrgb(acc[3 * x])) << 16) |
                         (uint32_t(LinearToSrgb(acc[3 * x + 1])) << 8) |
                         LinearToSrgb(acc[3 * x + 2]);
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    out.Width = w;
    out.Height = h;
    return out;
}

} // namespace lw
