#pragma once
// How a chart goes onto paper: which cells are printed, the cell size, the
// division into sheets (reading order, with overlap) and where the colour
// key goes. Plain arithmetic in points, shared by the printer and the PDF
// writer; settings no page can use are refused here with a message.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/printer.h"
#include "print/print_settings.h"

namespace lw {

// 100 % is ten cells to the inch of paper.
inline constexpr double kCellPointsAt100 = kPointsPerInch / 10;
// Fit to Page never makes cells smaller than at 100 %: below that it divides
// the area over several sheets instead.
inline constexpr double kMinFitCellPoints = kCellPointsAt100;
// Cells repeated from the neighbouring sheet (fewer when a sheet holds few).
inline constexpr int32_t kSheetOverlap = 3;
inline constexpr int32_t kMaxSheets = 1000;

// Fixed parts of a sheet, in points.
inline constexpr double kHeaderHeight = 58;        // first sheet without a cover: title, size, map
inline constexpr double kCompactHeaderHeight = 20; // title and the sheet's place
inline constexpr double kColumnBand = 16; // column numbers and centre arrows, above and below
inline constexpr double kRowBand = 24;    // row numbers and centre arrows, left and right
// The master key: one row a thread, on sheets of its own.
inline constexpr double kKeyRowHeight = 11;
inline constexpr double kKeyHeadHeight = 22; // the key's title and column heads
// The compact key of a chart sheet: its own colours, in columns.
inline constexpr double kSheetKeyRowHeight = 10;
inline constexpr double kSheetKeyHeadHeight = 12;
inline constexpr double kSheetKeyColumnWidth = 132;
inline constexpr double kKeyGap = 6; // between the chart and the key
// A key on each sheet may take at most this share of the sheet's height;
// a longer one is left to the master key.
inline constexpr double kMaxKeyShare = 0.4;

// Cells X0..X1 by Y0..Y1, inclusive.
struct TCellBox {
    int32_t X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
    int32_t Width() const { return X1 - X0 + 1; }
    int32_t Height() const { return Y1 - Y0 + 1; }
    bool operator==(const TCellBox&) const = default;
};

struct TChartSheet {
    TCellBox Cells;              // what the sheet shows
    int32_t NewX0 = 0;           // columns before this one repeat the sheet to the left
    int32_t NewY0 = 0;           // rows before this one repeat the sheet above
    int32_t Column = 0, Row = 0; // place in the division, from 0
};

struct TChartLayout {
    TCellBox Area;   // the printed cells
    double Cell = 0; // cell side in points
    // Fit to Page could not fit one sheet at the smallest legible cell size.
    bool DividedForLegibility = false;
    bool Landscape = false; // the sheets are printed landscape
    int32_t SheetColumns = 1, SheetRows = 1;
    std::vector<TChartSheet> Sheets; // chart sheets, reading order
    // The pages: a cover (CoverSheets), the chart sheets, then the master
    // key on KeySheets sheets of its own.
    int32_t CoverSheets = 0;
    double HeaderHeight = kHeaderHeight; // above the grid on every chart sheet
    // A compact key of the sheet's own colours at the bottom of every chart
    // sheet: KeyColumns columns of KeyRows rows.
    bool KeyEachSheet = true;
    bool KeyMovedToOwnSheet = false; // asked for on each sheet but too long
    int32_t KeyColumns = 1;
    int32_t KeyRows = 0;
    int32_t KeyRowsPerSheet = 0; // master key rows on a key sheet
    int32_t KeySheets = 0;
    int32_t ChartSheets() const { return int32_t(Sheets.size()); }
    int32_t FirstKeyPage() const { return CoverSheets + ChartSheets(); }
    int32_t TotalSheets() const { return CoverSheets + ChartSheets() + KeySheets; }

    // The drawable part of a sheet (inside the margins), in canvas points.
    double Left = 0, Top = 0, Width = 0, Height = 0;
    // Where the grid's top-left corner lies on every chart sheet.
    double GridLeft = 0, GridTop = 0;
    int32_t CellsAcross = 0, CellsDown = 0; // room on a sheet
};

// Which setting made a layout impossible.
enum class TLayoutFault { None, Area, Nothing, Scale, Margins, Sheets };

struct TLayoutResult {
    bool Ok = false;
    std::string Message; // why the settings cannot be printed
    TLayoutFault Fault = TLayoutFault::None;
    TChartLayout Layout;
};

// The printed cells by the settings: the used area as the dialog took it
// (Auto Crop, cut to the design), the whole design (All), or the manual
// area. False with a message when the manual area is not a range of cells
// of the design or Auto Crop finds nothing drawn.
bool PrintedArea(const TPrintSettings& settings, int32_t designWidth, int32_t designHeight,
                 TCellBox& area, std::string& message);

// The number of key rows a box of cells needs (the threads in it).
using TSheetKeyCount = std::function<int32_t(const TCellBox&)>;

// The whole layout for a page (in either orientation; the settings choose),
// with `keyEntries` threads in the master key and `sheetKey` telling how
// many of them a sheet holds (none: all of them).
TLayoutResult LayoutChart(const TPrintSettings& settings, int32_t designWidth, int32_t designHeight,
                          int32_t keyEntries, const TPageInfo& page,
                          const TSheetKeyCount& sheetKey = {});

// The page turned a quarter: width and height swapped.
TPageInfo Rotated(const TPageInfo& page);

// Splits `count` cells starting at `first` into as few sheets of at most
// `room` cells as can hold them, all about the same size (they differ by a
// cell at most): returns the first new cell of each sheet; sheet i shows
// from start[i] - overlap (except the first) up to start[i + 1] - 1. The
// overlap is kSheetOverlap, less when a sheet holds fewer than 13 cells, and
// 0 for a single sheet.
std::vector<int32_t> DivideCells(int32_t first, int32_t count, int32_t room, int32_t& overlap);

} // namespace lw
