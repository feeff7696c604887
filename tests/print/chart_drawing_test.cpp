// What a chart sheet draws, on a recording canvas: symbols in their cells,
// half stitches as triangles, back stitches as lines, grid lines, numbers,
// centre arrows, overlap shading, header and key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "print/chart_page.h"
#include "print/pattern_printout.h"
#include "print/print_fixture.h"

namespace lw {
namespace {

using test::TDrawn;

class ChartDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(design_.DesignTitle, "Rose");
        test::Cross(design_, 2, 3, 5);
        design_.Stitch(3, 3) = {0, 9, 0, 0}; // lower-left triangle
        design_.Back(4, 4) = bsFall;
        design_.BackLines->Insert(new TBackLine(0, 0, 20, 15, 7));
        settings_.AreaManual = true;
        settings_.ToX = 19, settings_.ToY = 14;
        settings_.PrintCentreX = 9.5, settings_.PrintCentreY = 7;
        // One chart sheet alone unless a test asks for more.
        settings_.Cover = settings_.MasterKey = false;
        settings_.Orientation = TChartOrientation::Portrait;
    }
    // Prints and returns the pages.
    std::vector<test::TRecordingCanvas>& Print() {
        printer_.Pages.clear();
        printout_ = std::make_unique<TPatternPrintout>(design_, palette_, settings_, 14, nullptr);
        const TPrintResult r = printer_.Print(nullptr, *printout_);
        EXPECT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Message;
        return printer_.Pages;
    }
    const TChartLayout& L() const { return printout_->Layout(); }
    double X(double gx) const { return L().GridLeft + (gx - L().Area.X0) * L().Cell; }
    double Y(double gy) const { return L().GridTop + (gy - L().Area.Y0) * L().Cell; }

    TDesign design_;
    TDesignPalette palette_;
    TPrintSettings settings_;
    test::TFakePrinter printer_;
    std::unique_ptr<TPatternPrintout> printout_;
};

bool Near(TCanvasPoint a, TCanvasPoint b) {
    return std::abs(a.X - b.X) < 1e-6 && std::abs(a.Y - b.Y) < 1e-6;
}

TEST_F(ChartDrawingTest, SymbolsStandInTheirCellsAndHalfStitchesInTheirTriangles) {
    auto& pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    const test::TRecordingCanvas& page = pages[0];
    EXPECT_EQ(page.Defined, 220);
    const double cell = L().Cell, full = cell * 0.8, half = cell * 0.46;
    bool cross = false, halfSymbol = false, triangle = false;
    for (const TDrawn* d : page.Of(TDrawn::Glyph)) {
        if (d->Symbol == palette_.SymbolOf(5) &&
            Near(d->Points[0], {X(2.5) - full / 2, Y(3.5) - full / 2}) &&
            std::abs(d->Size - full) < 1e-9)
            cross = true;
        // The lower-left triangle's centroid: a third of the way in from its corner.
        if (d->Symbol == palette_.SymbolOf(9) &&
            Near(d->Points[0], {X(3 + 1.0 / 3) - half / 2, Y(3 + 2.0 / 3) - half / 2}))
            halfSymbol = true;
    }
    for (const TDrawn* d : page.Of(TDrawn::Polygon))
        if (d->Points.size() == 3 && Near(d->Points[0], {X(3), Y(3)}) &&
            Near(d->Points[1], {X(3), Y(4)}) && Near(d->Points[2], {X(4), Y(4)}))
            triangle = true;
    EXPECT_TRUE(cross);
    EXPECT_TRUE(halfSymbol);
    EXPECT_TRUE(triangle);
}

TEST_F(ChartDrawingTest, ColoursFillTheCellsInsteadOfSymbols) {
    settings_.PrintColours = true;
    auto& pages = Print();
    const TRgb c = palette_.ColourOf(5);
    bool filled = false;
    for (const TDrawn* d : pages[0].Of(TDrawn::Fill))
        if (d->Colour == TCanvasRgb{c.Red, c.Green, c.Blue} && Near(d->Points[0], {X(2), Y(3)}) &&
            Near(d->Points[1], {X(3), Y(4)}))
            filled = true;
    EXPECT_TRUE(filled);
    // Only the key still shows symbols: one for each of the cells' two
    // colours (the back line's colour is not a stitch colour).
    EXPECT_EQ(pages[0].Of(TDrawn::Glyph).size(), 2u);
}

TEST_F(ChartDrawingTest, BackStitchesAndBackLinesAreLinesOfTheStatedWidth) {
    auto& pages = Print();
    const double width = BackStitchWidth(L().Cell);
    bool stitch = false, line = false;
    for (const TDrawn* d : pages[0].Of(TDrawn::Line)) {
        if (std::abs(d->Size - width) > 1e-9) continue;
        stitch |= Near(d->Points[0], {X(4), Y(4)}) && Near(d->Points[1], {X(5), Y(5)});
        line |= Near(d->Points[0], {X(0), Y(0)}) && Near(d->Points[1], {X(20), Y(15)});
    }
    EXPECT_TRUE(stitch);
    EXPECT_TRUE(line);
}

TEST_F(ChartDrawingTest, GridLinesAreBoldEveryTenCellsWithNumbers) {
    auto& pages = Print();
    int thin = 0, bold = 0;
    for (const TDrawn* d : pages[0].Of(TDrawn::Line)) {
        if (d->Size == kThinGridLine) ++thin;
        if (d->Size == kBoldGridLine) ++bold;
    }
    EXPECT_EQ(bold, 2); // column 10 and row 10
    EXPECT_EQ(thin, 19 + 14 - 2);
    EXPECT_TRUE(pages[0].HasText("10"));
    EXPECT_TRUE(pages[0].HasText("20"));

    settings_.PrintGrid = false;
    auto& plain = Print();
    for (const TDrawn* d : plain[0].Of(TDrawn::Line))
        EXPECT_NE(d->Size, kThinGridLine);
}

TEST_F(ChartDrawingTest, CentreArrowsPointAtTheCentreOnAllFourEdges) {
    auto& pages = Print();
    int at = 0;
    for (const TDrawn* d : pages[0].Of(TDrawn::Polygon)) {
        if (d->Points.size() != 3 || d->Colour != TCanvasRgb{0, 0, 0}) continue;
        // The tip touches the grid at x of cell 9.5's centre (a line between
        // cells 9 and 10), y of cell 7's centre.
        const TCanvasPoint tip = d->Points[2];
        if (std::abs(tip.X - X(10)) < 1e-6 || std::abs(tip.Y - Y(7.5)) < 1e-6) ++at;
    }
    EXPECT_EQ(at, 4);
    settings_.PrintCentreMarks = false;
    auto& none = Print();
    for (const TDrawn* d : none[0].Of(TDrawn::Polygon))
        EXPECT_NE(d->Colour, (TCanvasRgb{0, 0, 0}));
}

TEST_F(ChartDrawingTest, HeaderAndKeyOnTheFirstSheet) {
    settings_.MasterKey = true;
    auto& pages = Print();
    ASSERT_EQ(pages.size(), 2u);
    const test::TRecordingCanvas& p = pages[0];
    EXPECT_TRUE(p.HasText("Rose"));
    EXPECT_TRUE(p.HasText("20 x 15 stitches"));
    EXPECT_TRUE(p.HasText("3.6 x 2.7 cm, 1.4 x 1.1 in on 14-count fabric"));
    EXPECT_TRUE(p.HasText("sheet 1 of 1, columns 1-20, rows 1-15"));
    EXPECT_TRUE(p.HasText("Key of this sheet"));
    EXPECT_TRUE(p.HasText("DMC 353"));
    // The master key on its own sheet, with the amounts.
    const test::TRecordingCanvas& key = pages[1];
    EXPECT_TRUE(key.HasText("key, sheet 1 of 1"));
    for (const char* head : {"Brand", "Number", "Name", "Full", "Half", "Back cm", "Metres",
                             "Skeins", "DMC", "353", "Back stitch, black"})
        EXPECT_TRUE(key.HasText(head)) << head;
}

TEST_F(ChartDrawingTest, DividedSheetsShadeTheRepeatedCellsAndTellTheirPlace) {
    settings_.ScaleFit = false, settings_.ScaleManual = true, settings_.ScalePercent = 400;
    auto& pages = Print();
    ASSERT_EQ(L().SheetColumns, 2);
    ASSERT_EQ(pages.size(), 2u);
    const TChartSheet& second = L().Sheets[1];
    EXPECT_LT(second.Cells.X0, second.NewX0);
    EXPECT_TRUE(pages[1].HasText("sheet 2 of 2, columns " + std::to_string(second.Cells.X0 + 1) +
                                 "-20, rows 1-15"));
    bool shaded = false;
    for (const TDrawn* d : pages[1].Of(TDrawn::Fill))
        shaded |= d->Colour == TCanvasRgb{218, 218, 218} &&
                  std::abs(d->Points[1].X - d->Points[0].X -
                           (second.NewX0 - second.Cells.X0) * L().Cell) < 1e-6;
    EXPECT_TRUE(shaded);
    for (const TDrawn* d : pages[0].Of(TDrawn::Fill))
        EXPECT_NE(d->Colour, (TCanvasRgb{218, 218, 218})) << "the first sheet repeats nothing";
    EXPECT_TRUE(pages[0].HasText("Divided over 2 sheets"));
}

TEST_F(ChartDrawingTest, AnEmptyGridSaysItHasNoStitches) {
    TDesign empty;
    design_.StitchGrid.swap(empty.StitchGrid);
    design_.BackGrid.swap(empty.BackGrid);
    design_.BackLines->FreeAll();
    auto& pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].HasText("No stitches"));
    EXPECT_TRUE(pages[0].Of(TDrawn::Glyph).empty());
}

// Each chart sheet's key lists exactly the threads of its own cells: read
// off the cells here, against the labels drawn.
TEST_F(ChartDrawingTest, EachSheetsKeyListsOnlyItsOwnThreads) {
    test::Cross(design_, 17, 12, 11); // only on the right-hand sheet
    settings_.ScaleFit = false, settings_.ScaleManual = true, settings_.ScalePercent = 400;
    auto& pages = Print();
    ASSERT_GE(L().ChartSheets(), 2);
    for (int32_t i = 0; i < L().ChartSheets(); ++i) {
        const TCellBox& c = L().Sheets[size_t(i)].Cells;
        std::array<bool, 256> inCells{};
        for (int32_t x = c.X0; x <= c.X1; ++x)
            for (int32_t y = c.Y0; y <= c.Y1; ++y) {
                inCells[design_.Stitch(x, y).UpperColour] = true;
                inCells[design_.Stitch(x, y).LowerColour] = true;
            }
        // The back line from (0, 0) to (20, 15) crosses every sheet.
        inCells[7] = true;
        for (int colour : {5, 7, 9, 11})
            EXPECT_EQ(pages[size_t(i)].HasText(ThreadLabel(palette_, colour)),
                      inCells[size_t(colour)])
                << "sheet " << i + 1 << ", colour " << colour;
        const bool backStitch = c.X0 <= 4 && c.X1 >= 4 && c.Y0 <= 4 && c.Y1 >= 4;
        EXPECT_EQ(pages[size_t(i)].HasText("Back stitch, black"), backStitch) << i;
    }
}

// A long thread name is cut to its column of the sheet key ("..."), so it
// never runs into the next column's symbol.
TEST_F(ChartDrawingTest, SheetKeyNamesKeepToTheirColumns) {
    palette_.SetName(5, "3753"); // "DMC 3753 Antique Blue Ultra Very Light"
    auto& pages = Print();
    bool cut = false;
    for (const TDrawn& d : pages[0].Drawn) {
        if (d.Kind != TDrawn::Label || d.Text.find("DMC 3753") != 0) continue;
        cut = d.Text.ends_with("...");
        EXPECT_LE(pages[0].TextWidth(d.Text, d.Size, false) + 28, kSheetKeyColumnWidth) << d.Text;
    }
    EXPECT_TRUE(cut);
}

TEST_F(ChartDrawingTest, BackStitchesStandOutFromTheBoldGridLines) {
    for (double cell : {3.6, 7.2, 14.4, 72.0})
        EXPECT_GE(BackStitchWidth(cell), 1.5 * kBoldGridLine) << cell;
    settings_.PrintColours = true;
    auto& pages = Print();
    double widestGrid = 0;
    std::vector<const TDrawn*> back;
    for (const TDrawn* d : pages[0].Of(TDrawn::Line)) {
        const bool inGrid = d->Points[0].Y >= Y(0) && d->Points[1].Y <= Y(15) &&
                            d->Points[0].Y <= Y(15) && d->Points[1].Y >= Y(0);
        if (!inGrid) continue; // the header's rule, the key's samples
        if (d->Size == kThinGridLine || d->Size == kBoldGridLine)
            widestGrid = std::max(widestGrid, d->Size);
        else
            back.push_back(d);
    }
    EXPECT_EQ(widestGrid, kBoldGridLine);
    ASSERT_EQ(back.size(), 2u); // the back stitch and the back line
    for (const TDrawn* d : back)
        EXPECT_GE(d->Size, 1.5 * widestGrid);
    // In a colour chart the back line is its thread's colour.
    const TRgb seven = palette_.ColourOf(7);
    EXPECT_TRUE(std::any_of(back.begin(), back.end(), [&](const TDrawn* d) {
        return d->Colour == TCanvasRgb{seven.Red, seven.Green, seven.Blue};
    }));
}

struct TInkCase {
    const char* Name;
    TRgb Fill;
    TCanvasRgb Ink;
};

class SymbolInkTest : public ::testing::TestWithParam<TInkCase> {};

TEST_P(SymbolInkTest, TakesTheInkWithTheHigherContrast) {
    EXPECT_EQ(SymbolInkOn(GetParam().Fill), GetParam().Ink);
}

constexpr TCanvasRgb kInkBlack{0, 0, 0}, kInkWhite{255, 255, 255};

INSTANTIATE_TEST_SUITE_P(Table, SymbolInkTest,
                         ::testing::Values(TInkCase{"White", {255, 255, 255}, kInkBlack},
                                           TInkCase{"Black", {0, 0, 0}, kInkWhite},
                                           TInkCase{"Yellow", {255, 230, 0}, kInkBlack},
                                           TInkCase{"Navy", {20, 30, 110}, kInkWhite},
                                           TInkCase{"Red", {200, 0, 0}, kInkWhite},
                                           // Either side of the crossing (luminance about 0.18).
                                           TInkCase{"GreyJustLight", {119, 119, 119}, kInkBlack},
                                           TInkCase{"GreyJustDark", {114, 114, 114}, kInkWhite}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChartDrawingTest, ColourWithSymbolsPutsContrastingSymbolsOnTheColours) {
    palette_.SetColour(5, {10, 10, 60});    // dark: white symbol
    palette_.SetColour(9, {250, 250, 200}); // light: black symbol
    settings_.PrintColours = settings_.ColourSymbols = true;
    auto& pages = Print();
    bool fill = false, whiteSymbol = false, blackHalf = false;
    for (const TDrawn* d : pages[0].Of(TDrawn::Fill))
        fill |= d->Colour == TCanvasRgb{10, 10, 60};
    for (const TDrawn* d : pages[0].Of(TDrawn::Glyph)) {
        if (d->Symbol == palette_.SymbolOf(5) && d->Points[0].X > X(2) && d->Points[0].X < X(3))
            whiteSymbol |= d->Colour == kInkWhite;
        if (d->Symbol == palette_.SymbolOf(9) && d->Points[0].X > X(3) && d->Points[0].X < X(4))
            blackHalf |= d->Colour == kInkBlack;
    }
    EXPECT_TRUE(fill);
    EXPECT_TRUE(whiteSymbol);
    EXPECT_TRUE(blackHalf);
}

struct TFabricCase {
    const char* Name;
    double Count;
    TFabricSizes Expected;
};

class CoverSizesTest : public ::testing::TestWithParam<TFabricCase> {};

// 140 x 98 stitches: 10 x 7 inches on 14-count, 7.78 x 5.44 on 18-count;
// the fabric to cut adds 5 cm (10 in all) or 2 inches (4) to each side.
TEST_P(CoverSizesTest, FinishedAndCutSizesFollowTheFabricCount) {
    const TFabricSizes f = FabricSizes(140, 98, GetParam().Count);
    const TFabricSizes& e = GetParam().Expected;
    EXPECT_NEAR(f.WidthIn, e.WidthIn, 0.005);
    EXPECT_NEAR(f.HeightIn, e.HeightIn, 0.005);
    EXPECT_NEAR(f.WidthCm, e.WidthCm, 0.005);
    EXPECT_NEAR(f.HeightCm, e.HeightCm, 0.005);
    EXPECT_NEAR(f.CutWidthCm, e.CutWidthCm, 0.005);
    EXPECT_NEAR(f.CutHeightCm, e.CutHeightCm, 0.005);
    EXPECT_NEAR(f.CutWidthIn, e.CutWidthIn, 0.005);
    EXPECT_NEAR(f.CutHeightIn, e.CutHeightIn, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoverSizesTest,
    ::testing::Values(
        TFabricCase{"Count14", 14, {25.4, 17.78, 10, 7, 35.4, 27.78, 14, 11}},
        TFabricCase{"Count18", 18, {19.756, 13.829, 7.778, 5.444, 29.756, 23.829, 11.778, 9.444}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChartDrawingTest, TheCoverSaysWhatToCutAndShowsTheFinishedPiece) {
    settings_.Cover = true;
    for (int32_t x = 10; x < 15; ++x)
        test::Cross(design_, x, 8, 5); // one run of five crosses
    printout_ = std::make_unique<TPatternPrintout>(design_, palette_, settings_, 18, nullptr);
    printer_.Pages.clear();
    ASSERT_EQ(printer_.Print(nullptr, *printout_).Outcome, TPrintOutcome::Printed);
    ASSERT_EQ(printer_.Pages.size(), 2u);
    const test::TRecordingCanvas& cover = printer_.Pages[0];
    for (const char* part :
         {"Rose", "Size: 20 x 15 stitches",
          "Finished size on 18-count fabric: 2.8 x 2.1 cm (1.1 x 0.8 in)",
          "Fabric to cut: 12.8 x 12.1 cm (5.1 x 4.8 in): the design plus 5 cm (2 in) on each side",
          "Fabric: 18-count, white", "Colours: 3; stitches: 6 full crosses, 1 half stitches"})
        EXPECT_TRUE(cover.HasText(part)) << part;
    EXPECT_TRUE(printer_.Pages[1].HasText("sheet 1 of 1, columns 1-20, rows 1-15"));
    // The picture: the run of five crosses is one shape five cells long.
    const TRgb five = palette_.ColourOf(5);
    int runs = 0;
    for (const TDrawn* d : cover.Of(TDrawn::Polygon)) {
        if (d->Colour != TCanvasRgb{five.Red, five.Green, five.Blue}) continue;
        ASSERT_EQ(d->Points.size(), 4u);
        const double w = d->Points[1].X - d->Points[0].X, h = d->Points[2].Y - d->Points[1].Y;
        if (std::abs(w - 5 * h) < 1e-6) ++runs;
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(cover.Of(TDrawn::Glyph).empty()); // a picture, not a chart
}

// The cover's fabric is the design's colour; a design without one of its own
// (white) keeps showing the screen's fabric, as its cover always did.
TEST_F(ChartDrawingTest, TheCoverShowsTheDesignsFabricColour) {
    settings_.Cover = true;
    test::Cross(design_, 10, 8, 5);
    palette_.SetColour(0, {250, 250, 240});
    struct TCase {
        TRgb Fabric;
        const char* Line;
        TCanvasRgb Swatch;
    };
    for (const TCase& c :
         {TCase{{255, 255, 255}, "Fabric: 18-count, RGB 250, 250, 240", {250, 250, 240}},
          TCase{{240, 234, 218}, "Fabric: 18-count, ecru", {240, 234, 218}},
          TCase{{0, 0, 128}, "Fabric: 18-count, navy", {0, 0, 128}}}) {
        SCOPED_TRACE(c.Line);
        design_.Fabric.Colour = c.Fabric;
        printout_ = std::make_unique<TPatternPrintout>(design_, palette_, settings_, 18, nullptr);
        printer_.Pages.clear();
        ASSERT_EQ(printer_.Print(nullptr, *printout_).Outcome, TPrintOutcome::Printed);
        const test::TRecordingCanvas& cover = printer_.Pages[0];
        EXPECT_TRUE(cover.HasText(c.Line));
        int fills = 0; // the swatch beside the line and the picture's ground
        for (const TDrawn* d : cover.Of(TDrawn::Fill))
            fills += d->Colour == c.Swatch;
        EXPECT_GE(fills, 2);
    }
}

struct TCoverKeyCase {
    const char* Name;
    bool KeyEachSheet, MasterKey;
    const char* Says;
};

class CoverKeyTest : public ChartDrawingTest,
                     public ::testing::WithParamInterface<TCoverKeyCase> {};

// The cover's chart line says where the key is; with sheet keys alone it
// names no key sheet ("key on 0 sheets" told a stitcher there was none).
TEST_P(CoverKeyTest, TheCoverSaysWhereTheKeyIs) {
    settings_.Cover = true;
    settings_.KeyEachSheet = GetParam().KeyEachSheet;
    settings_.MasterKey = GetParam().MasterKey;
    const auto& pages = Print();
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages[0].HasText(GetParam().Says)) << GetParam().Says;
    EXPECT_FALSE(pages[0].HasText("key on 0"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoverKeyTest,
    ::testing::Values(TCoverKeyCase{"EachSheet", true, true,
                                    "; a key on each sheet, the master key on 1 sheet"},
                      TCoverKeyCase{"SheetsOnly", true, false, "; a key on each sheet"},
                      TCoverKeyCase{"OwnSheet", false, true, "; key on 1 sheet"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A design whose cells would be smaller than a point on the cover is drawn
// in blocks: no shape is narrower than a point, and a checkerboard of two
// colours still shows (as one of them), not as bare fabric.
TEST_F(ChartDrawingTest, TheCoverPictureOfALargeDesignStaysSmall) {
    TDesign big;
    ASSERT_TRUE(ResizeDesign(big, 6)); // 1200 x 800
    for (int32_t y = 0; y < 800; ++y)
        for (int32_t x = 0; x < 1200; ++x)
            test::Cross(big, x, y, uint8_t((x + y) % 2 ? 5 : 6));
    TPrintSettings s;
    s.AreaAll = true;
    TPatternPrintout printout(big, palette_, s, 14, nullptr);
    printer_.Pages.clear();
    printer_.CancelAt = 2; // the cover is enough
    printer_.Print(nullptr, printout);
    ASSERT_EQ(printer_.Pages.size(), 1u);
    const auto shapes = printer_.Pages[0].Of(TDrawn::Polygon);
    ASSERT_FALSE(shapes.empty());
    double covered = 0;
    for (const TDrawn* d : shapes) {
        const double w = d->Points[1].X - d->Points[0].X, h = d->Points[2].Y - d->Points[1].Y;
        EXPECT_GE(w, 1.0 - 1e-9);
        covered += w * h;
    }
    EXPECT_LT(shapes.size(), 1200u * 800u / 4);
    // The shapes cover the whole picture: 1200 x 800 cells at its cell size.
    const double cell = std::sqrt(covered / (1200.0 * 800.0));
    EXPECT_GT(cell, 0.3);
}

} // namespace
} // namespace lw
