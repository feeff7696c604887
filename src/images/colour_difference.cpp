#include "images/colour_difference.h"

#include <cmath>
#include <numbers>

#include "images/srgb.h"

namespace lw {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

double LabF(double t) {
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

// Hue angle in degrees, 0..360; 0 for a neutral colour.
double Hue(double b, double a) {
    if (a == 0 && b == 0) return 0;
    const double h = std::atan2(b, a) / kDeg;
    return h < 0 ? h + 360.0 : h;
}

} // namespace

TLab RgbToLab(TRgb colour) {
    const auto& lin = SrgbToLinearTable();
    const double r = lin[colour.Red], g = lin[colour.Green], b = lin[colour.Blue];
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Ciede2000(const TLab& p, const TLab& q) {
    const double pow25_7 = 6103515625.0; // 25^7
    const double c1 = std::hypot(p.A, p.B), c2 = std::hypot(q.A, q.B);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + pow25_7)));
    const double a1 = (1.0 + g) * p.A, a2 = (1.0 + g) * q.A;
    const double c1p = std::hypot(a1, p.B), c2p = std::hypot(a2, q.B);
    const double h1 = Hue(p.B, a1), h2 = Hue(q.B, a2);

    const double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(dh / 2.0 * kDeg);

    const double lMean = (p.L + q.L) / 2.0, cMeanP = (c1p + c2p) / 2.0;
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2.0;
        else if (h1 + h2 < 360)
            hMean = (h1 + h2 + 360) / 2.0;
        else
            hMean = (h1 + h2 - 360) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos((hMean - 30) * kDeg) +
                     0.24 * std::cos(2 * hMean * kDeg) + 0.32 * std::cos((3 * hMean + 6) * kDeg) -
                     0.20 * std::cos((4 * hMean - 63) * kDeg);
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cMeanP7 = std::pow(cMeanP, 7.0);
    const double rc = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + pow25_7));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cMeanP;
    const double sh = 1.0 + 0.015 * cMeanP * t;
    const double rt = -std::sin(2.0 * dTheta * kDeg) * rc;
    const double fl = dL / sl, fc = dC / sc, fh = dH / sh;
    return std::sqrt(fl * fl + fc * fc + fh * fh + rt * fc * fh);
}

} // namespace lw
