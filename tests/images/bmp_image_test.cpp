// The BMP form of the pipeline: what EncodeBmp writes the reader takes back
// unchanged; the reader accepts only 40-byte headers of at most 8 bits per
// pixel, uncompressed and complete, and refuses everything else.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "images/bmp_image.h"

namespace lw {
namespace {

using TBytes = std::vector<uint8_t>;

TIndexedPicture Sample() {
    TIndexedPicture p;
    p.Width = 7; // rows padded to 8 bytes
    p.Height = 3;
    p.Table = {{255, 255, 255}, {200, 10, 20}, {0, 90, 180}};
    for (int32_t i = 0; i < 21; ++i)
        p.Pixels.push_back(uint8_t(i % 3));
    return p;
}

void Put32(TBytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
void Put16(TBytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

TEST(BmpImage, EncodedPictureReadsBackUnchanged) {
    const TIndexedPicture p = Sample();
    const TBytes bytes = EncodeBmp(p);
    ASSERT_EQ(bytes.size(), 14u + 40 + 1024 + 8 * 3);
    const auto bmp = ReadBmp(bytes);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->Width, 7);
    EXPECT_EQ(bmp->Height, 3);
    EXPECT_EQ(bmp->Bits, 8);
    EXPECT_EQ(bmp->Table.size(), 256u);
    EXPECT_EQ(bmp->UsedColours, 3);
    EXPECT_EQ(bmp->Indexes, p.Pixels);
    EXPECT_EQ(bmp->Table[1], (TRgbQuad{20, 10, 200, 0}));
    // The colour table counts only the colours in use.
    const auto table = ReadColourTable(bytes);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ((*table)[2], (TRgbQuad{180, 90, 0, 0}));
}

TEST(BmpImage, ReadsFourAndOneBitRowsBottomUp) {
    // 5 x 2 at 4 bits: rows of 3 bytes padded to 4; the bottom row first.
    TBytes b(14 + 40 + 16 * 4 + 8, 0);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 14, 40);
    Put32(b, 18, 5);
    Put32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, 4);
    const size_t rows = 14 + 40 + 64;
    b[rows + 0] = 0x12, b[rows + 1] = 0x34, b[rows + 2] = 0x50; // bottom: 1 2 3 4 5
    b[rows + 4] = 0xFE, b[rows + 5] = 0xDC, b[rows + 6] = 0xB0; // top: 15 14 13 12 11
    const auto bmp = ReadBmp(b);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->Table.size(), 16u);
    EXPECT_EQ(bmp->Indexes, (std::vector<uint8_t>{15, 14, 13, 12, 11, 1, 2, 3, 4, 5}));

    TBytes m(14 + 40 + 8 + 4, 0);
    m[0] = 'B', m[1] = 'M';
    Put32(m, 14, 40);
    Put32(m, 18, 10);
    Put32(m, 22, 1);
    Put16(m, 28, 1);
    m[14 + 40 + 8] = 0xA5, m[14 + 40 + 9] = 0x80;
    const auto mono = ReadBmp(m);
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->Indexes, (std::vector<uint8_t>{1, 0, 1, 0, 0, 1, 0, 1, 1, 0}));
}

struct TRefusal {
    const char* Name;
    std::function<void(TBytes&)> Damage;
    bool TableReadable = false; // the colour table alone is still complete
};

class BmpRefusal : public testing::TestWithParam<TRefusal> {};

TEST_P(BmpRefusal, IsRefused) {
    TBytes b = EncodeBmp(Sample());
    GetParam().Damage(b);
    EXPECT_FALSE(ReadBmp(b));
    EXPECT_EQ(ReadColourTable(b).has_value(), GetParam().TableReadable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BmpRefusal,
    testing::Values(TRefusal{"Empty", [](TBytes& b) { b.clear(); }},
                    TRefusal{"ShorterThanTheHeaders", [](TBytes& b) { b.resize(50); }},
                    TRefusal{"CoreHeader", [](TBytes& b) { Put32(b, 14, 12); }},
                    TRefusal{"Version4Header", [](TBytes& b) { Put32(b, 14, 108); }},
                    TRefusal{"Version5Header", [](TBytes& b) { Put32(b, 14, 124); }},
                    TRefusal{"SixteenBits", [](TBytes& b) { Put16(b, 28, 16); }},
                    TRefusal{"TwentyFourBits", [](TBytes& b) { Put16(b, 28, 24); }},
                    TRefusal{"ZeroBits", [](TBytes& b) { Put16(b, 28, 0); }},
                    TRefusal{"ThreeBits", [](TBytes& b) { Put16(b, 28, 3); }},
                    TRefusal{"RunLengthCompressed", [](TBytes& b) { Put32(b, 30, 1); }},
                    TRefusal{"ZeroWidth", [](TBytes& b) { Put32(b, 18, 0); }},
                    TRefusal{"NegativeWidth", [](TBytes& b) { Put32(b, 18, uint32_t(-7)); }},
                    TRefusal{"ZeroHeight", [](TBytes& b) { Put32(b, 22, 0); }},
                    TRefusal{"Claiming100000x100000",
                             [](TBytes& b) {
                                 Put32(b, 18, 100000);
                                 Put32(b, 22, 100000);
                             }},
                    TRefusal{"RowsCutShort", [](TBytes& b) { b.resize(b.size() - 1); }, true},
                    TRefusal{"TableCutShort", [](TBytes& b) { b.resize(14 + 40 + 500); }}),
    [](const testing::TestParamInfo<TRefusal>& info) { return std::string(info.param.Name); });

TEST(BmpImage, FileReaderRefusesMissingAndShortFiles) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("lw-bmp-" + std::to_string(::getpid()) + ".bmp"))
            .string();
    EXPECT_FALSE(ReadBmpFile(path));
    TBytes b = EncodeBmp(Sample());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    const auto whole = ReadBmpFile(path);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Indexes, Sample().Pixels);
    std::filesystem::resize_file(path, b.size() - 3);
    EXPECT_FALSE(ReadBmpFile(path));
    // A header that claims more rows than the file has is not believed.
    Put32(b, 22, 60000);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    EXPECT_FALSE(ReadBmpFile(path));
    std::filesystem::remove(path);
}

TEST(BmpImage, DeviceBitmapDrawsEachTableColourAsItsNearestPixel) {
    TDeviceColourTable colours;
    colours.SetDesignEntry(5, {200, 10, 20});
    colours.SetDesignEntry(6, {0, 90, 180});
    const auto bmp = ReadBmp(EncodeBmp(Sample()));
    ASSERT_TRUE(bmp);
    const TBitmap bitmap = BmpToDeviceBitmap(*bmp, colours);
    ASSERT_EQ(bitmap.Width(), 7);
    ASSERT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(bitmap.Pixel(0, 0), kPixelWhite);
    EXPECT_EQ(bitmap.Pixel(1, 0), DesignPixel(5));
    EXPECT_EQ(bitmap.Pixel(2, 0), DesignPixel(6));
    EXPECT_EQ(bitmap.Pixel(3, 0), kPixelWhite);
}

} // namespace
} // namespace lw
