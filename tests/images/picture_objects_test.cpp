// Picture objects from pictures and files, and designs with both kinds of
// object through the design file.
#include "images/picture_objects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "images/picture_pipeline.h"
#include "images/text_objects.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "platform/application.h"
#include "platform/core/text_rasteriser.h"
#include "render/object_font.h"

namespace lw {
namespace {

TDecodedPicture Decoded(int32_t w, int32_t h, uint32_t rgb) {
    TDecodedPicture d;
    d.Error = TPictureError::None;
    d.Picture.Width = w;
    d.Picture.Height = h;
    d.Picture.Pixels.assign(size_t(w) * size_t(h), rgb);
    return d;
}

uint32_t Packed(TRgb c) {
    return uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
}

TEST(PictureObjects, APictureIsFittedIntoTheDesignNeverEnlarged) {
    TDesignPalette palette;
    const auto big = MakePictureObject(Decoded(700, 500, 0x000000), 3, 4, 300, 200, palette, 6);
    ASSERT_NE(big.Object, nullptr) << big.Error;
    EXPECT_EQ(big.Object->W, 280);
    EXPECT_EQ(big.Object->H, 200);
    EXPECT_EQ(big.Object->Image->Width(), 280); // the recorded size
    EXPECT_EQ(big.Object->X, 3);
    EXPECT_EQ(big.Object->Y, 4);
    EXPECT_EQ(big.Object->Kind, kObjectBitmap);
    EXPECT_EQ(big.Object->Fresh, 1);
    EXPECT_EQ(big.Object->ImageCellWidth, 6);
    EXPECT_EQ(big.Object->ScaledImage, nullptr);
    const auto small = MakePictureObject(Decoded(20, 10, 0x000000), 0, 0, 300, 200, palette, 8);
    ASSERT_NE(small.Object, nullptr);
    EXPECT_EQ(small.Object->W, 20);
    EXPECT_EQ(small.Object->H, 10);
    EXPECT_EQ(small.Object->ImageCellWidth, 8);
}

TEST(PictureObjects, PixelsBecomeTheirNearestDesignEntriesAndWhiteTheFabric) {
    TDesignPalette palette;
    TDecodedPicture d = Decoded(2, 1, 0xFFFFFF);
    d.Picture.Pixels[1] = Packed(palette.ColourOf(37));
    const auto made = MakePictureObject(d, 0, 0, 150, 100, palette, 6);
    ASSERT_NE(made.Object, nullptr);
    EXPECT_EQ(made.Object->Image->Pixel(0, 0), DesignPixel(0));
    EXPECT_EQ(made.Object->Image->Pixel(1, 0), DesignPixel(37));
}

TEST(PictureObjects, ARefusedPictureSaysItsFormatIsNotRecognised) {
    TDesignPalette palette;
    TDecodedPicture bad;
    bad.Error = TPictureError::NotRecognised;
    const auto made = MakePictureObject(bad, 0, 0, 150, 100, palette, 6);
    EXPECT_EQ(made.Object, nullptr);
    EXPECT_EQ(made.Error, "Error:Format not recognised");

    ASSERT_TRUE(EnsureGuiApplication());
    const std::string path = (std::filesystem::temp_directory_path() / "lw-damaged.png").string();
    {
        std::ofstream f(path, std::ios::binary);
        f << "\x89PNG\r\n\x1a\n not really a picture";
    }
    const auto file = LoadPictureObject(path, 0, 0, 150, 100, palette, 6);
    std::filesystem::remove(path);
    EXPECT_EQ(file.Object, nullptr);
    EXPECT_EQ(file.Error, "Error:Format not recognised");
}

TEST(PictureObjects, AMissingFileIsReportedAsMissing) {
    ASSERT_TRUE(EnsureGuiApplication());
    TDesignPalette palette;
    const std::string path = LINDWELL_TESTDATA "/pictures/no-such-picture.png";
    const auto made = LoadPictureObject(path, 0, 0, 150, 100, palette, 6);
    EXPECT_EQ(made.Object, nullptr);
    EXPECT_EQ(made.Error, "Could not open \"" + path + "\": No such file or directory.");
}

TEST(PictureObjects, APhotoFromAFileHoldsOnlyDesignEntries) {
    ASSERT_TRUE(EnsureGuiApplication());
    TDesignPalette palette;
    const auto made = LoadPictureObject(LINDWELL_TESTDATA "/pictures/gradient_200x133.png", 1, 2,
                                        150, 100, palette, 6);
    ASSERT_NE(made.Object, nullptr) << made.Error;
    const TPictureSize fitted = FitPicture(200, 133, 150, 100);
    EXPECT_EQ(made.Object->W, fitted.Width);
    EXPECT_EQ(made.Object->H, fitted.Height);
    const TBitmap& image = *made.Object->Image;
    int entries[kPaletteEntries] = {};
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            ASSERT_TRUE(IsDesignPixel(image.Pixel(x, y)));
            ++entries[DesignEntryOfPixel(image.Pixel(x, y))];
        }
    int used = 0;
    for (int n : entries)
        used += n > 0;
    EXPECT_GT(used, 20);
}

TEST(PictureObjects, ADesignWithBothKindsSavesAndReadsBackByteForByte) {
    ASSERT_TRUE(EnsureGuiApplication());
    TDesign design;
    ClearDesign(design);
    TDesignPalette palette;
    auto picture = LoadPictureObject(LINDWELL_TESTDATA "/pictures/gradient_200x133.png", -5, 40,
                                     150, 100, palette, 6);
    ASSERT_NE(picture.Object, nullptr);
    picture.Object->W = 60; // resized
    design.DesignObjects->Append(std::move(picture.Object));
    auto text = std::make_unique<TDesignObject>();
    text->Kind = kObjectText;
    text->Font = DefaultTextFont();
    // A face this machine does not have: drawn in a face fontconfig offers,
    // kept by name in the file.
    std::snprintf(text->Font.lfFaceName, sizeof text->Font.lfFaceName, "No Such Face 4711");
    std::snprintf(text->Text, sizeof text->Text, "Rose \xE9t\xE9");
    text->X = 3, text->Y = 5, text->W = 77, text->H = 30, text->Colour = 12;
    design.DesignObjects->Append(std::move(text));
    design.Stitch(1, 1) = {4, 4, 1, 0};

    const std::vector<uint8_t> bytes = DesignFileBytes(design, palette);
    TDesign read;
    TDesignPalette readPalette;
    ASSERT_TRUE(LoadDesignBytes(read, readPalette, bytes, [] { return true; }).Ok);
    ASSERT_EQ(read.DesignObjects->Count(), 2);
    const TDesignObject& p = read.ObjectAt(0);
    EXPECT_EQ(p.Kind, kObjectBitmap);
    EXPECT_EQ(p.X, -5);
    EXPECT_EQ(p.W, 60);
    EXPECT_EQ(*p.Image, *design.ObjectAt(0).Image);
    const TDesignObject& t = read.ObjectAt(1);
    EXPECT_STREQ(t.Text, "Rose \xE9t\xE9");
    EXPECT_EQ(std::memcmp(&t.Font, &design.ObjectAt(1).Font, sizeof t.Font), 0);
    EXPECT_STREQ(t.Font.lfFaceName, "No Such Face 4711");
    const TSize drawn = TextObjectExtent(t, PlatformTextSource());
    EXPECT_GT(drawn.Width, 30);
    EXPECT_EQ(drawn.Height, 30);
    EXPECT_EQ(DesignFileBytes(read, readPalette), bytes);
}

} // namespace
} // namespace lw
