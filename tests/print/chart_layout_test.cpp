// Laying the chart out: printed area, cell size, sheets with overlap, key,
// and the settings no page can use.
#include <gtest/gtest.h>

#include "print/chart_layout.h"

namespace lw {
namespace {

// An A4 PDF page (595 x 842 points): 559 x 806 points to draw on.
const TPageInfo kA4 = PdfPage(TPaperSize::A4);

// Portrait sheets, no cover: the first sheet has the full header.
TPrintSettings Plain() {
    TPrintSettings s;
    s.Cover = false;
    s.Orientation = TChartOrientation::Portrait;
    return s;
}

TPrintSettings Manual(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t percent = 0) {
    TPrintSettings s = Plain();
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
    int32_t SheetKeyEntries = 1; // threads in every sheet's key
};

class SheetDivisionTest : public ::testing::TestWithParam<TSheetCase> {};

TEST_P(SheetDivisionTest, DividesTheAreaInReadingOrderWithOverlap) {
    const TSheetCase& c = GetParam();
    const TLayoutResult r = LayoutChart(c.Settings, c.DesignW, c.DesignH, c.SheetKeyEntries, kA4,
                                        [&c](const TCellBox&) { return c.SheetKeyEntries; });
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
    TPrintSettings s = Plain();
    s.AreaAll = true;
    return s;
}

// The 300 x 187 photo import at 100 % with a cover, 36 threads a sheet.
TPrintSettings Photo(TChartOrientation orientation) {
    TPrintSettings s = Manual(0, 0, 299, 186, 100);
    s.Cover = true;
    s.Orientation = orientation;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Table, SheetDivisionTest,
                         ::testing::Values(
                             // 150 x 100 does not fit one sheet at 10 cells to the inch: 70 x 95
                             // cells a sheet, 3 repeated, shared out evenly.
                             TSheetCase{"FitWholeDesignDividesForLegibility",
                                        All(),
                                        150,
                                        100,
                                        7.2,
                                        true,
                                        3,
                                        2,
                                        {{0, {0, 0, 51, 51}, 0, 0},
                                         {1, {49, 0, 100, 51}, 52, 0},
                                         {2, {98, 0, 149, 51}, 101, 0},
                                         {5, {98, 49, 149, 99}, 101, 52}}},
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
                                        4,
                                        {{0, {0, 0, 6, 8}, 0, 0},
                                         {1, {6, 0, 12, 8}, 7, 0},
                                         {6, {6, 7, 12, 15}, 7, 9},
                                         {19, {24, 21, 29, 29}, 25, 23}}},
                             // Landscape: 105 x 59 cells a sheet; 3 x 4 sheets.
                             TSheetCase{"PhotoLandscape",
                                        Photo(TChartOrientation::Landscape),
                                        300,
                                        200,
                                        7.2,
                                        false,
                                        3,
                                        4,
                                        {{0, {0, 0, 101, 48}, 0, 0},
                                         {1, {99, 0, 200, 48}, 102, 0},
                                         {11, {198, 138, 299, 186}, 201, 141}},
                                        36},
                             // Portrait: 70 x 89 cells a sheet; 5 x 3 sheets.
                             TSheetCase{"PhotoPortrait",
                                        Photo(TChartOrientation::Portrait),
                                        300,
                                        200,
                                        7.2,
                                        false,
                                        5,
                                        3,
                                        {{0, {0, 0, 62, 64}, 0, 0},
                                         {1, {60, 0, 122, 64}, 63, 0},
                                         {14, {238, 123, 299, 186}, 241, 126}},
                                        36},
                             // Auto takes the orientation with fewer sheets.
                             TSheetCase{"PhotoAutoTakesLandscape",
                                        Photo(TChartOrientation::Auto),
                                        300,
                                        200,
                                        7.2,
                                        false,
                                        3,
                                        4,
                                        {{11, {198, 138, 299, 186}, 201, 141}},
                                        36}),
                         [](const auto& info) { return std::string(info.param.Name); });

// However the cells fall, the sheets of a row (or column) show the same
// number of cells give or take one, every one fits the room and together
// they cover the area with the stated overlap.
TEST(ChartLayout, DivisionLeavesNoSliverSheet) {
    for (int32_t room : {7, 13, 70, 105})
        for (int32_t count = 1; count <= 400; ++count) {
            int32_t overlap = 0;
            const std::vector<int32_t> starts = DivideCells(5, count, room, overlap);
            std::vector<int32_t> shown;
            for (size_t i = 0; i < starts.size(); ++i) {
                const int32_t first = i == 0 ? starts[i] : starts[i] - overlap;
                const int32_t end = i + 1 < starts.size() ? starts[i + 1] : 5 + count;
                shown.push_back(end - first);
                ASSERT_LE(end - first, room) << count << " in " << room;
            }
            const auto [low, high] = std::minmax_element(shown.begin(), shown.end());
            EXPECT_LE(*high - *low, 1) << count << " in " << room;
            // No fewer sheets would do.
            const int64_t n = int64_t(starts.size());
            if (n > 1) {
                EXPECT_GT(count, (n - 1) * room - (n - 2) * overlap) << count;
            }
        }
}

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
    EXPECT_EQ(few.Layout.KeyRows, 3);   // four columns of entries
    EXPECT_EQ(few.Layout.KeySheets, 1); // and the master key

    const TLayoutResult many = LayoutChart(s, 150, 100, 219, kA4);
    ASSERT_TRUE(many.Ok);
    EXPECT_FALSE(many.Layout.KeyEachSheet);
    EXPECT_TRUE(many.Layout.KeyMovedToOwnSheet);
    EXPECT_EQ(many.Layout.KeyRowsPerSheet, 66);
    EXPECT_EQ(many.Layout.KeySheets, 4);
    EXPECT_EQ(many.Layout.TotalSheets(), int32_t(many.Layout.Sheets.size()) + 4);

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
