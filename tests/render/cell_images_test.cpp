#include <gtest/gtest.h>

#include "model/design.h"
#include "render/view_fixture.h"
#include "resources/bitmaps.h"

namespace lw {
namespace {

using test::ViewFixture;

TEST(CellImages, FullCellsUpToTheCacheTopComeFromTheCache) {
    ViewFixture f;
    const TCellImage five = f.cells.CellImage(5, 5, 1, true);
    ASSERT_TRUE(five);
    EXPECT_TRUE(five.Cached);
    EXPECT_EQ(five.Bitmap, f.cells.CachedImage(5));
    EXPECT_FALSE(f.cells.CellImage(5, 5, 1, false).Cached) << "use cache not set";
    EXPECT_FALSE(f.cells.CellImage(33, 33, 0, true).Cached) << "above CellCacheTop 32";
    EXPECT_FALSE(f.cells.CellImage(5, 4, 0, true).Cached) << "two colours";
    const TCellImage made = f.cells.CellImage(33, 33, 0, true);
    ASSERT_TRUE(made.Owned);
    EXPECT_EQ(made.Bitmap->Width(), 6);
    EXPECT_EQ(made.Bitmap->Height(), 6);
    // A made image equals the cached one of the same values.
    f.cells.CellCacheTop = 40;
    f.cells.RebuildCellCache(&f.design);
    EXPECT_EQ(*f.cells.CachedImage(33), *made.Bitmap);
}

// Images made while entry 5 was pure white hold entry 5 between the cross's
// strokes; each kept one (the cache, LastCellImage, the paint's store) is
// made again once 5 is coloured, so a repaint shows the cross on fabric.
TEST(CellImages, KeptImagesFollowAnEntryThatStopsBeingWhite) {
    ViewFixture f, fresh;
    f.SetEntry(5, {255, 255, 255});
    f.cells.RebuildCellCache(&f.design);
    f.cells.SetLastCell(5, 5, 1);
    for (ViewFixture* v : {&f, &fresh}) {
        v->Stitch(2, 2, 5, 5);
        v->Stitch(3, 2, 5, 0, 0);
    }
    f.PaintAll(); // the store takes the half stitch while 5 is white
    const TBitmap* whiteCache = f.cells.CachedImage(5);
    ASSERT_NE(whiteCache, nullptr);
    EXPECT_EQ(whiteCache->Pixel(2, 0), DesignPixel(5)) << "the gap takes the white entry";
    for (ViewFixture* v : {&f, &fresh})
        v->SetEntry(5, {200, 0, 0});
    EXPECT_EQ(f.cells.CachedImage(5)->Pixel(2, 0), DesignPixel(0));
    EXPECT_EQ(f.cells.CellImage(5, 5, 1, true).Bitmap->Pixel(2, 0), DesignPixel(0));
    EXPECT_EQ(f.cells.LastCellImage()->Pixel(2, 0), DesignPixel(0));
    f.PaintAll();
    fresh.PaintAll();
    EXPECT_TRUE(f.screen == fresh.screen);
}

TEST(CellImages, AnInvalidCacheIsNotUsed) {
    ViewFixture f;
    f.cells.CellCacheValid = false;
    EXPECT_FALSE(f.cells.CellImage(5, 5, 0, true).Cached);
}

TEST(CellImages, ImagesHoldOnlyDesignPixelsOfTheirEntriesAndTheFabric) {
    ViewFixture f;
    for (bool crosses : {true, false})
        for (int level = 0; level < kZoomLevels; ++level) {
            f.view.CrossesMode = crosses;
            f.Zoom(level);
            for (auto [u, l, d] :
                 {std::tuple{5, 5, 0}, {5, 0, 0}, {0, 5, 1}, {5, 9, 1}, {9, 5, 0}}) {
                const TCellImage image =
                    f.cells.CellImage(uint8_t(u), uint8_t(l), uint8_t(d), true);
                ASSERT_TRUE(image);
                ASSERT_EQ(image.Bitmap->Width(), f.view.CellWidth);
                for (size_t i = 0; i < size_t(image.Bitmap->Width()) * image.Bitmap->Height();
                     ++i) {
                    const uint8_t p = image.Bitmap->Data()[i];
                    ASSERT_TRUE(p == DesignPixel(u) || p == DesignPixel(l) ||
                                (crosses && p == DesignPixel(0)))
                        << "level " << level << " pixel " << int(p);
                }
            }
        }
}

TEST(CellImages, BlocksModeCellOfTwoColoursIsSplitWithoutTexture) {
    ViewFixture f;
    f.view.CrossesMode = false;
    f.Zoom(3); // 8 x 8
    const TCellImage image = f.cells.CellImage(5, 9, 0, true);
    // Falling diagonal: upper right of it, the diagonal and below lower.
    EXPECT_EQ(image.Bitmap->Pixel(7, 0), DesignPixel(5));
    EXPECT_EQ(image.Bitmap->Pixel(3, 3), DesignPixel(9));
    EXPECT_EQ(image.Bitmap->Pixel(0, 7), DesignPixel(9));
    EXPECT_EQ(image.Bitmap->Pixel(4, 3), DesignPixel(5));
}

TEST(CellImages, TheProgramsTextureIsTheDefinedCross) {
    EXPECT_EQ(StitchTexture(), test::DefinedStitchTexture());
}

TEST(CellImages, RebuildFollowsTheZoomAndTheMode) {
    ViewFixture f;
    f.Zoom(5);
    EXPECT_EQ(f.cells.CachedImage(0)->Width(), 24);
    f.view.SetAspect(3, 1);
    f.Zoom(3);
    EXPECT_EQ(f.cells.CachedImage(7)->Width(), 24);
    EXPECT_EQ(f.cells.CachedImage(7)->Height(), 8);
    EXPECT_EQ(f.cells.CachedImage(33), nullptr);
    f.cells.SetLastCell(3, 4, 1);
    ASSERT_NE(f.cells.LastCellImage(), nullptr);
    EXPECT_EQ(*f.cells.LastCellImage(), *f.cells.CellImage(3, 4, 1, false).Bitmap);
    f.view.CrossesMode = false;
    f.cells.RebuildCellCache(&f.design);
    EXPECT_EQ(*f.cells.LastCellImage(), *f.cells.CellImage(3, 4, 1, false).Bitmap)
        << "the last image is remade too";
}

TEST(CellImages, ThePaintsImagesFollowAGeometryChangeEvenWithoutARebuild) {
    ViewFixture f;
    EXPECT_EQ(f.cells.PaintImage(3, 0, 0)->Width(), 6);
    f.view.SetZoom(5);
    EXPECT_EQ(f.cells.PaintImage(3, 0, 0)->Width(), 24);
    f.cells.BeginPaint();
    const auto face = f.cells.PaintFace(3, 0, 0);
    EXPECT_EQ(face.Stride, 23);
}

TEST(CellImages, RebuildDropsTheScaledPicturesOfBitmapObjectsOnly) {
    ViewFixture f;
    auto* picture = new TDesignObject;
    picture->Kind = kObjectBitmap;
    picture->ScaledImage = std::make_unique<TBitmap>(4, 4);
    auto* text = new TDesignObject;
    text->Kind = kObjectText;
    text->ScaledImage = std::make_unique<TBitmap>(4, 4);
    f.design.DesignObjects->Insert(picture);
    f.design.DesignObjects->Insert(text);
    f.cells.RebuildCellCache(&f.design);
    EXPECT_EQ(picture->ScaledImage, nullptr);
    EXPECT_NE(text->ScaledImage, nullptr);
}

TEST(CellImages, AFaceMadeWhileAnEntryWasWhiteIsRemadeWhenItNoLongerIs) {
    // The fabric rule depends on which entries are pure white; a paint after
    // such a change does not reuse faces made under the old colours.
    ViewFixture f;
    f.Zoom(5);
    f.SetEntry(0, {0, 0, 255});
    f.SetEntry(7, {255, 255, 255});
    f.Stitch(0, 0, 7, 7);
    f.cells.CellCacheTop = 5; // entry 7 through the paint's own store
    f.cells.RebuildCellCache(&f.design);
    f.PaintAll();
    EXPECT_EQ(f.Pixel(25 + 11, 1), DesignPixel(7)) << "texture white kept as entry 7";
    f.SetEntry(7, {200, 10, 10});
    f.PaintAll();
    EXPECT_EQ(f.Pixel(25 + 11, 1), DesignPixel(0)) << "now fabric";
    EXPECT_EQ(f.Pixel(25 + 11, 12), DesignPixel(7));
}

TEST(SymbolView, TheProgramsSymbolsAreUsed) {
    ViewFixture f(1024, 768, nullptr, {});
    f.Zoom(5);
    f.view.SymbolView = true;
    f.Stitch(0, 0, 1, 1); // symbol 1: a solid square
    f.Stitch(1, 0, 2, 2); // symbol 2: a disc
    f.PaintAll();
    for (int y = 1; y < 24; ++y)
        for (int x = 25; x < 48; ++x)
            ASSERT_EQ(f.Pixel(x, y), kPixelBlack) << x << "," << y;
    EXPECT_EQ(f.Pixel(49 + 11, 12), kPixelBlack) << "the disc's centre";
    EXPECT_EQ(f.Pixel(49, 1), kPixelWhite) << "its corner";
}

} // namespace
} // namespace lw

namespace lw {
namespace {

// Where the cross texture keeps the stitch colours, an image of two colours
// shows one of them; everywhere else its fabric (entry 0, here not white,
// and neither stitch colour pure white).
TEST(CellImages, KeepsStitchColourWhereTheTextureKeepsTheColours) {
    for (bool crosses : {true, false})
        for (int level = 0; level < kZoomLevels; ++level) {
            ViewFixture f;
            f.SetEntry(0, {20, 40, 200});
            f.view.CrossesMode = crosses;
            f.Zoom(level);
            const int32_t w = f.view.CellWidth, h = f.view.CellHeight;
            int kept = 0, fabric = 0;
            for (uint8_t diagonal : {0, 1}) {
                const TCellImage image = f.cells.CellImage(3, 4, diagonal, false);
                ASSERT_TRUE(image);
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x) {
                        const uint8_t p = image.Bitmap->Pixel(x, y);
                        if (f.cells.KeepsStitchColour(x, y)) {
                            ++kept;
                            ASSERT_TRUE(p == DesignPixel(3) || p == DesignPixel(4))
                                << level << " " << x << "," << y;
                        } else {
                            ++fabric;
                            ASSERT_EQ(p, DesignPixel(0)) << level << " " << x << "," << y;
                        }
                    }
            }
            EXPECT_GT(kept, 0);
            if (!crosses) {
                EXPECT_EQ(fabric, 0) << "Blocks mode keeps every pixel";
            } else if (level > 0) {
                EXPECT_GT(fabric, 0) << "at 100% the four pixels all lie on the strokes";
            }
            EXPECT_FALSE(f.cells.KeepsStitchColour(-1, 0));
            EXPECT_FALSE(f.cells.KeepsStitchColour(0, h));
        }
}

} // namespace
} // namespace lw
