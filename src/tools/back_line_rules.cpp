#include "tools/back_line_rules.h"

#include <algorithm>
#include <cmath>

#include "tools/tool_handler.h"

namespace lw {

uint8_t BackStitchBit(int32_t tool) {
    switch (tool) {
    case toolBackTop:
        return bsTop;
    case toolBackLeft:
        return bsLeft;
    case toolBackFall:
        return bsFall;
    case toolBackRise:
        return bsRise;
    default:
        return 0;
    }
}

TPoint ClampToGridPoints(TPoint p, int32_t designWidth, int32_t designHeight) {
    return {std::max(0, std::min(p.X, designWidth)), std::max(0, std::min(p.Y, designHeight))};
}

TPoint ClientToDesignPixels(const TViewState& view, TPoint client) {
    return {client.X - view.GridMargin + view.XPos * view.CellWidth,
            client.Y + view.YPos * view.CellHeight};
}

bool BackLineHit(const TBackLine& line, int32_t mx, int32_t my, int32_t cellWidth,
                 int32_t cellHeight) {
    if (cellWidth <= 0 || cellHeight <= 0) return false;
    const double w = cellWidth, h = cellHeight;
    if (line.X2 == line.X1) {
        const double row = my / h;
        const double lo = std::min(line.Y1, line.Y2), hi = std::max(line.Y1, line.Y2);
        return std::abs(mx - line.X2 * w) < w && row > lo && row < hi;
    }
    const double slope = ((line.Y1 - line.Y2) * h) / ((line.X2 - line.X1) * w);
    const double yAtPointer = line.Y1 * h - (mx - line.X1 * w) * slope;
    return std::abs(my - yAtPointer) < h;
}

int32_t BackLineAtClient(const TDesign& design, const TViewState& view, TPoint client) {
    if (!design.BackLines) return -1;
    const TPoint m = ClientToDesignPixels(view, client);
    const THugeCollection& lines = *design.BackLines;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const auto* line = static_cast<const TBackLine*>(lines.Item(i));
        if (line && BackLineHit(*line, m.X, m.Y, view.CellWidth, view.CellHeight)) return i;
    }
    return -1;
}

} // namespace lw
