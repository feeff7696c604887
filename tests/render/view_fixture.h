#pragma once
// A design window's worth of rendering state on an off-screen "screen", for
// pixel tests of the renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/raster/device_context.h"
#include "render/cell_images.h"
#include "render/centre_marks.h"
#include "render/grid_painter.h"
#include "render/view_state.h"

namespace lw::test {

// The cross texture by its definition: black (0) where |x - y| <= 3 or
// |x + y - 22| <= 3, else white (1).
inline TBitmap DefinedStitchTexture() {
    TBitmap t(23, 23, 1);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x)
            if (std::abs(x - y) <= 3 || std::abs(x + y - 22) <= 3) t.SetPixel(x, y, 0);
    return t;
}

// Symbol n for tests: 40 x 40, black in its left n columns (n <= 40).
inline const TBitmap* TestSymbol(int n) {
    static std::vector<TBitmap> symbols = [] {
        std::vector<TBitmap> v;
        for (int i = 0; i <= 40; ++i) {
            TBitmap b(40, 40, 1);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < i; ++x)
                    b.SetPixel(x, y, 0);
            v.push_back(std::move(b));
        }
        return v;
    }();
    if (n < 1 || n > 40) return nullptr;
    return &symbols[n];
}

struct ViewFixture {
    // The cross texture is the program's; symbols are the test symbols unless
    // an empty source (the program's) is given.
    explicit ViewFixture(int32_t width = 1024, int32_t height = 768,
                         const TBitmap* texture = nullptr, TSymbolSource symbols = TestSymbol)
        : cells(view, colours, texture, std::move(symbols)), painter(design, palette, view, cells),
          screen(width, height, 0), dc(screen, colours) {
        Realise();
        cells.RebuildCellCache(&design);
    }

    void Realise() { colours.SetDesignEntriesFrom(palette.Colours); }
    void SetEntry(int entry, TDeviceRgb rgb) {
        palette.SetColour(entry, {rgb.Red, rgb.Green, rgb.Blue});
        colours.SetDesignEntry(entry, rgb);
    }
    void Zoom(int level) {
        view.SetZoom(level);
        cells.RebuildCellCache(&design);
    }
    void Stitch(int32_t x, int32_t y, uint8_t upper, uint8_t lower, uint8_t diagonal = 1) {
        design.Stitch(x, y) = {upper, lower, diagonal, 0};
    }
    // The design window's full repaint: erase, then paint everything.
    void PaintAll() {
        TGridPainter::EraseBackground(dc);
        painter.Paint(dc, {0, 0, screen.Width(), screen.Height()});
    }
    // The window's repaint of one rectangle: erase it, then paint it.
    void Repaint(const TRect& r) {
        const TDcState saved = dc.State();
        dc.SetClipRect(r.Intersect(saved.Clip));
        TGridPainter::EraseBackground(dc);
        dc.SetState(saved);
        painter.Paint(dc, r);
    }
    // What the window does after the design changed or a mark switch: move
    // the centre marks, repaint their old lines, draw them.
    void RefreshCentreMarks() {
        const TCentreLines old = CentreMarkLines(design, view);
        UpdateCentreMarks(design, view);
        ShowCentreMarks(dc, design, view, old, [this](const TRect& r) { Repaint(r); });
    }
    uint8_t Pixel(int32_t x, int32_t y) const { return screen.Pixel(x, y); }
    TDeviceRgb Rgb(int32_t x, int32_t y) const { return colours.Rgb(screen.Pixel(x, y)); }

    // Characters for a screen area: '#' black, '.' fabric (entry 0), '|' grid
    // entry 219, 'W' fixed white, digits for entries 1..9, '?' anything else.
    std::vector<std::string> Picture(int32_t x0, int32_t y0, int32_t w, int32_t h) const {
        std::vector<std::string> rows;
        for (int32_t y = y0; y < y0 + h; ++y) {
            std::string row;
            for (int32_t x = x0; x < x0 + w; ++x) {
                const uint8_t p = screen.Pixel(x, y);
                if (p == kPixelBlack)
                    row += '#';
                else if (p == DesignPixel(0))
                    row += '.';
                else if (p == DesignPixel(219))
                    row += '|';
                else if (p == kPixelWhite)
                    row += 'W';
                else if (p >= DesignPixel(1) && p <= DesignPixel(9))
                    row += char('0' + DesignEntryOfPixel(p));
                else
                    row += '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    TDesign design;
    TDesignPalette palette;
    TDeviceColourTable colours;
    TViewState view;
    TCellImages cells;
    TGridPainter painter;
    TBitmap screen;
    TDeviceContext dc;
};

} // namespace lw::test
