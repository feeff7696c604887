// Quarter, petite and tent stitches, French knots and beads on the chart:
// their shapes and symbols on a recording canvas, their pixels in the PDF,
// and their marks on the sheet key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "print/chart_extras.h"
#include "print/pattern_printout.h"
#include "print/pdf_pictures.h"
#include "print/print_fixture.h"

namespace lw {
namespace {

using test::TDrawn;
namespace fs = std::filesystem;

TCanvasRgb Canvas(TRgb c) {
    return {c.Red, c.Green, c.Blue};
}

// The box round a shape's corners.
struct TBounds {
    double X0 = std::numeric_limits<double>::max(), Y0 = X0, X1 = -X0, Y1 = -X0;
    double Cx() const { return (X0 + X1) / 2; }
    double Cy() const { return (Y0 + Y1) / 2; }
};
TBounds BoundsOf(const TDrawn& d) {
    TBounds b;
    for (const TCanvasPoint& p : d.Points)
        b.X0 = std::min(b.X0, p.X), b.X1 = std::max(b.X1, p.X), b.Y0 = std::min(b.Y0, p.Y),
        b.Y1 = std::max(b.Y1, p.Y);
    return b;
}

constexpr double kEps = 1e-6;

// Colours 9 and 11 in part stitches (9 also in a bead), 12 in a knot on a
// cell corner, 13 only in a knot at a cell centre, 14 only in a bead.
class ChartExtrasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(design_.DesignTitle, "Rose");
        test::Cross(design_, 2, 3, 5);
        ASSERT_TRUE(design_.EnsurePartGrid());
        design_.PartColumn(4)[2].SetSlot(qTopLeft, 9, false);
        design_.PartColumn(4)[2].SetSlot(qBottomRight, 11, true);
        design_.PartColumn(6)[2].SetSlot(psTentFall, 9, false);
        design_.PartColumn(8)[5].SetSlot(psTentFall, 9, false);
        design_.PartColumn(8)[5].SetSlot(psTentRise, 11, false);
        ASSERT_TRUE(design_.Knots.Set({20, 4, 12, 0}));  // the corner (10, 2)
        ASSERT_TRUE(design_.Knots.Set({25, 5, 13, 0}));  // the centre of cell (12, 2)
        ASSERT_TRUE(design_.Beads.Set({29, 5, 14, 0}));  // the centre of cell (14, 2)
        ASSERT_TRUE(design_.Beads.Set({33, 11, 9, 25})); // the centre of cell (16, 5)
        settings_.AreaManual = true;
        settings_.ToX = 19, settings_.ToY = 14;
        settings_.Cover = settings_.MasterKey = false;
        settings_.Orientation = TChartOrientation::Portrait;
    }
    std::vector<test::TRecordingCanvas>& Print() {
        printer_.Pages.clear();
        printout_ = std::make_unique<TPatternPrintout>(design_, palette_, settings_, 14, nullptr);
        const TPrintResult r = printer_.Print(nullptr, *printout_);
        EXPECT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Message;
        sheet_ = L().Sheets.empty() ? TCellBox{} : L().Sheets[0].Cells;
        return printer_.Pages;
    }
    const TChartLayout& L() const { return printout_->Layout(); }
    // Grid places on the sheet of `sheet_`, the first unless a test moves on.
    double X(double gx) const { return L().GridLeft + (gx - sheet_.X0) * L().Cell; }
    double Y(double gy) const { return L().GridTop + (gy - sheet_.Y0) * L().Cell; }
    // The glyphs of `colour`'s symbol centred on grid place (gx, gy).
    int GlyphsAt(const test::TRecordingCanvas& page, int colour, double gx, double gy,
                 double side) const {
        int n = 0;
        for (const TDrawn* d : page.Of(TDrawn::Glyph))
            n += d->Symbol == palette_.SymbolOf(colour) && std::abs(d->Size - side) < kEps &&
                 std::abs(d->Points[0].X + side / 2 - X(gx)) < kEps &&
                 std::abs(d->Points[0].Y + side / 2 - Y(gy)) < kEps;
        return n;
    }
    // The polygons of `fill` whose box is (gx0, gy0)..(gx1, gy1) in grid units.
    int PolygonsOver(const test::TRecordingCanvas& page, TCanvasRgb fill, double gx0, double gy0,
                     double gx1, double gy1) const {
        int n = 0;
        for (const TDrawn* d : page.Of(TDrawn::Polygon)) {
            if (d->Colour != fill) continue;
            const TBounds b = BoundsOf(*d);
            n += std::abs(b.X0 - X(gx0)) < kEps && std::abs(b.Y0 - Y(gy0)) < kEps &&
                 std::abs(b.X1 - X(gx1)) < kEps && std::abs(b.Y1 - Y(gy1)) < kEps;
        }
        return n;
    }
    // Ovals (many-cornered polygons) of `fill` centred on (gx, gy), `w` by
    // `h` cells.
    int OvalsAt(const test::TRecordingCanvas& page, TCanvasRgb fill, double gx, double gy, double w,
                double h) const {
        int n = 0;
        for (const TDrawn* d : page.Of(TDrawn::Polygon)) {
            if (d->Colour != fill || d->Points.size() < 16) continue;
            const TBounds b = BoundsOf(*d);
            n += std::abs(b.Cx() - X(gx)) < kEps && std::abs(b.Cy() - Y(gy)) < kEps &&
                 std::abs(b.X1 - b.X0 - w * L().Cell) < 1e-3 &&
                 std::abs(b.Y1 - b.Y0 - h * L().Cell) < 1e-3;
        }
        return n;
    }

    TDesign design_;
    TDesignPalette palette_;
    TPrintSettings settings_;
    test::TFakePrinter printer_;
    std::unique_ptr<TPatternPrintout> printout_;
    TCellBox sheet_;
};

TEST_F(ChartExtrasTest, PartStitchesStandInTheirPlaceWithSmallSymbols) {
    auto& pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    const test::TRecordingCanvas& page = pages[0];
    const double side = L().Cell * chart::kPartSymbol;
    const TCanvasRgb tint9 = chart::Tint(palette_.ColourOf(9));
    const TCanvasRgb tint11 = chart::Tint(palette_.ColourOf(11));
    // The quarter: a band from the top-left corner to the centre, its
    // symbol in the middle of its quarter.
    EXPECT_EQ(
        PolygonsOver(page, tint9, 4, 2, 4.5 + chart::kTentBand / 2, 2.5 + chart::kTentBand / 2), 1);
    EXPECT_EQ(GlyphsAt(page, 9, 4.25, 2.25, side), 1);
    // The petite: the bottom-right quarter's square.
    EXPECT_EQ(PolygonsOver(page, tint11, 4.5, 2.5, 5, 3), 1);
    EXPECT_EQ(GlyphsAt(page, 11, 4.75, 2.75, side), 1);
    // A tent alone: a band over the whole cell, its symbol at the centre.
    EXPECT_EQ(PolygonsOver(page, tint9, 6, 2, 7, 3), 1);
    EXPECT_EQ(GlyphsAt(page, 9, 6.5, 2.5, side), 1);
    // Crossing tents: both bands, the symbols apart in the upper quarters.
    EXPECT_EQ(PolygonsOver(page, tint9, 8, 5, 9, 6), 1);
    EXPECT_EQ(PolygonsOver(page, tint11, 8, 5, 9, 6), 1);
    EXPECT_EQ(GlyphsAt(page, 9, 8.25, 5.25, side), 1);
    EXPECT_EQ(GlyphsAt(page, 11, 8.75, 5.25, side), 1);
    // Nothing of them is drawn as a half-cell triangle.
    for (const TDrawn* d : page.Of(TDrawn::Polygon))
        EXPECT_FALSE(d->Points.size() == 3 && (d->Colour == tint9 || d->Colour == tint11));
}

TEST_F(ChartExtrasTest, KnotsAndBeadsAreMarkedOnTheirPointsWithTheirSymbols) {
    auto& pages = Print();
    const test::TRecordingCanvas& page = pages[0];
    const TCanvasRgb black{0, 0, 0}, white{255, 255, 255};
    const double k = chart::kKnotDiameter, w = chart::kBeadWidth, h = chart::kBeadHeight;
    const double side = L().Cell * chart::kPointSymbol;
    // A knot: a black ring round white at its grid point, the symbol inside.
    EXPECT_EQ(OvalsAt(page, black, 10, 2, k, k), 1);
    EXPECT_EQ(GlyphsAt(page, 12, 10, 2, side), 1);
    EXPECT_EQ(OvalsAt(page, black, 12.5, 2.5, k, k), 1);
    EXPECT_EQ(GlyphsAt(page, 13, 12.5, 2.5, side), 1);
    int whiteInside = 0;
    for (const TDrawn* d : page.Of(TDrawn::Polygon))
        if (d->Colour == white && d->Points.size() >= 16) {
            const TBounds b = BoundsOf(*d);
            whiteInside += std::abs(b.Cx() - X(10)) < kEps && std::abs(b.Cy() - Y(2)) < kEps &&
                           b.X1 - b.X0 < k * L().Cell;
        }
    EXPECT_EQ(whiteInside, 1);
    // A bead: an upright oval at its cell's centre.
    EXPECT_EQ(OvalsAt(page, black, 14.5, 2.5, w, h), 1);
    EXPECT_EQ(GlyphsAt(page, 14, 14.5, 2.5, side), 1);
    EXPECT_EQ(OvalsAt(page, black, 16.5, 5.5, w, h), 1);
    // The marks lie over the grid lines: drawn after them.
    size_t lastGrid = 0, firstMark = page.Drawn.size();
    for (size_t i = 0; i < page.Drawn.size(); ++i) {
        const TDrawn& d = page.Drawn[i];
        if (d.Kind == TDrawn::Line && d.Size == kThinGridLine) lastGrid = i;
        if (d.Kind == TDrawn::Polygon && d.Points.size() >= 16) firstMark = std::min(firstMark, i);
    }
    EXPECT_LT(lastGrid, firstMark);
}

TEST_F(ChartExtrasTest, TheColourChartDrawsThemInTheirColours) {
    settings_.PrintColours = true;
    auto& pages = Print();
    const test::TRecordingCanvas& page = pages[0];
    const TCanvasRgb c9 = Canvas(palette_.ColourOf(9)), c11 = Canvas(palette_.ColourOf(11));
    EXPECT_EQ(PolygonsOver(page, c11, 4.5, 2.5, 5, 3), 1);
    EXPECT_EQ(PolygonsOver(page, c9, 6, 2, 7, 3), 1);
    const double k = chart::kKnotDiameter;
    int knotFill = 0;
    for (const TDrawn* d : page.Of(TDrawn::Polygon))
        if (d->Colour == Canvas(palette_.ColourOf(12)) && d->Points.size() >= 16) {
            const TBounds b = BoundsOf(*d);
            knotFill += std::abs(b.Cx() - X(10)) < kEps && b.X1 - b.X0 < k * L().Cell;
        }
    EXPECT_EQ(knotFill, 1);
    EXPECT_EQ(OvalsAt(page, TCanvasRgb{0, 0, 0}, 14.5, 2.5, chart::kBeadWidth, chart::kBeadHeight),
              1);
    // No symbols in the grid: only the key's.
    for (const TDrawn* d : page.Of(TDrawn::Glyph))
        EXPECT_GT(d->Points[0].Y, Y(15)) << d->Symbol;

    // With symbols, each in the ink that stands out from its colour; a band
    // narrower than its symbol gets a patch of its colour under it.
    palette_.SetColour(9, {10, 10, 60});
    palette_.SetColour(12, {250, 250, 200});
    settings_.ColourSymbols = true;
    auto& marked = Print();
    const double side = L().Cell * chart::kPartSymbol;
    bool tentInk = false, knotInk = false, patch = false;
    const double knotSide = L().Cell * chart::kPointSymbol;
    for (const TDrawn* d : marked[0].Of(TDrawn::Glyph)) {
        const double cx = d->Points[0].X + d->Size / 2, cy = d->Points[0].Y + d->Size / 2;
        if (d->Symbol == palette_.SymbolOf(9) && std::abs(cx - X(6.5)) < kEps &&
            std::abs(cy - Y(2.5)) < kEps && std::abs(d->Size - side) < kEps)
            tentInk = d->Colour == TCanvasRgb{255, 255, 255};
        if (d->Symbol == palette_.SymbolOf(12) && std::abs(cx - X(10)) < kEps &&
            std::abs(cy - Y(2)) < kEps && std::abs(d->Size - knotSide) < kEps)
            knotInk = d->Colour == TCanvasRgb{0, 0, 0};
    }
    for (const TDrawn* d : marked[0].Of(TDrawn::Fill))
        patch |= d->Colour == TCanvasRgb{10, 10, 60} &&
                 std::abs(d->Points[0].X - (X(6.5) - side / 2)) < kEps &&
                 std::abs(d->Points[1].X - d->Points[0].X - side) < kEps;
    EXPECT_TRUE(tentInk);
    EXPECT_TRUE(knotInk);
    EXPECT_TRUE(patch);
}

// A sheet shows the knots on its edges (a point on the line between two
// sheets belongs to both) and only its own part stitches; its key lists
// them.
TEST_F(ChartExtrasTest, DividedSheetsShowTheStitchesOfTheirOwnCellsAndPoints) {
    settings_.ScaleFit = false, settings_.ScaleManual = true, settings_.ScalePercent = 400;
    auto& pages = Print();
    ASSERT_GE(L().ChartSheets(), 2);
    for (int32_t i = 0; i < L().ChartSheets(); ++i) {
        const TCellBox& c = L().Sheets[size_t(i)].Cells;
        sheet_ = c;
        SCOPED_TRACE(i);
        const bool knot12 = c.X0 <= 10 && c.X1 + 1 >= 10 && c.Y0 <= 2 && c.Y1 + 1 >= 2;
        const bool bead14 = c.X0 <= 14 && c.X1 >= 14 && c.Y0 <= 2 && c.Y1 >= 2;
        const bool tent = c.X0 <= 6 && c.X1 >= 6 && c.Y0 <= 2 && c.Y1 >= 2;
        const TCanvasRgb black{0, 0, 0};
        const double k = chart::kKnotDiameter;
        const test::TRecordingCanvas& page = pages[size_t(i)];
        EXPECT_EQ(OvalsAt(page, black, 10, 2, k, k), int(knot12));
        EXPECT_EQ(OvalsAt(page, black, 14.5, 2.5, chart::kBeadWidth, chart::kBeadHeight),
                  int(bead14));
        EXPECT_EQ(PolygonsOver(page, chart::Tint(palette_.ColourOf(9)), 6, 2, 7, 3), int(tent));
        EXPECT_EQ(page.HasText("French knot, " + ThreadLabel(palette_, 12)), knot12);
        EXPECT_EQ(page.HasText("Bead, " + ThreadLabel(palette_, 14)), bead14);
    }
}

// A chart of a design that once had part stitches, all erased since, draws
// exactly what the same design without a part grid draws.
TEST_F(ChartExtrasTest, AnEmptyPartGridDrawsNothingMore) {
    design_.PartGrid.reset();
    design_.Knots.Clear();
    design_.Beads.Clear();
    const std::vector<TDrawn> plain = Print()[0].Drawn;
    ASSERT_TRUE(design_.EnsurePartGrid());
    const std::vector<TDrawn> withGrid = Print()[0].Drawn;
    ASSERT_EQ(plain.size(), withGrid.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].Kind, withGrid[i].Kind) << i;
        EXPECT_EQ(plain[i].Points, withGrid[i].Points) << i;
        EXPECT_EQ(plain[i].Text, withGrid[i].Text) << i;
    }
}

TEST_F(ChartExtrasTest, TheCoverCountsThemAndEveryColour) {
    settings_.Cover = true;
    auto& pages = Print();
    ASSERT_EQ(pages.size(), 2u);
    // Colours 5, 9, 11, 12, 13 and 14. The line may be wrapped: read the
    // cover's texts as one.
    std::string text;
    for (const TDrawn* d : pages[0].Of(TDrawn::Label))
        text += d->Text + " ";
    EXPECT_NE(text.find("Colours: 6; stitches: 1 full crosses, 0 half stitches, 1 quarter "
                        "stitches, 1 petite stitches, 3 tent stitches, 2 French knots, 2 "
                        "beads, 0.00 m of back stitch"),
              std::string::npos)
        << text;
    // The picture of the finished piece shows them in their colours, without
    // rings or symbols.
    int knots = 0, tents = 0, rings = 0;
    for (const TDrawn* d : pages[0].Of(TDrawn::Polygon)) {
        knots += d->Colour == Canvas(palette_.ColourOf(12)) && d->Points.size() >= 16;
        tents += d->Colour == Canvas(palette_.ColourOf(9)) && d->Points.size() == 6;
        rings += d->Colour == TCanvasRgb{0, 0, 0} && d->Points.size() >= 16;
    }
    EXPECT_EQ(knots, 1);
    EXPECT_EQ(tents, 2);
    EXPECT_EQ(rings, 0);
    EXPECT_TRUE(pages[0].Of(TDrawn::Glyph).empty());
}

// The sheets of the PDF writer, as pixels: each stitch in its place in the
// colour chart, and the symbol chart's tint and rings.
class ChartExtrasPdf : public ChartExtrasTest {
protected:
    void SetUp() override {
        ChartExtrasTest::SetUp();
        ASSERT_EQ(std::system("command -v pdftoppm >/dev/null"), 0)
            << "poppler-utils (scripts/setup-deps.sh)";
        std::string pattern = (fs::temp_directory_path() / "lw-extras-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        palette_.SetColour(9, {200, 0, 0});
        palette_.SetColour(11, {0, 0, 200});
        palette_.SetColour(12, {0, 160, 0});
        palette_.SetColour(14, {230, 160, 0});
        settings_.KeyEachSheet = false;
        settings_.MasterKey = true;
    }
    void TearDown() override { fs::remove_all(dir_); }
    test::TPicture Sheet() {
        printout_ = std::make_unique<TPatternPrintout>(design_, palette_, settings_, 14, nullptr);
        const std::string pdf = (dir_ / "chart.pdf").string();
        const TPrintResult r = PrintToPdf(pdf, TPaperSize::A4, *printout_);
        EXPECT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Message;
        auto pictures = test::PdfPictures(pdf, dir_);
        EXPECT_EQ(pictures.size(), 2u);
        return pictures.empty() ? test::TPicture{} : pictures[0];
    }
    uint32_t At(const test::TPicture& p, double gx, double gy) const {
        return p.At(PdfPage(TPaperSize::A4), X(gx), Y(gy));
    }
    fs::path dir_;
};

TEST_F(ChartExtrasPdf, TheColourChartShowsEachStitchInItsPlace) {
    settings_.PrintColours = true;
    const test::TPicture p = Sheet();
    ASSERT_GT(p.Width, 0);
    ASSERT_GT(L().Cell, 20.0);
    const TRgb red{200, 0, 0}, blue{0, 0, 200}, green{0, 160, 0}, amber{230, 160, 0};
    const auto paper = [](uint32_t rgb) { return test::Luma(rgb) > 225; };
    // Cell (4, 2): the quarter from the top-left corner, the petite filling
    // the bottom-right quarter, the other two quarters bare.
    EXPECT_TRUE(test::Near(At(p, 4.15, 2.15), red)) << std::hex << At(p, 4.15, 2.15);
    EXPECT_TRUE(test::Near(At(p, 4.75, 2.75), blue));
    EXPECT_TRUE(test::Near(At(p, 4.6, 2.9), blue));
    EXPECT_TRUE(paper(At(p, 4.75, 2.25)));
    EXPECT_TRUE(paper(At(p, 4.25, 2.75)));
    EXPECT_TRUE(paper(At(p, 4.4, 2.1))) << "the quarter is a band, not the quarter's square";
    // Cell (6, 2): the tent along the falling diagonal only.
    EXPECT_TRUE(test::Near(At(p, 6.5, 2.5), red));
    EXPECT_TRUE(test::Near(At(p, 6.85, 2.85), red));
    EXPECT_TRUE(paper(At(p, 6.85, 2.15)));
    EXPECT_TRUE(paper(At(p, 6.15, 2.85)));
    // Cell (8, 5): both tents cross.
    EXPECT_TRUE(test::Near(At(p, 8.15, 5.15), red));
    EXPECT_TRUE(test::Near(At(p, 8.85, 5.15), blue));
    // The knot on the corner (10, 2): its colour inside a dark ring, paper
    // beyond it.
    const double ring = chart::kKnotDiameter / 2 - 0.036;
    EXPECT_TRUE(test::Near(At(p, 10, 2), green)) << std::hex << At(p, 10, 2);
    EXPECT_LT(test::Luma(At(p, 10 + ring / std::sqrt(2.0), 2 + ring / std::sqrt(2.0))), 90);
    EXPECT_TRUE(paper(At(p, 9.65, 2.35)));
    // The bead at the centre of (14, 2): an upright oval, taller than wide.
    EXPECT_TRUE(test::Near(At(p, 14.5, 2.5), amber));
    EXPECT_LT(test::Luma(At(p, 14.5, 2.5 + chart::kBeadHeight / 2 - 0.03)), 90);
    EXPECT_TRUE(paper(At(p, 14.5 + chart::kBeadHeight / 2 - 0.03, 2.5)));
}

TEST_F(ChartExtrasPdf, TheSymbolChartTintsPartStitchesAndRingsTheKnots) {
    settings_.ToX = 9, settings_.ToY = 6; // larger cells: the petite's margin is a few pixels
    const test::TPicture p = Sheet();
    ASSERT_GT(p.Width, 0);
    const TCanvasRgb tint = chart::Tint({0, 0, 200});
    // The petite's square, tinted where its symbol leaves it bare.
    EXPECT_TRUE(test::Near(At(p, 4.53, 2.53), {tint.Red, tint.Green, tint.Blue}))
        << std::hex << At(p, 4.53, 2.53);
    EXPECT_GT(test::Luma(At(p, 4.75, 2.25)), 225);
    // The knot's ring is black, in a symbol chart as in a colour chart.
    const double ring = chart::kKnotDiameter / 2 - 0.036;
    EXPECT_LT(test::Luma(At(p, 10 + ring / std::sqrt(2.0), 2 + ring / std::sqrt(2.0))), 90);
    EXPECT_GT(test::Luma(At(p, 9.65, 2.35)), 225);
}

} // namespace
} // namespace lw
