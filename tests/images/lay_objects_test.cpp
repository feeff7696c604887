#include "images/lay_objects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "model/design_ops.h"
#include "platform/core/text_rasteriser.h"
#include "platform/raster/colour_table.h"
#include "render/object_font.h"
#include "render/object_pixels.h"
#include "support/fake_text_source.h"

namespace lw {
namespace {

TDesignObject& AddText(TDesign& d, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour,
                       const char* text, int16_t height = 4) {
    auto o = std::make_unique<TDesignObject>();
    o->Kind = kObjectText;
    o->Font = DefaultTextFont();
    o->Font.lfHeight = height;
    o->X = x, o->Y = y, o->W = w, o->H = h;
    o->Colour = colour;
    std::snprintf(o->Text, sizeof o->Text, "%s", text);
    TDesignObject& ref = *o;
    d.DesignObjects->Insert(o.release());
    return ref;
}

TDesignObject& AddPicture(TDesign& d, int32_t x, int32_t y, TBitmap image) {
    auto o = std::make_unique<TDesignObject>();
    o->Kind = kObjectBitmap;
    o->X = x, o->Y = y, o->W = image.Width(), o->H = image.Height();
    o->Image = std::make_unique<TBitmap>(std::move(image));
    TDesignObject& ref = *o;
    d.DesignObjects->Insert(o.release());
    return ref;
}

struct LayFixture : ::testing::Test {
    LayFixture() { ClearDesign(design); }
    TDesign design;
    TDesignPalette palette;
    test::TFakeTextSource text;
};

TEST_F(LayFixture, TextInkBecomesFullCellsOfItsColourOnlyInsideTheDesign) {
    // Font height 4: characters 2 x 4, ink in column 0 and rows 1..2.
    // Placed so that its last character hangs over the right edge.
    const int32_t x = design.DesignWidth - 3;
    AddText(design, x, 10, 4, 4, 7, "AB");
    design.Stitch(x, 11) = {3, 5, 1, 0};     // under ink: colours replaced, diagonal kept
    design.Stitch(x + 1, 11) = {3, 5, 1, 0}; // under paper: left alone
    LayObjectsIntoGrid(design, palette, text);
    EXPECT_EQ(design.Stitch(x, 11).UpperColour, 7);
    EXPECT_EQ(design.Stitch(x, 11).LowerColour, 7);
    EXPECT_EQ(design.Stitch(x, 11).Diagonal, 1);
    EXPECT_EQ(design.Stitch(x + 1, 11).UpperColour, 3);
    EXPECT_EQ(design.Stitch(x + 2, 12).UpperColour, 7);
    EXPECT_TRUE(design.Stitch(x, 10).IsEmpty()); // paper row 0
    EXPECT_TRUE(design.Stitch(x, 13).IsEmpty()); // paper row 3
    // The cell beyond the design (the padding column) stays empty.
    EXPECT_TRUE(design.Stitch(design.DesignWidth, 11).IsEmpty());
    EXPECT_FALSE(design.Modified);
    EXPECT_EQ(design.DesignObjects->Count(), 1);
}

TEST_F(LayFixture, TextInTheFabricColourCutsItsLetteringOutOfTheStitches) {
    // "A" at font height 4: ink in column 0, rows 1..2; column 1 is paper.
    AddText(design, 20, 10, 2, 4, 0, "A");
    for (int32_t y = 10; y < 14; ++y)
        for (int32_t x = 20; x < 22; ++x)
            design.Stitch(x, y) = {6, 6, 1, 0};
    LayObjectsIntoGrid(design, palette, text);
    EXPECT_EQ(design.Stitch(20, 11).UpperColour, 0);
    EXPECT_EQ(design.Stitch(20, 12).LowerColour, 0);
    EXPECT_EQ(design.Stitch(20, 10).UpperColour, 6) << "paper leaves the stitch";
    EXPECT_EQ(design.Stitch(21, 11).UpperColour, 6);
}

TEST_F(LayFixture, PicturePixelsTakeTheirNearestEntryAndWhiteLeavesCells) {
    TBitmap image(3, 2, kPixelWhite);
    image.SetPixel(0, 0, DesignPixel(9));
    image.SetPixel(2, 1, DesignPixel(40));
    image.SetPixel(1, 1, DesignPixel(0)); // the fabric entry: transparent too
    design.Stitch(1, 1) = {2, 2, 0, 0};
    design.Stitch(2, 1) = {2, 2, 0, 0};
    AddPicture(design, -1, 0, std::move(image)); // column 0 of the picture is outside
    LayObjectsIntoGrid(design, palette, text);
    EXPECT_TRUE(design.Stitch(0, 0).IsEmpty()); // picture (1, 0) is white
    EXPECT_EQ(design.Stitch(1, 1).UpperColour, 40);
    EXPECT_EQ(design.Stitch(0, 1).UpperColour, 0);
    EXPECT_EQ(design.Stitch(2, 1).UpperColour, 2);
    EXPECT_FALSE(design.Modified);
}

TEST_F(LayFixture, PictureIsStretchedToItsBoxAndMatchedAgainstThePalette) {
    // Entry 12 has the colour of entry 5: its pixels lay as entry 5.
    palette.SetColour(12, palette.ColourOf(5));
    TBitmap image(2, 1, 0);
    image.SetPixel(0, 0, DesignPixel(12));
    image.SetPixel(1, 0, DesignPixel(30));
    TDesignObject& o = AddPicture(design, 0, 0, std::move(image));
    o.W = 4;
    o.H = 2;
    LayObjectsIntoGrid(design, palette, text);
    for (int32_t y = 0; y < 2; ++y) {
        EXPECT_EQ(design.Stitch(0, y).UpperColour, 5);
        EXPECT_EQ(design.Stitch(1, y).UpperColour, 5);
        EXPECT_EQ(design.Stitch(2, y).UpperColour, 30);
        EXPECT_EQ(design.Stitch(3, y).LowerColour, 30);
    }
    EXPECT_TRUE(design.Stitch(4, 0).IsEmpty());
    EXPECT_TRUE(design.Stitch(0, 2).IsEmpty());
}

TEST_F(LayFixture, APicturesColourBecomesTheEntryOfItsLastPixel) {
    TBitmap image(2, 2, DesignPixel(7));
    image.SetPixel(1, 1, DesignPixel(33));
    TDesignObject& o = AddPicture(design, 0, 0, std::move(image));
    o.Colour = 99;
    LayObjectsIntoGrid(design, palette, text);
    EXPECT_EQ(o.Colour, 33);
    o.Image->SetPixel(1, 1, kPixelWhite);
    LayObjectsIntoGrid(design, palette, text);
    EXPECT_EQ(o.Colour, 0) << "white is nearest to the fabric";
}

TEST_F(LayFixture, ObjectsWhollyOutsideOrWithoutPixelsLayNothing) {
    AddText(design, -10, 5, 4, 4, 7, "AB");
    AddText(design, 5, 5, 1000000, 1000000, 7, "AB"); // a damaged file's box
    AddPicture(design, design.DesignWidth, 0, TBitmap(2, 2, DesignPixel(3)));
    TDesignObject& empty = AddPicture(design, 0, 0, TBitmap(2, 2, DesignPixel(3)));
    empty.Image.reset();
    LayObjectsIntoGrid(design, palette, text);
    for (int32_t y = 0; y <= design.DesignHeight; ++y)
        for (int32_t x = 0; x <= design.DesignWidth; ++x)
            ASSERT_TRUE(design.Stitch(x, y).IsEmpty()) << x << "," << y;
}

TEST_F(LayFixture, LaterObjectsLayOverEarlierOnes) {
    AddPicture(design, 0, 0, TBitmap(2, 2, DesignPixel(3)));
    AddPicture(design, 1, 1, TBitmap(2, 2, DesignPixel(4)));
    LayObjectsIntoGrid(design, palette, text);
    EXPECT_EQ(design.Stitch(0, 0).UpperColour, 3);
    EXPECT_EQ(design.Stitch(1, 1).UpperColour, 4);
    EXPECT_EQ(design.Stitch(2, 2).UpperColour, 4);
}

TEST(LayObjectsPlatform, DefaultFontTextLaysExactlyItsInkPixels) {
    TDesign design;
    ClearDesign(design);
    TDesignPalette palette;
    TTextSource& text = PlatformTextSource();
    auto o = std::make_unique<TDesignObject>();
    o->Kind = kObjectText;
    o->Font = DefaultTextFont();
    std::strcpy(o->Text, "Hi");
    const TSize extent = text.TextExtent(FontSpecOf(o->Font), "Hi");
    ASSERT_GT(extent.Width, 0);
    EXPECT_EQ(extent.Height, 30); // a positive lfHeight is the cell height
    o->X = 2, o->Y = 3, o->W = extent.Width, o->H = extent.Height, o->Colour = 9;
    const TBitmap ink = TextObjectPixels(*o, text);
    design.DesignObjects->Insert(o.release());
    LayObjectsIntoGrid(design, palette, text);
    int inked = 0, laid = 0;
    for (int32_t y = 0; y < ink.Height(); ++y)
        for (int32_t x = 0; x < ink.Width(); ++x) {
            inked += ink.Pixel(x, y);
            const bool set = design.Stitch(2 + x, 3 + y).UpperColour == 9;
            laid += set;
            ASSERT_EQ(set, ink.Pixel(x, y) == 1) << x << "," << y;
        }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(laid, inked);
}

} // namespace
} // namespace lw
