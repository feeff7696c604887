#include "render/object_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "render/object_font.h"
#include "render/object_pixels.h"
#include "render/view_fixture.h"
#include "support/fake_text_source.h"

namespace lw {
namespace {

TDesignObject& AddText(TDesign& d, int32_t x, int32_t y, uint8_t colour, const char* text,
                       int16_t height) {
    auto o = std::make_unique<TDesignObject>();
    o->Kind = kObjectText;
    o->Font = DefaultTextFont();
    o->Font.lfHeight = height;
    std::snprintf(o->Text, sizeof o->Text, "%s", text);
    test::TFakeTextSource measure;
    const TSize e = measure.TextExtent(FontSpecOf(o->Font), text);
    o->X = x, o->Y = y, o->W = e.Width, o->H = e.Height;
    o->Colour = colour;
    TDesignObject& ref = *o;
    d.DesignObjects->Insert(o.release());
    return ref;
}

// A picture of w x h pixels: entry 1 + (x + 2y) % 9, with white every
// third pixel.
TDesignObject& AddPicture(TDesign& d, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto o = std::make_unique<TDesignObject>();
    o->Kind = kObjectBitmap;
    o->X = x, o->Y = y, o->W = w, o->H = h;
    o->Image = std::make_unique<TBitmap>(w, h);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            o->Image->SetPixel(i, j,
                               (i + j) % 3 == 0 ? kPixelWhite : DesignPixel(1 + (i + 2 * j) % 9));
    TDesignObject& ref = *o;
    d.DesignObjects->Insert(o.release());
    return ref;
}

// The objects as stitches, for comparison: what printing lays.
void LayAsStitches(TDesign& d, const TDeviceColourTable& colours, TTextSource& text) {
    TNearestEntries nearest(colours);
    for (int32_t k = 0; k < d.DesignObjects->Count(); ++k) {
        const TDesignObject& o = d.ObjectAt(k);
        const TBitmap e = ObjectCellEntries(o, nearest, text);
        for (int32_t j = 0; j < e.Height(); ++j)
            for (int32_t i = 0; i < e.Width(); ++i)
                if (e.Pixel(i, j) != kLeaveCell && d.InDesign(o.X + i, o.Y + j))
                    d.Stitch(o.X + i, o.Y + j) = {e.Pixel(i, j), e.Pixel(i, j), 0, 0};
    }
    d.DesignObjects->FreeAll();
}

void Scenery(test::ViewFixture& f) {
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x)
            if ((x * 7 + y * 3) % 5 == 0) f.Stitch(x, y, uint8_t(1 + (x + y) % 30), 0, x % 2);
    f.Stitch(3, 3, 12, 12);
    AddText(f.design, 2, 1, 5, "Ab", 8);
    AddText(f.design, 12, 10, 0, "Cut", 8); // the fabric colour: lettering cut out
    AddPicture(f.design, 10, 6, 12, 9);
    AddPicture(f.design, -4, 20, 9, 6);                          // over the left edge
    AddText(f.design, f.design.DesignWidth - 3, 30, 7, "Xy", 6); // over the right edge
    AddPicture(f.design, 8, f.design.DesignHeight - 2, 5, 5);    // over the bottom edge
}

struct TZoomMode {
    int Zoom;
    bool Crosses;
};

void PrintTo(const TZoomMode& m, std::ostream* os) {
    *os << "zoom " << m.Zoom << (m.Crosses ? " crosses" : " blocks");
}

class ObjectsLookLikeStitches : public ::testing::TestWithParam<TZoomMode> {};

// Drawn objects look exactly like the stitches they stand for, inside the
// design only; the grid lines stay.
TEST_P(ObjectsLookLikeStitches, AtEveryZoomAndMode) {
    test::TFakeTextSource text;
    test::ViewFixture drawn(640, 480), laid(640, 480);
    for (test::ViewFixture* f : {&drawn, &laid}) {
        f->view.CrossesMode = GetParam().Crosses;
        f->Zoom(GetParam().Zoom);
        Scenery(*f);
    }
    // Scrolled so that the right and bottom edges are in view at 300 %; the
    // whole 150 x 100 design is in view below, its top-left corner above.
    for (test::ViewFixture* f : {&drawn, &laid}) {
        if (GetParam().Zoom != 2) continue;
        f->view.XPos = f->design.DesignWidth - 640 / f->view.CellWidth + 4;
        f->view.YPos = f->design.DesignHeight - 480 / f->view.CellHeight + 4;
    }
    TObjectDrawing drawing(text);
    InstallObjectDrawing(drawn.painter, drawing, drawn.design);
    LayAsStitches(laid.design, laid.colours, text);
    drawn.PaintAll();
    laid.PaintAll();
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            ASSERT_EQ(drawn.Pixel(x, y), laid.Pixel(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(ZoomsAndModes, ObjectsLookLikeStitches,
                         ::testing::Values(TZoomMode{0, true}, TZoomMode{1, true},
                                           TZoomMode{2, true}, TZoomMode{3, false},
                                           TZoomMode{4, true}, TZoomMode{5, false},
                                           TZoomMode{2, false}),
                         [](const auto& info) {
                             return "Zoom" + std::to_string(info.param.Zoom) +
                                    (info.param.Crosses ? "Crosses" : "Blocks");
                         });

struct ObjectDrawingTest : ::testing::Test {
    // Blocks mode: every face pixel shows the colour.
    ObjectDrawingTest() : f(200, 150), drawing(text) {
        f.view.CrossesMode = false;
        f.cells.RebuildCellCache(&f.design);
    }
    void Draw(TDesignObject& o, TCellRange clip = {0, 0, 1000, 1000}) {
        drawing.DrawObject(f.dc, clip, o, f.design, f.view, f.cells);
    }
    test::ViewFixture f;
    test::TFakeTextSource text;
    TObjectDrawing drawing;
};

TEST_F(ObjectDrawingTest, ANotFreshObjectAndTheCellsOutsideTheClipAreNotDrawn) {
    TDesignObject& o = AddPicture(f.design, 0, 0, 6, 6);
    o.Image->Fill(DesignPixel(4));
    f.PaintAll();
    const TBitmap before = f.screen;
    o.Fresh = 0;
    Draw(o);
    EXPECT_EQ(f.screen, before);
    o.Fresh = 1;
    Draw(o, {2, 1, 3, 1}); // two cells
    int changed = 0;
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x)
            changed += f.screen.Pixel(x, y) != before.Pixel(x, y);
    EXPECT_EQ(changed, 2 * 5 * 5);
    EXPECT_EQ(f.Picture(f.view.WindowX(2) + 1, f.view.WindowY(1) + 1, 1, 1)[0], "4");
    EXPECT_EQ(f.Picture(f.view.WindowX(1) + 1, f.view.WindowY(1) + 1, 1, 1)[0], ".");
}

TEST_F(ObjectDrawingTest, APictureBuildsItsScreenImageOncePerSizeAndZoom) {
    TDesignObject& o = AddPicture(f.design, 1, 1, 4, 3);
    Draw(o);
    ASSERT_NE(o.ScaledImage, nullptr);
    EXPECT_EQ(o.ScaledImage->Width(), 4 * 6);
    EXPECT_EQ(o.ImageCellWidth, 6);
    const TBitmap* built = o.ScaledImage.get();
    Draw(o);
    EXPECT_EQ(o.ScaledImage.get(), built);
    o.W = 5; // resized: made again at the new size
    Draw(o);
    EXPECT_EQ(o.ScaledImage->Width(), 5 * 6);
    f.Zoom(3); // the cache rebuild drops it; the next drawing makes it at 8 pixels
    EXPECT_EQ(o.ScaledImage, nullptr);
    Draw(o);
    EXPECT_EQ(o.ScaledImage->Width(), 5 * 8);
    EXPECT_EQ(o.ImageCellWidth, 8);
}

TEST_F(ObjectDrawingTest, APicturesColourBecomesTheNearestEntryOfItsLastPixel) {
    TDesignObject& o = AddPicture(f.design, 1, 1, 4, 3); // pixel (3, 2) is entry 8
    ASSERT_EQ(o.Colour, 0);
    Draw(o);
    EXPECT_EQ(o.Colour, 8);
    o.Image->SetPixel(3, 2, kPixelWhite);
    o.ScaledImage.reset();
    Draw(o);
    EXPECT_EQ(o.Colour, 0) << "white is nearest to the fabric";
}

TEST_F(ObjectDrawingTest, ATextIsRasterisedOnceAndRecolouredByAnotherImage) {
    TDesignObject& o = AddText(f.design, 1, 1, 3, "AB", 6);
    Draw(o);
    Draw(o);
    EXPECT_EQ(text.Rasterised, 1);
    EXPECT_EQ(f.Picture(f.view.WindowX(1) + 1, f.view.WindowY(2) + 1, 1, 1)[0], "3");
    o.Colour = 8;
    Draw(o);
    EXPECT_EQ(f.Picture(f.view.WindowX(1) + 1, f.view.WindowY(2) + 1, 1, 1)[0], "8");
    EXPECT_EQ(drawing.KeptTextImages(), 2u);
    f.Zoom(3); // the images of 300 % are dropped with the next one made
    Draw(o);
    EXPECT_EQ(drawing.KeptTextImages(), 1u);
}

TEST_F(ObjectDrawingTest, HugeScreenImagesAreNotBuiltButTheObjectIsStillDrawn) {
    f.Zoom(5); // 24-pixel cells: 400 x 300 cells would be 69 million pixels
    TDesignObject& o = AddPicture(f.design, 0, 0, 400, 300);
    o.Image->Fill(DesignPixel(6));
    Draw(o);
    EXPECT_EQ(o.ScaledImage, nullptr);
    EXPECT_EQ(f.Picture(f.view.WindowX(0) + 5, f.view.WindowY(2) + 5, 1, 1)[0], "6");
}

TEST_F(ObjectDrawingTest, ObjectMeetsCountsTheColumnRightAndTheRowBelow) {
    TDesignObject o;
    o.X = 5, o.Y = 5, o.W = 3, o.H = 2;
    EXPECT_TRUE(ObjectMeets(o, {8, 7, 9, 9}));
    EXPECT_FALSE(ObjectMeets(o, {9, 5, 9, 6}));
    EXPECT_FALSE(ObjectMeets(o, {5, 8, 6, 9}));
    EXPECT_TRUE(ObjectMeets(o, {0, 0, 5, 5}));
    EXPECT_FALSE(ObjectMeets(o, {0, 0, 4, 9}));
}

} // namespace
} // namespace lw
