// Lifting a block into a picture object and turning a picture object into
// stitches, each one undo group, and the two as a round trip.
#include "images/object_to_stitches.h"

#include <gtest/gtest.h>

#include "../editing/undo_fixture.h"
#include "editing/block_to_object.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"

namespace lw {
namespace {

struct ObjectStitchesTest : ::testing::Test {
    ObjectStitchesTest() : undo(TUndoManager::Init()) {
        ClearDesign(design);
        colours.SetDesignEntriesFrom(palette.Colours);
    }
    TDesignObject& Picture(int32_t x, int32_t y, TBitmap image) {
        auto o = std::make_unique<TDesignObject>();
        o->Kind = kObjectBitmap;
        o->X = x, o->Y = y, o->W = image.Width(), o->H = image.Height();
        o->Image = std::make_unique<TBitmap>(std::move(image));
        return *design.DesignObjects->Append(std::move(o));
    }
    TDesign design;
    TDesignPalette palette;
    TDeviceColourTable colours;
    std::unique_ptr<TUndoManager> undo;
};

TEST_F(ObjectStitchesTest, ToObjectLiftsFullCrossesOnlyAsOneUndoGroup) {
    design.Stitch(2, 3) = {7, 7, 1, 0};   // full cross: lifted
    design.Stitch(3, 3) = {5, 0, 0, 0};   // half stitch: stays
    design.Stitch(2, 4) = {4, 9, 1, 0};   // two colours: stay
    design.Stitch(3, 4) = {11, 11, 0, 0}; // full cross: lifted, diagonal kept
    design.Back(2, 3) = bsFall;
    const TUndoSnapshot before(design);
    TDesignObject* o = LiftBlockToObject(design, undo.get(), {2, 3, 3, 4}, 6);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Kind, kObjectBitmap);
    EXPECT_EQ(o->X, 2);
    EXPECT_EQ(o->Y, 3);
    EXPECT_EQ(o->W, 2);
    EXPECT_EQ(o->H, 2);
    EXPECT_EQ(o->ImageCellWidth, 6);
    EXPECT_EQ(o->Fresh, 1);
    EXPECT_EQ(o->Image->Pixel(0, 0), DesignPixel(7));
    EXPECT_EQ(o->Image->Pixel(1, 0), DesignPixel(0));
    EXPECT_EQ(o->Image->Pixel(0, 1), DesignPixel(0));
    EXPECT_EQ(o->Image->Pixel(1, 1), DesignPixel(11));
    EXPECT_TRUE(design.Stitch(2, 3).IsEmpty());
    EXPECT_EQ(design.Stitch(2, 3).Diagonal, 1);
    EXPECT_EQ(design.Back(2, 3), bsFall);
    EXPECT_EQ(design.Stitch(3, 3).UpperColour, 5);
    EXPECT_EQ(design.Stitch(2, 4).LowerColour, 9);
    EXPECT_TRUE(design.Modified);
    EXPECT_EQ(design.DesignObjects->Count(), 1);
    const TUndoSnapshot lifted(design);
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(TUndoSnapshot(design), before);
    EXPECT_EQ(design.DesignObjects->Count(), 1); // objects are not in the history
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(TUndoSnapshot(design), lifted);
}

TEST_F(ObjectStitchesTest, ToObjectTakesOnlyTheBlocksCellsInsideTheDesign) {
    const int32_t w = design.DesignWidth;
    design.Stitch(w - 1, 0) = {3, 3, 0, 0};
    TDesignObject* o = LiftBlockToObject(design, undo.get(), {w - 2, -3, w + 4, 1}, 6);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->X, w - 2);
    EXPECT_EQ(o->Y, 0);
    EXPECT_EQ(o->W, 2);
    EXPECT_EQ(o->H, 2);
    EXPECT_EQ(o->Image->Pixel(1, 0), DesignPixel(3));
    EXPECT_EQ(LiftBlockToObject(design, undo.get(), {w, 0, w + 3, 2}, 6), nullptr);
    EXPECT_EQ(design.DesignObjects->Count(), 1);
}

TEST_F(ObjectStitchesTest, ConversionWritesNearestEntriesSkipsWhiteAndTheOutsideAsOneGroup) {
    design.Stitch(0, 1) = {2, 2, 1, 0};
    TBitmap image(3, 2, kPixelWhite);
    image.SetPixel(1, 0, DesignPixel(8));  // cell (0, 0)
    image.SetPixel(2, 1, DesignPixel(30)); // cell (1, 1)
    image.SetPixel(0, 1, DesignPixel(40)); // outside the design
    Picture(-1, 0, std::move(image));
    const TUndoSnapshot before(design);
    EXPECT_EQ(ConvertPictureToStitches(design, undo.get(), 0, colours), 2);
    EXPECT_EQ(design.Stitch(0, 0).UpperColour, 8);
    EXPECT_EQ(design.Stitch(0, 0).LowerColour, 8);
    EXPECT_EQ(design.Stitch(1, 1).UpperColour, 30);
    EXPECT_EQ(design.Stitch(0, 1).UpperColour, 2); // white pixel: left alone
    EXPECT_EQ(design.Stitch(0, 1).Diagonal, 1);
    EXPECT_EQ(design.DesignObjects->Count(), 0);
    EXPECT_TRUE(design.Modified);
    const TUndoSnapshot converted(design);
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(TUndoSnapshot(design), before);
    EXPECT_EQ(design.DesignObjects->Count(), 0); // the object does not come back
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(TUndoSnapshot(design), converted);
}

TEST_F(ObjectStitchesTest, AResizedPictureWritesOnePixelPerCellOfItsBox) {
    TBitmap image(20, 10, DesignPixel(6));
    for (int32_t x = 10; x < 20; ++x)
        for (int32_t y = 0; y < 10; ++y)
            image.SetPixel(x, y, DesignPixel(9));
    TDesignObject& o = Picture(5, 5, std::move(image));
    o.W = 10, o.H = 5;
    o.ScaledImage = std::make_unique<TBitmap>(1, 1);
    EXPECT_EQ(ConvertPictureToStitches(design, undo.get(), 0, colours), 50);
    EXPECT_EQ(design.Stitch(5, 5).UpperColour, 6);
    EXPECT_EQ(design.Stitch(9, 9).UpperColour, 6);
    EXPECT_EQ(design.Stitch(10, 5).UpperColour, 9);
    EXPECT_EQ(design.Stitch(14, 9).UpperColour, 9);
    EXPECT_TRUE(design.Stitch(15, 5).IsEmpty());
    EXPECT_TRUE(design.Stitch(5, 10).IsEmpty());
}

TEST_F(ObjectStitchesTest, AnAllWhitePictureChangesNoCellButGoes) {
    Picture(0, 0, TBitmap(4, 4, DesignPixel(0)));
    EXPECT_EQ(ConvertPictureToStitches(design, undo.get(), 0, colours), 0);
    EXPECT_EQ(design.DesignObjects->Count(), 0);
    EXPECT_EQ(ConvertPictureToStitches(design, undo.get(), 0, colours), -1);
}

TEST_F(ObjectStitchesTest, ToObjectAndBackGivesTheFullCrossesAgain) {
    for (int32_t x = 10; x < 16; ++x)
        for (int32_t y = 20; y < 24; ++y)
            design.Stitch(x, y) = {uint8_t(1 + (x * 5 + y) % 200), uint8_t(1 + (x * 5 + y) % 200),
                                   uint8_t(x % 2), 0};
    design.Stitch(12, 21) = {0, 33, 0, 0};
    const TUndoSnapshot before(design);
    ASSERT_NE(LiftBlockToObject(design, undo.get(), {10, 20, 15, 23}, 6), nullptr);
    EXPECT_EQ(ConvertPictureToStitches(design, undo.get(), 0, colours), 6 * 4 - 1);
    // Every cell as it was: the half stitch never left, the diagonals stayed.
    EXPECT_EQ(TUndoSnapshot(design), before);
    ASSERT_TRUE(undo->Undo(design)); // the conversion
    EXPECT_TRUE(design.Stitch(10, 20).IsEmpty());
    ASSERT_TRUE(undo->Undo(design)); // the lift
    EXPECT_EQ(TUndoSnapshot(design), before);
    ASSERT_TRUE(undo->Redo(design));
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(TUndoSnapshot(design), before);
}

} // namespace
} // namespace lw
