// Writes the sample design the README and the AppStream screenshot show: a
// heart of full crosses edged with half stitches, outlined in back stitches,
// on a border of small flowers. Built and run by scripts/make-screenshot.sh.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/design.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"

namespace {

using namespace lw;

bool InHeart(double x, double y) {
    // (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, y upwards.
    const double a = x * x + y * y - 1;
    return a * a * a - x * x * y * y * y <= 0;
}

void Cross(TDesign& d, int x, int y, int colour) {
    d.Stitch(x, y) = {uint8_t(colour), uint8_t(colour), 1, 0};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_design OUT.tpz\n");
        return 2;
    }
    TDesign d;
    TDesignPalette pal;
    ClearDesign(d);
    const int red = pal.NearestEntry({200, 30, 40});
    const int pink = pal.NearestEntry({240, 140, 160});
    const int dark = pal.NearestEntry({90, 10, 20});
    const int green = pal.NearestEntry({40, 130, 60});
    const int yellow = pal.NearestEntry({250, 210, 50});
    const int blue = pal.NearestEntry({60, 90, 200});

    // The heart: centre (45, 30), 22 cells across.
    const int cx = 45, cy = 31;
    const double scale = 14.0;
    for (int y = 8; y < 52; ++y)
        for (int x = 20; x < 71; ++x) {
            const double u = (x + 0.5 - cx) / scale, v = -(y + 0.5 - cy) / scale;
            if (!InHeart(u, v)) continue;
            // Cells on the edge get a half stitch along the outline's slope.
            const bool edge =
                !InHeart((x - 0.5 - cx) / scale, v) || !InHeart((x + 1.5 - cx) / scale, v) ||
                !InHeart(u, -(y - 0.5 - cy) / scale) || !InHeart(u, -(y + 1.5 - cy) / scale);
            const bool highlight = std::hypot(u + 0.45, v - 0.55) < 0.25;
            Cross(d, x, y, edge ? dark : highlight ? pink : red);
        }
    // The outline in back stitches: every cell edge between heart and fabric.
    for (int y = 7; y < 53; ++y)
        for (int x = 19; x < 72; ++x) {
            const bool in = !d.Stitch(x, y).IsEmpty();
            if (in != !d.Stitch(x, y - 1).IsEmpty()) d.Back(x, y) |= bsTop;
            if (in != !d.Stitch(x - 1, y).IsEmpty()) d.Back(x, y) |= bsLeft;
        }
    // A border of flowers: a yellow centre with blue petals, leaves as half stitches.
    for (int k = 0; k < 7; ++k) {
        const int fx = 8 + k * 12, fy = 58;
        Cross(d, fx, fy, yellow);
        Cross(d, fx - 1, fy, blue);
        Cross(d, fx + 1, fy, blue);
        Cross(d, fx, fy - 1, blue);
        Cross(d, fx, fy + 1, blue);
        d.Stitch(fx - 2, fy + 2) = {uint8_t(green), 0, 1, 0};
        d.Stitch(fx + 2, fy + 2) = {0, uint8_t(green), 0, 0};
        d.Back(fx, fy + 2) |= bsLeft;
        d.Back(fx, fy + 3) |= bsLeft;
    }
    std::strncpy(d.DesignTitle, "Heart with flowers", sizeof d.DesignTitle - 1);
    const TFileResult saved = SaveDesign(d, pal, argv[1]);
    if (!saved.Ok) {
        std::fprintf(stderr, "make_sample_design: %s\n", saved.Message.c_str());
        return 1;
    }
    return 0;
}
