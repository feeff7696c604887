#pragma once
// TPrintCanvas: what a printed page is drawn on, in plain C++. Units are
// points (1/72 inch) from the top-left corner of the page's drawable area,
// y growing downwards. The Qt side implements it with QPainter for printers
// and PDF files (printer.h); tests may record the calls.
//
// Symbols are vector outlines handed over once per job (DefineSymbols) and
// then drawn by number as often as needed, so a device can keep each shape
// once (the PDF writer makes them the glyphs of an embedded font).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lw {

struct TCanvasRgb {
    uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const TCanvasRgb&) const = default;
};

struct TCanvasPoint {
    double X = 0, Y = 0;
    bool operator==(const TCanvasPoint&) const = default;
};

// One monochrome picture as closed polygons in its own square of Side x Side
// units, y downwards. Filled by the non-zero rule: outer edges run one way
// round, the edges of holes the other.
struct TSymbolOutline {
    int32_t Side = 40;
    std::vector<std::vector<TCanvasPoint>> Contours;
};

enum class TCanvasAlign { Left, Centre, Right };

class TPrintCanvas {
public:
    virtual ~TPrintCanvas() = default;

    // The drawable area of the page, in points.
    virtual double Width() const = 0;
    virtual double Height() const = 0;

    virtual void Line(TCanvasPoint a, TCanvasPoint b, double width, TCanvasRgb colour) = 0;
    // A rectangle's outline; the pen is centred on the edges.
    virtual void FrameRect(double x, double y, double w, double h, double width,
                           TCanvasRgb colour) = 0;
    virtual void FillRect(double x, double y, double w, double h, TCanvasRgb colour) = 0;
    virtual void FillPolygon(std::span<const TCanvasPoint> points, TCanvasRgb colour) = 0;
    // One line of text (UTF-8) with its baseline at y; x is its left edge, its
    // centre or its right edge as `align` says. Sans-serif, `size` points.
    virtual void Text(double x, double y, const std::string& text, double size, bool bold,
                      TCanvasAlign align, TCanvasRgb colour) = 0;
    virtual double TextWidth(const std::string& text, double size, bool bold) = 0;

    // The outlines of symbols 1..outlines.size() for this job. A device may
    // keep them as reusable shapes; call before the first Symbol.
    virtual void DefineSymbols(std::span<const TSymbolOutline> outlines) = 0;
    // Symbol n (1-based) filling the square (x, y, side, side).
    virtual void Symbol(int n, double x, double y, double side, TCanvasRgb colour) = 0;
};

inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace lw
