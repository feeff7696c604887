#include "print/chart_layout.h"

#include <algorithm>
#include <cmath>

namespace lw {

namespace {

std::string Num(int32_t v) {
    return std::to_string(v);
}

std::string Mm(double points) {
    return Num(int32_t(std::floor(points / kPointsPerMm)));
}

} // namespace

bool PrintedArea(const TPrintSettings& s, int32_t designWidth, int32_t designHeight, TCellBox& area,
                 std::string& message) {
    if (s.AreaAll) {
        area = {0, 0, designWidth - 1, designHeight - 1};
        return true;
    }
    if (s.AreaManual) {
        const bool inside = s.FromX >= 0 && s.FromY >= 0 && s.ToX < designWidth &&
                            s.ToY < designHeight && s.FromX <= s.ToX && s.FromY <= s.ToY;
        if (!inside) {
            message = "The manual print area X " + Num(s.FromX) + " to " + Num(s.ToX) + ", Y " +
                      Num(s.FromY) + " to " + Num(s.ToY) +
                      " is not part of the design. From and To must lie inside the design (X 0 "
                      "to " +
                      Num(designWidth - 1) + ", Y 0 to " + Num(designHeight - 1) +
                      "), From not after To.";
            return false;
        }
        area = {s.FromX, s.FromY, s.ToX, s.ToY};
        return true;
    }
    // The used area counts objects' far edges and back lines' end points,
    // which may lie on the design's right or bottom edge.
    area = {std::max(0, s.PrintMinX), std::max(0, s.PrintMinY),
            std::min(designWidth - 1, s.PrintMaxX), std::min(designHeight - 1, s.PrintMaxY)};
    if (s.PrintMaxX < s.PrintMinX || s.PrintMaxY < s.PrintMinY || area.Width() < 1 ||
        area.Height() < 1) {
        message = "There is nothing to print: the design has no stitches, back stitches, lines "
                  "or objects. Choose \"All\" as the print area to print the empty grid.";
        return false;
    }
    return true;
}

std::vector<int32_t> DivideCells(int32_t first, int32_t count, int32_t room, int32_t& overlap) {
    std::vector<int32_t> starts{first};
    overlap = 0;
    if (count <= room) return starts;
    overlap = std::min(kSheetOverlap, (room - 1) / 4);
    const int32_t step = room - overlap;
    for (int32_t start = first + step; start < first + count; start += step)
        starts.push_back(start);
    return starts;
}

TLayoutResult LayoutChart(const TPrintSettings& s, int32_t designWidth, int32_t designHeight,
                          int32_t keyEntries, const TPageInfo& page) {
    TLayoutResult result;
    TChartLayout& L = result.Layout;
    if (!PrintedArea(s, designWidth, designHeight, L.Area, result.Message)) return result;

    if (s.MarginTop < 0 || s.MarginBottom < 0 || s.MarginLeft < 0 || s.MarginRight < 0) {
        result.Message = "Margins cannot be negative.";
        return result;
    }
    L.Left = s.MarginLeft * kPointsPerMm;
    L.Top = s.MarginTop * kPointsPerMm;
    L.Width = page.PrintableWidth - (double(s.MarginLeft) + s.MarginRight) * kPointsPerMm;
    L.Height = page.PrintableHeight - (double(s.MarginTop) + s.MarginBottom) * kPointsPerMm;
    // A sheet needs its header, the number bands, a few cells and a line of key.
    const double minWidth = 2 * kRowBand + 10 * kCellPointsAt100;
    const double minHeight =
        kHeaderHeight + 2 * kColumnBand + 10 * kCellPointsAt100 + kKeyHeadHeight + kKeyRowHeight;
    if (L.Width < minWidth || L.Height < minHeight) {
        result.Message = "The margins leave no room for the chart: the printer's page is " +
                         Mm(page.PrintableWidth) + " x " + Mm(page.PrintableHeight) +
                         " mm, and a chart needs at least " + Mm(minWidth) + " x " + Mm(minHeight) +
                         " mm inside the margins.";
        return result;
    }

    // The key on each sheet unless it would crowd out the chart.
    L.KeyColumns = std::max(1, int32_t(L.Width / kKeyColumnWidth));
    const int32_t entryRows = std::max(1, (keyEntries + L.KeyColumns - 1) / L.KeyColumns);
    double keyHeight = 0;
    L.KeyEachSheet = s.KeyEachSheet;
    if (L.KeyEachSheet) {
        keyHeight = kKeyGap + kKeyHeadHeight + entryRows * kKeyRowHeight;
        if (keyHeight > kMaxKeyShare * L.Height) {
            L.KeyEachSheet = false;
            L.KeyMovedToOwnSheet = true;
            keyHeight = 0;
        } else {
            L.KeyRows = entryRows;
        }
    }
    if (!L.KeyEachSheet) {
        L.KeyRowsPerSheet =
            std::max(1, int32_t((L.Height - kHeaderHeight - kKeyHeadHeight) / kKeyRowHeight));
        const int32_t perSheet = L.KeyRowsPerSheet * L.KeyColumns;
        L.KeySheets = std::max(1, (keyEntries + perSheet - 1) / perSheet);
    }

    const double roomWidth = L.Width - 2 * kRowBand;
    const double roomHeight = L.Height - kHeaderHeight - 2 * kColumnBand - keyHeight;
    const int32_t areaW = L.Area.Width(), areaH = L.Area.Height();
    if (s.ScaleManual) {
        if (s.ScalePercent <= 0) {
            result.Message =
                "The scale must be more than 0 % (it is " + Num(s.ScalePercent) + " %).";
            return result;
        }
        L.Cell = kCellPointsAt100 * s.ScalePercent / 100.0;
    } else {
        L.Cell = std::min(roomWidth / areaW, roomHeight / areaH);
        if (L.Cell < kMinFitCellPoints) {
            L.Cell = kMinFitCellPoints;
            L.DividedForLegibility = true;
        }
    }
    // A hair of slack so that a fit computed from the room is not lost to rounding.
    L.CellsAcross = int32_t(std::floor(roomWidth / L.Cell + 1e-9));
    L.CellsDown = int32_t(std::floor(roomHeight / L.Cell + 1e-9));
    if (L.CellsAcross < 1 || L.CellsDown < 1) {
        result.Message = "At " + Num(s.ScalePercent) +
                         " % a cell is larger than the room for the chart on a page.";
        return result;
    }
    int32_t overlapX = 0, overlapY = 0;
    const std::vector<int32_t> xs = DivideCells(L.Area.X0, areaW, L.CellsAcross, overlapX);
    const std::vector<int32_t> ys = DivideCells(L.Area.Y0, areaH, L.CellsDown, overlapY);
    const int64_t sheets = int64_t(xs.size()) * int64_t(ys.size()) + L.KeySheets;
    if (sheets > kMaxSheets) {
        result.Message = "The chart would need " + std::to_string(sheets) + " sheets; at most " +
                         Num(kMaxSheets) + " can be printed. Choose a smaller scale or area.";
        return result;
    }
    L.SheetColumns = int32_t(xs.size());
    L.SheetRows = int32_t(ys.size());
    for (int32_t r = 0; r < L.SheetRows; ++r)
        for (int32_t c = 0; c < L.SheetColumns; ++c) {
            TChartSheet sheet;
            sheet.Column = c, sheet.Row = r;
            sheet.NewX0 = xs[size_t(c)];
            sheet.NewY0 = ys[size_t(r)];
            sheet.Cells.X0 = c == 0 ? sheet.NewX0 : sheet.NewX0 - overlapX;
            sheet.Cells.Y0 = r == 0 ? sheet.NewY0 : sheet.NewY0 - overlapY;
            sheet.Cells.X1 = c + 1 < L.SheetColumns ? xs[size_t(c + 1)] - 1 : L.Area.X1;
            sheet.Cells.Y1 = r + 1 < L.SheetRows ? ys[size_t(r + 1)] - 1 : L.Area.Y1;
            L.Sheets.push_back(sheet);
        }
    // One column of sheets is centred; divided charts keep to the left so
    // that their sheets line up.
    const double gridWidth = std::min(L.CellsAcross, areaW) * L.Cell;
    L.GridLeft = L.Left + kRowBand + (L.SheetColumns == 1 ? (roomWidth - gridWidth) / 2 : 0);
    L.GridTop = L.Top + kHeaderHeight + kColumnBand;
    result.Ok = true;
    return result;
}

} // namespace lw
