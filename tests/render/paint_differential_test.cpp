// The design window's paint against the plainly written reference
// (render/reference_painter.h) that draws cell by cell through the device
// context: the grid lines with LineTo, every cell with DrawCell (a bit copy
// of its cell image or the stretched symbol, then its part stitches) and
// DrawBackStitches (wide-pen lines), in rows, then the knots and beads. Random designs, geometries,
// modes, scroll positions, origins and paint rectangles; the screens must be
// equal byte for byte.
#include <gtest/gtest.h>

#include <random>

#include "model/cell_array.h"
#include "render/reference_painter.h"
#include "render/view_fixture.h"

namespace lw {
namespace {

using test::ViewFixture;

void SetSize(TDesign& d, int32_t w, int32_t h) {
    d.StitchGrid = NewCellArray(sizeof(TStitchCell), w + 1, h + 1);
    d.BackGrid = NewCellArray(1, w + 1, h + 1);
    d.DesignWidth = w;
    d.DesignHeight = h;
}

constexpr int32_t kKeepCentre = -1000;

struct TRandomCase {
    int32_t DesignW, DesignH;
    int Level, AspectX, AspectY;
    bool Crosses, Symbols, Grid, Marks, MouseBusy;
    int32_t XPos, YPos;
    TPoint Origin;
    int Fill; // 0 empty-ish, 1 mixed, 2 every cell stitched
    unsigned Seed;
    // Centre marks other than the design's middle: also above, left of or
    // beyond the design.
    int32_t CentreX = kKeepCentre, CentreY = kKeepCentre;
    // Pure white stitch colours and a fabric that is not white; a cross
    // texture with the colours and the fabric swapped.
    bool Palette = false, OtherTexture = false;
};

// The cross texture turned over: white strokes on black, so that the
// fabric shows where the program's texture keeps the stitch colours.
const TBitmap* OtherTexture() {
    static const TBitmap texture = [] {
        TBitmap t = test::DefinedStitchTexture();
        for (int32_t y = 0; y < t.Height(); ++y)
            for (int32_t x = 0; x < t.Width(); ++x)
                t.SetPixel(x, y, t.Pixel(x, y) ? 0 : 1);
        return t;
    }();
    return &texture;
}

// Stitches with every kind of cell: empty, full, half of either colour, two
// colours, diagonals other than 0 and 1, entries beyond the palette, and
// back-stitch masks including stray high bits.
void FillDesign(TDesign& d, int fill, unsigned seed) {
    std::mt19937 rng(seed);
    for (int32_t x = 0; x <= d.DesignWidth; ++x)
        for (int32_t y = 0; y <= d.DesignHeight; ++y) {
            // The extra column and row stay empty, as the model keeps them.
            if (x == d.DesignWidth || y == d.DesignHeight) continue;
            const unsigned r = rng() % 100;
            const bool stitched = fill == 2 || (fill == 1 ? r < 70 : r < 8);
            if (stitched) {
                const unsigned kind = rng() % 20;
                const uint8_t c = uint8_t(rng() % 8 == 0 ? rng() % 256 : 1 + rng() % 40);
                const uint8_t c2 = uint8_t(1 + rng() % 40);
                const uint8_t diag = uint8_t(rng() % 4 == 0 ? rng() % 256 : rng() % 2);
                if (kind < 10)
                    d.Stitch(x, y) = {c, c, diag, 0};
                else if (kind < 13)
                    d.Stitch(x, y) = {c, 0, diag, 0};
                else if (kind < 16)
                    d.Stitch(x, y) = {0, c, diag, 0};
                else if (kind < 19)
                    d.Stitch(x, y) = {c, c2, diag, 0};
                else
                    d.Stitch(x, y) = {0, 0, diag, 0};
            }
            const unsigned b = rng() % 100;
            if (b < 12)
                d.Back(x, y) = uint8_t(1 + rng() % 15);
            else if (b < 13)
                d.Back(x, y) = uint8_t(rng() % 256);
        }
}

// Quarter, petite and tent stitches in about a tenth of the cells, and as
// many knots anywhere and beads on corners and centres, of random sizes.
void AddExtraStitches(TDesign& d, unsigned seed) {
    std::mt19937 rng(seed);
    ASSERT_TRUE(d.EnsurePartGrid());
    const int32_t cells = d.DesignWidth * d.DesignHeight;
    for (int32_t i = 0; i < cells / 10 + 1; ++i) {
        const int32_t x = int32_t(rng() % d.DesignWidth), y = int32_t(rng() % d.DesignHeight);
        d.PartColumn(x)[y].SetSlot(int(rng() % kPartSlots), uint8_t(1 + rng() % 40),
                                   rng() % 3 == 0);
        const auto px = int16_t(rng() % (2 * d.DesignWidth + 1));
        const auto py = int16_t(rng() % (2 * d.DesignHeight + 1));
        const auto colour = uint8_t(1 + rng() % 40);
        ASSERT_TRUE(d.Knots.Set({px, py, colour, 0}));
        if (IsBeadPoint(px, py)) {
            ASSERT_TRUE(d.Beads.Set({px, py, uint8_t(colour + 1), uint8_t(rng() % 3 ? 0 : rng())}));
        }
    }
}

// Every third seed also has the stitches beside the triangles.
bool HasExtras(unsigned seed) {
    return seed % 3 == 0;
}

TRandomCase RandomCase(std::mt19937& rng) {
    TRandomCase c;
    c.DesignW = 1 + int32_t(rng() % 160);
    c.DesignH = 1 + int32_t(rng() % 110);
    c.Level = int(rng() % kZoomLevels);
    c.AspectX = 1 + int(rng() % 3);
    c.AspectY = 1 + int(rng() % 3);
    c.Crosses = rng() % 3 != 0;
    c.Symbols = rng() % 5 == 0;
    c.Grid = rng() % 6 != 0;
    c.Marks = rng() % 3 == 0;
    c.MouseBusy = rng() % 8 == 0;
    c.XPos = rng() % 3 == 0 ? 0 : int32_t(rng() % (c.DesignW + 5));
    c.YPos = rng() % 3 == 0 ? 0 : int32_t(rng() % (c.DesignH + 5));
    c.Origin =
        rng() % 4 == 0 ? TPoint{int32_t(rng() % 41) - 20, int32_t(rng() % 41) - 20} : TPoint{0, 0};
    c.Fill = int(rng() % 3);
    c.Seed = unsigned(rng());
    if (rng() % 3 == 0) c.CentreX = int32_t(rng() % (c.DesignW + 30)) - 15;
    if (rng() % 3 == 0) c.CentreY = int32_t(rng() % (c.DesignH + 30)) - 15;
    c.Palette = rng() % 4 == 0;
    c.OtherTexture = rng() % 5 == 0;
    return c;
}

void Prepare(ViewFixture& f, const TRandomCase& c) {
    SetSize(f.design, c.DesignW, c.DesignH);
    FillDesign(f.design, c.Fill, c.Seed);
    if (HasExtras(c.Seed)) AddExtraStitches(f.design, c.Seed + 1);
    for (int e = 0; e < kPaletteEntries; ++e)
        f.palette.Symbols[e] = int16_t(e % 45 + (e % 3 == 0 ? 256 : 0));
    if (c.Palette) {
        f.SetEntry(0, {20, 40, 200});
        for (int e : {1, 2, 5, 17})
            f.SetEntry(e, {255, 255, 255});
        f.SetEntry(9, {20, 40, 200});
    }
    f.view.SetAspect(c.AspectX, c.AspectY);
    f.view.CrossesMode = c.Crosses;
    f.view.SymbolView = c.Symbols;
    f.view.GridVisible = c.Grid;
    f.view.CentreMarksVisible = c.Marks;
    f.view.MouseBusy = c.MouseBusy;
    f.view.XPos = c.XPos;
    f.view.YPos = c.YPos;
    f.view.ResetCentre(c.DesignW, c.DesignH);
    if (c.CentreX != kKeepCentre) f.view.CentreX = int16_t(c.CentreX);
    if (c.CentreY != kKeepCentre) f.view.CentreY = int16_t(c.CentreY);
    f.Zoom(c.Level);
    f.dc.SetOrigin(c.Origin);
}

std::string Describe(const TRandomCase& c, const TRect& r) {
    return "design " + std::to_string(c.DesignW) + "x" + std::to_string(c.DesignH) + " level " +
           std::to_string(c.Level) + " aspect " + std::to_string(c.AspectX) + ":" +
           std::to_string(c.AspectY) + (c.Crosses ? " crosses" : " blocks") +
           (c.Symbols ? " symbols" : "") + (c.Grid ? " grid" : "") + (c.Marks ? " marks" : "") +
           " pos " + std::to_string(c.XPos) + "," + std::to_string(c.YPos) + " origin " +
           std::to_string(c.Origin.X) + "," + std::to_string(c.Origin.Y) + " fill " +
           std::to_string(c.Fill) + " centre " + std::to_string(c.CentreX) + "," +
           std::to_string(c.CentreY) + (c.Palette ? " palette" : "") +
           (c.OtherTexture ? " texture" : "") + (HasExtras(c.Seed) ? " extras" : "") + " paint " +
           std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
}

// Where two screens first differ, for the failure message.
std::string FirstDifference(const TBitmap& a, const TBitmap& b) {
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return "first difference at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(a.Pixel(x, y)) + " against reference " +
                       std::to_string(b.Pixel(x, y));
    return "no difference";
}

TEST(PaintDifferential, RandomViewsEqualTheCellByCellReference) {
    std::mt19937 rng(20240611);
    constexpr int32_t kW = 360, kH = 260;
    for (int round = 0; round < 400; ++round) {
        const TRandomCase c = RandomCase(rng);
        const TBitmap* texture = c.OtherTexture ? OtherTexture() : nullptr;
        ViewFixture fast(kW, kH, texture), ref(kW, kH, texture);
        Prepare(fast, c);
        Prepare(ref, c);
        // Several paints on the same screens: whole, partial, off-screen,
        // each over a different background so that anything drawn outside
        // what the reference draws shows.
        for (int paint = 0; paint < 4; ++paint) {
            TRect r;
            switch (rng() % 4) {
            case 0:
                r = {0, 0, kW, kH};
                break;
            case 1: {
                const int32_t l = int32_t(rng() % (kW + 40)) - 20;
                const int32_t t = int32_t(rng() % (kH + 40)) - 20;
                r = {l, t, l + 1 + int32_t(rng() % 200), t + 1 + int32_t(rng() % 150)};
                break;
            }
            case 2: {
                const int32_t l = int32_t(rng() % kW), t = int32_t(rng() % kH);
                r = {l, t, l + 1 + int32_t(rng() % 6), t + 1 + int32_t(rng() % 6)};
                break;
            }
            default:
                r = {-10, -10, kW + 10, kH + 10};
                break;
            }
            const uint8_t background = uint8_t(rng() % 256);
            fast.screen.Fill(background);
            ref.screen.Fill(background);
            fast.painter.Paint(fast.dc, r);
            PaintReference(ref.painter, ref.dc, r);
            ASSERT_TRUE(fast.screen == ref.screen)
                << "round " << round << ": " << Describe(c, r) << "; "
                << FirstDifference(fast.screen, ref.screen);
        }
    }
}

// Screens as wide as the paint's bands and much larger than the cells'
// store: every zoom on a large stitched design, full and partial paints.
TEST(PaintDifferential, LargeViewsAtEveryZoomEqualTheReference) {
    for (int level = 0; level < kZoomLevels; ++level) {
        // Square crosses, wide blocks, tall crosses, and square crosses of
        // the other texture on the other palette.
        for (int aspect = 0; aspect < 4; ++aspect) {
            TRandomCase c{};
            c.DesignW = 700;
            c.DesignH = 500;
            c.Level = level;
            c.AspectX = aspect == 1 ? 2 : 1;
            c.AspectY = aspect == 2 ? 3 : 1;
            c.Crosses = aspect != 1;
            c.Grid = true;
            c.XPos = 13;
            c.YPos = 7;
            c.Fill = 2;
            c.Seed = 5u + unsigned(level);
            c.Palette = c.OtherTexture = aspect == 3;
            const TBitmap* texture = c.OtherTexture ? OtherTexture() : nullptr;
            ViewFixture fast(1500, 1000, texture), ref(1500, 1000, texture);
            Prepare(fast, c);
            Prepare(ref, c);
            for (const TRect& r : {TRect{0, 0, 1500, 1000}, TRect{333, 17, 1211, 905}}) {
                fast.screen.Fill(7);
                ref.screen.Fill(7);
                fast.painter.Paint(fast.dc, r);
                PaintReference(ref.painter, ref.dc, r);
                ASSERT_TRUE(fast.screen == ref.screen)
                    << Describe(c, r) << "; " << FirstDifference(fast.screen, ref.screen);
            }
        }
    }
}

} // namespace
} // namespace lw
