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
    // The fewest sheets: n sheets show n * room - (n - 1) * overlap cells.
    const int64_t step = room - overlap;
    const int64_t n = (int64_t(count) - overlap + step - 1) / step;
    // Every sheet shows about the same number of cells, repeated ones included.
    const int64_t shown = count + (n - 1) * overlap;
    int64_t at = first;
    for (int64_t i = 0; i + 1 < n; ++i) {
        const int64_t cells = shown / n + (i < shown % n ? 1 : 0);
        at += i == 0 ? cells : cells - overlap;
        starts.push_back(int32_t(at));
    }
    return starts;
}

TPageInfo Rotated(const TPageInfo& p) {
    TPageInfo r;
    r.PaperWidth = p.PaperHeight, r.PaperHeight = p.PaperWidth;
    r.PrintableLeft = p.PrintableTop, r.PrintableTop = p.PrintableLeft;
    r.PrintableWidth = p.PrintableHeight, r.PrintableHeight = p.PrintableWidth;
    return r;
}

namespace {

// The layout on `page` as it stands (no turning).
TLayoutResult LayoutOn(const TPrintSettings& s, const TCellBox& area, int32_t keyEntries,
                       const TPageInfo& page, const TSheetKeyCount& sheetKey) {
    TLayoutResult result;
    TChartLayout& L = result.Layout;
    L.Area = area;
    L.Landscape = page.PrintableWidth > page.PrintableHeight;
    L.CoverSheets = s.Cover ? 1 : 0;
    L.HeaderHeight = s.Cover ? kCompactHeaderHeight : kHeaderHeight;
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
        result.Fault = TLayoutFault::Margins;
        return result;
    }
    if (s.ScaleManual && s.ScalePercent <= 0) {
        result.Message = "The scale must be more than 0 % (it is " + Num(s.ScalePercent) + " %).";
        result.Fault = TLayoutFault::Scale;
        return result;
    }

    const double roomWidth = L.Width - 2 * kRowBand;
    const int32_t areaW = area.Width(), areaH = area.Height();
    L.KeyColumns = std::max(1, int32_t(L.Width / kSheetKeyColumnWidth));
    L.KeyEachSheet = s.KeyEachSheet;
    const auto rowsFor = [&](int32_t entries) {
        return std::max(1, (entries + L.KeyColumns - 1) / L.KeyColumns);
    };
    // The sheet keys take the rows of the fullest sheet, which depends on
    // the division, which depends on the room the keys leave: more rows
    // until the fullest sheet's key fits. The rows only grow, so this ends.
    int32_t keyRows = L.KeyEachSheet ? 1 : 0;
    std::vector<int32_t> xs, ys;
    int32_t overlapX = 0, overlapY = 0;
    while (true) {
        const double keyHeight =
            keyRows > 0 ? kKeyGap + kSheetKeyHeadHeight + keyRows * kSheetKeyRowHeight : 0;
        if (keyHeight > kMaxKeyShare * L.Height) {
            L.KeyEachSheet = false;
            L.KeyMovedToOwnSheet = true;
            keyRows = 0;
            continue;
        }
        const double roomHeight = L.Height - L.HeaderHeight - 2 * kColumnBand - keyHeight;
        if (s.ScaleManual) {
            L.Cell = kCellPointsAt100 * s.ScalePercent / 100.0;
        } else {
            L.Cell = std::min(roomWidth / areaW, roomHeight / areaH);
            L.DividedForLegibility = L.Cell < kMinFitCellPoints;
            if (L.DividedForLegibility) L.Cell = kMinFitCellPoints;
        }
        // A hair of slack so that a fit computed from the room is not lost to rounding.
        L.CellsAcross = int32_t(std::floor(roomWidth / L.Cell + 1e-9));
        L.CellsDown = int32_t(std::floor(roomHeight / L.Cell + 1e-9));
        if (L.CellsAcross < 1 || L.CellsDown < 1) {
            result.Message = "At " + Num(s.ScalePercent) +
                             " % a cell is larger than the room for the chart on a page.";
            result.Fault = TLayoutFault::Scale;
            return result;
        }
        xs = DivideCells(area.X0, areaW, L.CellsAcross, overlapX);
        ys = DivideCells(area.Y0, areaH, L.CellsDown, overlapY);
        if (int64_t(xs.size()) * int64_t(ys.size()) > kMaxSheets) break;
        L.SheetColumns = int32_t(xs.size());
        L.SheetRows = int32_t(ys.size());
        L.Sheets.clear();
        for (int32_t r = 0; r < L.SheetRows; ++r)
            for (int32_t c = 0; c < L.SheetColumns; ++c) {
                TChartSheet sheet;
                sheet.Column = c, sheet.Row = r;
                sheet.NewX0 = xs[size_t(c)];
                sheet.NewY0 = ys[size_t(r)];
                sheet.Cells.X0 = c == 0 ? sheet.NewX0 : sheet.NewX0 - overlapX;
                sheet.Cells.Y0 = r == 0 ? sheet.NewY0 : sheet.NewY0 - overlapY;
                sheet.Cells.X1 = c + 1 < L.SheetColumns ? xs[size_t(c + 1)] - 1 : area.X1;
                sheet.Cells.Y1 = r + 1 < L.SheetRows ? ys[size_t(r + 1)] - 1 : area.Y1;
                L.Sheets.push_back(sheet);
            }
        if (!L.KeyEachSheet) break;
        int32_t need = 1;
        for (const TChartSheet& sheet : L.Sheets)
            need = std::max(need, rowsFor(sheetKey ? sheetKey(sheet.Cells) : keyEntries));
        if (need <= keyRows) break;
        keyRows = need;
    }
    L.KeyRows = keyRows;
    if (s.MasterKey || !L.KeyEachSheet) {
        L.KeyRowsPerSheet =
            std::max(1, int32_t((L.Height - L.HeaderHeight - kKeyHeadHeight) / kKeyRowHeight));
        L.KeySheets = std::max(1, (keyEntries + L.KeyRowsPerSheet - 1) / L.KeyRowsPerSheet);
    }
    const int64_t sheets = int64_t(xs.size()) * int64_t(ys.size()) + L.KeySheets + L.CoverSheets;
    if (sheets > kMaxSheets) {
        result.Message = "The chart would need " + std::to_string(sheets) + " sheets; at most " +
                         Num(kMaxSheets) + " can be printed. Choose a smaller scale or area.";
        result.Fault = TLayoutFault::Sheets;
        return result;
    }
    // One column of sheets is centred; divided charts keep to the left so
    // that their sheets line up.
    const double gridWidth = std::min(L.CellsAcross, areaW) * L.Cell;
    L.GridLeft = L.Left + kRowBand + (L.SheetColumns == 1 ? (roomWidth - gridWidth) / 2 : 0);
    L.GridTop = L.Top + L.HeaderHeight + kColumnBand;
    result.Ok = true;
    return result;
}

} // namespace

TLayoutResult LayoutChart(const TPrintSettings& s, int32_t designWidth, int32_t designHeight,
                          int32_t keyEntries, const TPageInfo& page,
                          const TSheetKeyCount& sheetKey) {
    TLayoutResult result;
    TCellBox area;
    if (!PrintedArea(s, designWidth, designHeight, area, result.Message)) {
        result.Fault = s.AreaManual ? TLayoutFault::Area : TLayoutFault::Nothing;
        return result;
    }
    if (s.MarginTop < 0 || s.MarginBottom < 0 || s.MarginLeft < 0 || s.MarginRight < 0) {
        result.Message = "Margins cannot be negative.";
        result.Fault = TLayoutFault::Margins;
        return result;
    }
    const TPageInfo portrait = page.PrintableWidth > page.PrintableHeight ? Rotated(page) : page;
    if (s.Orientation == TChartOrientation::Portrait)
        return LayoutOn(s, area, keyEntries, portrait, sheetKey);
    const TPageInfo landscape = Rotated(portrait);
    if (s.Orientation == TChartOrientation::Landscape)
        return LayoutOn(s, area, keyEntries, landscape, sheetKey);
    // Auto: fewer chart sheets, then larger cells, then portrait.
    TLayoutResult upright = LayoutOn(s, area, keyEntries, portrait, sheetKey);
    TLayoutResult turned = LayoutOn(s, area, keyEntries, landscape, sheetKey);
    if (!turned.Ok) return upright;
    if (!upright.Ok) return turned;
    const TChartLayout &a = upright.Layout, &b = turned.Layout;
    const bool better = b.ChartSheets() < a.ChartSheets() ||
                        (b.ChartSheets() == a.ChartSheets() && b.Cell > a.Cell + 1e-9);
    return better ? turned : upright;
}

} // namespace lw
