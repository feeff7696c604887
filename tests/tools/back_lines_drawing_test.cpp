// The drawing of back lines: pen width by zoom, colour, end points, order,
// the bounds a deletion repaints, and the whole-view render.
#include <gtest/gtest.h>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/raster/device_context.h"
#include "render/back_lines.h"
#include "render/view_render.h"
#include "render/view_state.h"

namespace lw {
namespace {

TViewState AtZoom(int level) {
    TViewState v;
    v.SetZoom(level);
    return v;
}

TEST(BackLinesDrawing, PenIsAQuarterOfTheCellWidth) {
    const int32_t widths[] = {1, 1, 1, 2, 3, 6}; // cells of 2, 4, 6, 8, 12, 24
    for (int level = 0; level < kZoomLevels; ++level)
        EXPECT_EQ(BackLinePenWidth(AtZoom(level)), widths[level]) << level;
}

TEST(BackLinesDrawing, ALineRunsBetweenTheWindowPositionsOfItsGridPoints) {
    TBitmap screen(200, 120, 0);
    TDeviceColourTable colours;
    TDeviceContext dc(screen, colours);
    TViewState view = AtZoom(2); // cells of 6, GridMargin 24
    dc.SetPen(TPen::Solid(PaletteIndex(9), 1));
    DrawBackLine(dc, view, TBackLine(1, 2, 6, 2, 4)); // x 30 .. 60 at y 12
    for (int32_t x = 25; x < 66; ++x)
        EXPECT_EQ(screen.Pixel(x, 12), x >= 30 && x < 60 ? DesignPixel(4) : 0) << x;
    EXPECT_EQ(screen.Pixel(40, 11), 0);
    EXPECT_EQ(screen.Pixel(40, 13), 0);
    EXPECT_EQ(dc.Pen(), TPen::Solid(PaletteIndex(9), 1)); // the state is restored

    // Scrolled by (1, 1) the same line lies a cell up and left; a sloping
    // line takes the device's line pixels.
    view.XPos = 1;
    view.YPos = 1;
    screen.Fill(0);
    DrawBackLine(dc, view, TBackLine(1, 1, 3, 2, 5)); // (24, 0) to (36, 6)
    EXPECT_EQ(screen.Pixel(24, 0), DesignPixel(5));
    EXPECT_EQ(screen.Pixel(30, 3), DesignPixel(5));
    EXPECT_EQ(screen.Pixel(35, 6), DesignPixel(5));
    EXPECT_EQ(screen.Pixel(36, 6), 0); // the end point is excluded
}

TEST(BackLinesDrawing, LinesAreDrawnInCollectionOrderAndStayInsideTheirBounds) {
    TDesign design;
    ASSERT_TRUE(design.IsValid());
    design.BackLines->Insert(new TBackLine(2, 4, 8, 4, 3));
    design.BackLines->Insert(new TBackLine(5, 1, 5, 7, 7)); // crosses the first
    for (int level : {0, 3, 5}) {
        SCOPED_TRACE(level);
        const TViewState view = AtZoom(level);
        TBitmap screen(400, 300, 0);
        TDeviceColourTable colours;
        TDeviceContext dc(screen, colours);
        DrawBackLines(dc, view, design);
        // The later line lies on top where they cross.
        EXPECT_EQ(screen.Pixel(view.WindowX(5), view.WindowY(4)), DesignPixel(7));
        EXPECT_EQ(screen.Pixel(view.WindowX(3), view.WindowY(4)), DesignPixel(3));
        for (int32_t i = 0; i < 2; ++i) {
            const TBackLine& line = design.BackLineAt(i);
            const TRect bounds = BackLineBounds(view, line);
            for (int32_t y = 0; y < 300; ++y)
                for (int32_t x = 0; x < 400; ++x) {
                    if (screen.Pixel(x, y) == DesignPixel(line.Colour)) {
                        ASSERT_TRUE(bounds.Contains(x, y)) << x << "," << y;
                    }
                }
        }
    }
}

TEST(BackLinesDrawing, TheRenderedViewShowsBackLinesOverCells) {
    TDesign design;
    TDesignPalette palette;
    ASSERT_TRUE(design.IsValid());
    for (int32_t x = 0; x < 10; ++x)
        design.Stitch(x, 3) = {2, 2, 1, 0};
    design.BackLines->Insert(new TBackLine(0, 3, 10, 3, 8)); // along the stitched row
    TRenderSettings settings;
    settings.Width = 120;
    settings.Height = 60;
    TDeviceColourTable colours;
    TBitmap screen;
    ASSERT_TRUE(RenderView(design, palette, settings, colours, screen));
    for (int32_t x = 24; x < 84; ++x)
        EXPECT_EQ(screen.Pixel(x, 18), DesignPixel(8)) << x;

    // Hooks given by the caller replace the program's drawing.
    bool called = false;
    TPaintHooks hooks;
    hooks.DrawBackLines = [&](TDeviceContext&) { called = true; };
    ASSERT_TRUE(RenderView(design, palette, settings, colours, screen, hooks));
    EXPECT_TRUE(called);
    EXPECT_NE(screen.Pixel(40, 18), DesignPixel(8));
}

} // namespace
} // namespace lw
