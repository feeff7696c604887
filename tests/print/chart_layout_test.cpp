// Laying the chart out: printed area, cell size, sheets with overlap, key,
// and the settings no page can use.
#include <gtest/gtest.h>

#include "print/chart_layout.h"

namespace lw {
namespace {

// An A4 PDF page (595 x 842 points): 559 x 806 points to draw on.
const TPageInfo kA4 = PdfPage(TPaperSize::A4);

TPrintSettings Manual(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t percent = 0) {
    TPrintSettings s;
    s.AreaManual = true;
    s.FromX = x0, s.FromY = y0, s.ToX = x1, s.ToY = y1;
    if (percent) s.ScaleFit = false, s.ScaleManual = true, s.ScalePercent = percent;
    return s;
}

struct TSheetCase {
    const char* Name;
    TPrintSettings Settings;
    int32_t DesignW, DesignH;
    double Cell; // points
    bool Divided;
    int32_t Columns, Rows;
    // Some sheets: index in reading order and the cells it shows, with the
    // first cells that are new on it.
    std::vector<std::tuple<int, TCellBox, int32_t, int32_t>> Sheets;
};

class SheetDivisionTest : public ::testing::TestWithParam<TSheetCase> {};

TEST_P(SheetDivisionTest, DividesTheAreaInReadingOrderWithOverlap) {
    const TSheetCase& c = GetParam();
    const TLayoutResult r = LayoutChart(c.Settings, c.DesignW, c.DesignH, 1, kA4);
    ASSERT_TRUE(r.Ok) << r.Message;
    const TChartLayout& L = r.Layout;
    EXPECT_NEAR(L.Cell, c.Cell, 0.001);
    EXPECT_EQ(L.DividedForLegibility, c.Divided);
    EXPECT_EQ(L.SheetColumns, c.Columns);
    EXPECT_EQ(L.SheetRows, c.Rows);
    ASSERT_EQ(int(L.Sheets.size()), c.Columns * c.Rows);
    for (const auto& [index, cells, newX, newY] : c.Sheets) {
        const TChartSheet& s = L.Sheets[size_t(index)];
        EXPECT_EQ(s.Cells, cells) << "sheet " << index + 1 << ": " << s.Cells.X0 << ","
                                  << s.Cells.Y0 << "-" << s.Cells.X1 << "," << s.Cells.Y1;
        EXPECT_EQ(s.NewX0, newX) << "sheet " << index + 1;
        EXPECT_EQ(s.NewY0, newY) << "sheet " << index + 1;
        EXPECT_EQ(s.Column, index % c.Columns);
        EXPECT_EQ(s.Row, index / c.Columns);
        // Every sheet fits the room.
        EXPECT_LE(s.Cells.Width(), L.CellsAcross);
        EXPECT_LE(s.Cells.Height(), L.CellsDown);
    }
}

TPrintSettings All() {
    TPrintSettings s;
    s.AreaAll = true;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Table, SheetDivisionTest,
                         ::testing::Values(
                             // 150 x 100 does not fit one sheet at 10 cells to the inch: 70 x 93
                             // cells a sheet, 3 repeated.
                             TSheetCase{"FitWholeDesignDividesForLegibility",
                                        All(),
                                        150,
                                        100,
                                        7.2,
                                        true,
                                        3,
                                        2,
                                        {{0, {0, 0, 66, 89}, 0, 0},
                                         {1, {64, 0, 133, 89}, 67, 0},
                                         {2, {131, 0, 149, 89}, 134, 0},
                                         {5, {131, 87, 149, 99}, 134, 90}}},
                             TSheetCase{"FitSmallAreaOnOneSheet",
                                        Manual(10, 5, 69, 44),
                                        150,
                                        100,
                                        511.0 / 60,
                                        false,
                                        1,
                                        1,
                                        {{0, {10, 5, 69, 44}, 10, 5}}},
                             TSheetCase{"TwoHundredPercent",
                                        Manual(0, 0, 59, 39, 200),
                                        150,
                                        100,
                                        14.4,
                                        false,
                                        2,
                                        1,
                                        {{0, {0, 0, 31, 39}, 0, 0}, {1, {29, 0, 59, 39}, 32, 0}}},
                             TSheetCase{"FiftyPercent",
                                        Manual(0, 0, 59, 39, 50),
                                        150,
                                        100,
                                        3.6,
                                        false,
                                        1,
                                        1,
                                        {{0, {0, 0, 59, 39}, 0, 0}}},
                             // Few cells a sheet: less overlap (1 across, 2 down).
                             TSheetCase{"ThousandPercent",
                                        Manual(0, 0, 29, 29, 1000),
                                        150,
                                        100,
                                        72,
                                        false,
                                        5,
                                        5,
                                        {{0, {0, 0, 5, 6}, 0, 0},
                                         {1, {5, 0, 11, 6}, 6, 0},
                                         {6, {5, 5, 11, 13}, 6, 7},
                                         {24, {23, 26, 29, 29}, 24, 28}}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ChartLayout, AutoCropPrintsTheUsedAreaCutToTheDesign) {
    TPrintSettings s;
    // A back line on the right-hand grid point gives a maximum of the width.
    s.PrintMinX = 140, s.PrintMinY = 10, s.PrintMaxX = 150, s.PrintMaxY = 20;
    const TLayoutResult r = LayoutChart(s, 150, 100, 1, kA4);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Layout.Area, (TCellBox{140, 10, 149, 20}));
}

TEST(ChartLayout, ALongKeyMovesToSheetsOfItsOwn) {
    TPrintSettings s = All();
    const TLayoutResult few = LayoutChart(s, 150, 100, 10, kA4);
    ASSERT_TRUE(few.Ok);
    EXPECT_TRUE(few.Layout.KeyEachSheet);
    EXPECT_EQ(few.Layout.KeyRows, 5); // two columns of entries
    EXPECT_EQ(few.Layout.KeySheets, 0);

    const TLayoutResult many = LayoutChart(s, 150, 100, 219, kA4);
    ASSERT_TRUE(many.Ok);
    EXPECT_FALSE(many.Layout.KeyEachSheet);
    EXPECT_TRUE(many.Layout.KeyMovedToOwnSheet);
    EXPECT_EQ(many.Layout.KeyRowsPerSheet, 66);
    EXPECT_EQ(many.Layout.KeySheets, 2);
    EXPECT_EQ(many.Layout.TotalSheets(), int32_t(many.Layout.Sheets.size()) + 2);

    s.KeyEachSheet = false;
    const TLayoutResult own = LayoutChart(s, 150, 100, 3, kA4);
    ASSERT_TRUE(own.Ok);
    EXPECT_FALSE(own.Layout.KeyMovedToOwnSheet);
    EXPECT_EQ(own.Layout.KeySheets, 1);
}

struct TRefusalCase {
    const char* Name;
    TPrintSettings Settings;
    const char* MessagePart;
};

TPrintSettings Margins(int32_t t, int32_t b, int32_t l, int32_t r) {
    TPrintSettings s = All();
    s.MarginTop = t, s.MarginBottom = b, s.MarginLeft = l, s.MarginRight = r;
    return s;
}

TPrintSettings EmptyAutoCrop() {
    TPrintSettings s;
    s.PrintMinX = 150, s.PrintMinY = 100, s.PrintMaxX = 0, s.PrintMaxY = 0;
    return s;
}

class LayoutRefusalTest : public ::testing::TestWithParam<TRefusalCase> {};

TEST_P(LayoutRefusalTest, SaysWhatIsWrong) {
    const TLayoutResult r = LayoutChart(GetParam().Settings, 150, 100, 1, kA4);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find(GetParam().MessagePart), std::string::npos) << r.Message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutRefusalTest,
    ::testing::Values(
        TRefusalCase{"AreaPastTheRightEdge", Manual(0, 0, 150, 10), "is not part of the design"},
        TRefusalCase{"AreaFromAfterTo", Manual(20, 0, 10, 10), "From not after To"},
        TRefusalCase{"AreaNegative", Manual(-1, 0, 10, 10), "X 0 to 149, Y 0 to 99"},
        TRefusalCase{"NegativeMargin", Margins(0, -1, 0, 0), "Margins cannot be negative"},
        TRefusalCase{"MarginsLeaveNoWidth", Margins(0, 0, 80, 80), "leave no room"},
        TRefusalCase{"MarginsLeaveNoHeight", Margins(150, 130, 0, 0), "leave no room"},
        TRefusalCase{"CellLargerThanThePage", Manual(0, 0, 9, 9, 10000), "larger than the room"},
        TRefusalCase{"EmptyDesignAutoCrop", EmptyAutoCrop(), "nothing to print"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ChartLayout, RefusesAScaleOfZeroOrBelow) {
    for (int32_t percent : {0, -5}) {
        TPrintSettings s = Manual(0, 0, 9, 9, 1);
        s.ScalePercent = percent;
        const TLayoutResult r = LayoutChart(s, 150, 100, 1, kA4);
        EXPECT_FALSE(r.Ok) << percent;
        EXPECT_NE(r.Message.find("more than 0 %"), std::string::npos) << r.Message;
    }
}

TEST(ChartLayout, RefusesMoreSheetsThanCanBePrinted) {
    TPrintSettings s = All();
    s.ScaleFit = false, s.ScaleManual = true, s.ScalePercent = 400;
    const TLayoutResult r = LayoutChart(s, 1200, 800, 1, kA4);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find("at most 1000"), std::string::npos) << r.Message;
}

TEST(ChartLayout, TheDefaultsPrintAnEmptyDesignsGridWithAll) {
    const TLayoutResult r = LayoutChart(All(), 150, 100, 0, kA4);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Layout.Area, (TCellBox{0, 0, 149, 99}));
}

} // namespace
} // namespace lw
