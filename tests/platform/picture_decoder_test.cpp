// The picture decoder: every readable format gives the pixels of the picture
// it holds, JPEG orientation and transparency are applied, and damaged,
// truncated, empty or oversized files are refused before anything large is
// allocated.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "model/memory.h"
#include "platform/core/picture_completeness.h"
#include "platform/core/picture_decoder.h"

namespace lw {
namespace {

using TBytes = std::vector<uint8_t>;

TBytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 32 x 24 picture of 12 colours: four quadrants, a stripe and a marker
// block at the top-left that shows any turn (8 x 8, so that JPEG keeps it).
QImage Source(bool grey = false, bool mono = false) {
    QImage image(32, 24, QImage::Format_RGB32);
    const QRgb colours[] = {0xFFD02020, 0xFF20A040, 0xFF2040C0, 0xFFE0C030,
                            0xFF101010, 0xFFF0F0F0, 0xFF808080, 0xFF7030A0};
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            QRgb c = colours[(x / 16) + 2 * (y / 12)];
            if (y == 10) c = colours[4 + x % 4];
            if (x < 8 && y < 8) c = 0xFF00FFFF;
            if (grey) c = qRgb(qGray(c), qGray(c), qGray(c));
            if (mono) c = qGray(c) < 128 ? 0xFF000000 : 0xFFFFFFFF;
            image.setPixel(x, y, c);
        }
    return image;
}

TBytes Encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return TBytes(data.begin(), data.end());
}

void ExpectPixels(const TDecodedPicture& decoded, const QImage& want, int tolerance = 0) {
    ASSERT_TRUE(decoded.Ok());
    ASSERT_EQ(decoded.Picture.Width, want.width());
    ASSERT_EQ(decoded.Picture.Height, want.height());
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            const uint32_t got = decoded.Picture.At(x, y);
            const QRgb w = want.pixel(x, y);
            const int diffs[] = {int(got >> 16 & 0xFF) - qRed(w), int(got >> 8 & 0xFF) - qGreen(w),
                                 int(got & 0xFF) - qBlue(w)};
            for (int d : diffs)
                ASSERT_LE(std::abs(d), tolerance) << "pixel " << x << "," << y;
        }
}

struct TFormatCase {
    const char* Name;
    const char* Format;
    bool Grey = false;
    bool Mono = false;
    int Quality = -1;
};

class LosslessFormat : public testing::TestWithParam<TFormatCase> {};

TEST_P(LosslessFormat, DecodesToThePicturesPixels) {
    const TFormatCase& c = GetParam();
    const QImage source = Source(c.Grey, c.Mono);
    const TBytes bytes = Encode(source, c.Format, c.Quality);
    ExpectPixels(DecodePictureBytes(bytes), source);
    // And the same as the PNG of the same picture.
    const TDecodedPicture png = DecodePictureBytes(Encode(source, "png"));
    EXPECT_EQ(DecodePictureBytes(bytes).Picture.Pixels, png.Picture.Pixels);
}

INSTANTIATE_TEST_SUITE_P(Formats, LosslessFormat,
                         testing::Values(TFormatCase{"Png", "png"}, TFormatCase{"Bmp", "bmp"},
                                         TFormatCase{"Ppm", "ppm"}, TFormatCase{"Pgm", "pgm", true},
                                         TFormatCase{"Pbm", "pbm", false, true},
                                         TFormatCase{"Xpm", "xpm"}, TFormatCase{"Tiff", "tiff"},
                                         TFormatCase{"WebpLossless", "webp", false, false, 100},
                                         TFormatCase{"Ico", "ico"}),
                         [](const testing::TestParamInfo<TFormatCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(PictureDecoder, JpegDecodesCloseToThePicture) {
    const QImage source = Source();
    const TBytes jpeg = Encode(source, "jpeg", 100);
    // Lossy: near the picture on the whole (edges blur), and exactly as a
    // PNG made from the decoded JPEG.
    const TDecodedPicture decoded = DecodePictureBytes(jpeg);
    ASSERT_TRUE(decoded.Ok());
    double error = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t got = decoded.Picture.At(x, y);
            const QRgb w = source.pixel(x, y);
            error += std::abs(int(got >> 16 & 0xFF) - qRed(w)) +
                     std::abs(int(got >> 8 & 0xFF) - qGreen(w)) +
                     std::abs(int(got & 0xFF) - qBlue(w));
        }
    EXPECT_LT(error / (32 * 24 * 3), 12.0); // chroma subsampling smears the sharp edges
    QImage asDecoded(decoded.Picture.Width, decoded.Picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < asDecoded.height(); ++y)
        for (int x = 0; x < asDecoded.width(); ++x)
            asDecoded.setPixel(x, y, 0xFF000000u | decoded.Picture.At(x, y));
    ExpectPixels(DecodePictureBytes(Encode(asDecoded, "png")), asDecoded);
}

TEST(PictureDecoder, JpegOrientationIsApplied) {
    const QImage source = Source();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(source));
    const TDecodedPicture d = DecodePictureBytes(TBytes(data.begin(), data.end()));
    ASSERT_TRUE(d.Ok());
    // Turned a quarter clockwise: 24 x 32, the marker block now at the
    // top-right.
    ASSERT_EQ(d.Picture.Width, 24);
    ASSERT_EQ(d.Picture.Height, 32);
    auto cyan = [&](int32_t x, int32_t y) {
        const uint32_t p = d.Picture.At(x, y);
        return (p >> 16 & 0xFF) < 60 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) > 200;
    };
    EXPECT_TRUE(cyan(20, 4));
    EXPECT_FALSE(cyan(4, 4));
}

TEST(PictureDecoder, GifGivesItsFirstFrame) {
    const std::string dir = std::string(LINDWELL_TESTDATA) + "/pictures/";
    const TDecodedPicture gif = DecodePictureBytes(ReadFile(dir + "two_frames.gif"));
    const TDecodedPicture png = DecodePictureBytes(ReadFile(dir + "two_frames_first.png"));
    ASSERT_TRUE(gif.Ok());
    ASSERT_TRUE(png.Ok());
    EXPECT_EQ(gif.Picture.Width, 8);
    EXPECT_EQ(gif.Picture.Pixels, png.Picture.Pixels);
}

TEST(PictureDecoder, RunLengthBmpDecodesAsItsPng) {
    const std::string dir = std::string(LINDWELL_TESTDATA) + "/pictures/";
    const TDecodedPicture bmp = DecodePictureBytes(ReadFile(dir + "rle8.bmp"));
    const TDecodedPicture png = DecodePictureBytes(ReadFile(dir + "rle8.png"));
    ASSERT_TRUE(bmp.Ok());
    ASSERT_TRUE(png.Ok());
    EXPECT_EQ(bmp.Picture.Width, 16);
    EXPECT_EQ(bmp.Picture.Pixels, png.Picture.Pixels);
}

TEST(PictureDecoder, TransparencyIsLaidOntoWhite) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    image.setPixel(2, 0, qRgba(255, 0, 0, 128));
    const TDecodedPicture d = DecodePictureBytes(Encode(image, "png"));
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Picture.At(0, 0), 0x0A141Eu);
    EXPECT_EQ(d.Picture.At(1, 0), 0xFFFFFFu);
    EXPECT_EQ(d.Picture.At(2, 0), 0xFF7F7Fu);
}

TEST(PictureDecoder, ReadsFiles) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lw-decoder-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    const TBytes png = Encode(Source(), "png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    ExpectPixels(DecodePictureFile(path), Source());
    std::filesystem::remove(path);
    // A missing file is reported as missing, not as a picture of no format.
    const TDecodedPicture missing = DecodePictureFile(path);
    EXPECT_EQ(missing.Error, TPictureError::CannotRead);
    EXPECT_NE(missing.Message.find("Could not open \"" + path + "\": No such file"),
              std::string::npos)
        << missing.Message;
}

// A named pipe would block the reader until something writes into it; a
// folder has no pixels. Both are refused at once.
TEST(PictureDecoder, FilesThatAreNotPlainFilesAreRefusedWithoutBlocking) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lw-decoder-kinds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "pipe.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const TDecodedPicture pipe = DecodePictureFile(fifo);
    EXPECT_EQ(pipe.Error, TPictureError::CannotRead);
    EXPECT_NE(pipe.Message.find("named pipe"), std::string::npos) << pipe.Message;
    const TDecodedPicture folder = DecodePictureFile(dir.string());
    EXPECT_EQ(folder.Error, TPictureError::CannotRead);
    EXPECT_NE(folder.Message.find("folder"), std::string::npos) << folder.Message;
    std::filesystem::remove_all(dir);
}

// ---- refusals ------------------------------------------------------------------

uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

void PutBe32(TBytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (24 - 8 * i));
}
void PutLe32(TBytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// The PNG with its header's size replaced (and its checksum made right).
TBytes PngClaiming(uint32_t w, uint32_t h) {
    TBytes b = Encode(Source(), "png");
    PutBe32(b, 16, w);
    PutBe32(b, 20, h);
    PutBe32(b, 29, Crc32(b.data() + 12, 17));
    return b;
}

TBytes BmpClaiming(int32_t w, int32_t h) {
    TBytes b = Encode(Source(), "bmp");
    PutLe32(b, 18, uint32_t(w));
    PutLe32(b, 22, uint32_t(h));
    return b;
}

TBytes Cut(TBytes b, size_t percent) {
    b.resize(b.size() * percent / 100);
    return b;
}

struct TRefusalCase {
    const char* Name;
    std::function<TBytes()> Make;
    TPictureError Error;
};

class DamagedPicture : public testing::TestWithParam<TRefusalCase> {};

TEST_P(DamagedPicture, IsRefused) {
    const TDecodedPicture d = DecodePictureBytes(GetParam().Make());
    EXPECT_EQ(d.Error, GetParam().Error);
    EXPECT_TRUE(d.Picture.Pixels.empty());
    EXPECT_TRUE(d.Picture.Empty());
}

const std::string kGif = std::string(LINDWELL_TESTDATA) + "/pictures/two_frames.gif";
const std::string kRleBmp = std::string(LINDWELL_TESTDATA) + "/pictures/rle8.bmp";

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPicture,
    testing::Values(
        TRefusalCase{"Empty", [] { return TBytes{}; }, TPictureError::NotRecognised},
        TRefusalCase{"Text", [] { return TBytes{'h', 'e', 'l', 'l', 'o', '\n'}; },
                     TPictureError::NotRecognised},
        TRefusalCase{"PngSignatureOnly",
                     [] { return TBytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; },
                     TPictureError::NotRecognised},
        TRefusalCase{"PngTruncated", [] { return Cut(Encode(Source(), "png"), 60); },
                     TPictureError::NotRecognised},
        TRefusalCase{"JpegTruncated", [] { return Cut(Encode(Source(), "jpeg", 90), 95); },
                     TPictureError::NotRecognised},
        TRefusalCase{"JpegHalf", [] { return Cut(Encode(Source(), "jpeg", 90), 50); },
                     TPictureError::NotRecognised},
        TRefusalCase{"GifTruncated", [] { return Cut(ReadFile(kGif), 60); },
                     TPictureError::NotRecognised},
        TRefusalCase{"BmpTruncated", [] { return Cut(Encode(Source(), "bmp"), 90); },
                     TPictureError::NotRecognised},
        TRefusalCase{"RunLengthBmpTruncated", [] { return Cut(ReadFile(kRleBmp), 90); },
                     TPictureError::NotRecognised},
        TRefusalCase{"TiffTruncated", [] { return Cut(Encode(Source(), "tiff"), 70); },
                     TPictureError::NotRecognised},
        TRefusalCase{"WebpTruncated", [] { return Cut(Encode(Source(), "webp", 100), 70); },
                     TPictureError::NotRecognised},
        TRefusalCase{"PngClaiming100000x100000", [] { return PngClaiming(100000, 100000); },
                     TPictureError::TooLarge},
        // Qt's BMP reader refuses such a header itself, before giving a size.
        TRefusalCase{"BmpClaiming100000x100000", [] { return BmpClaiming(100000, 100000); },
                     TPictureError::NotRecognised},
        TRefusalCase{"PngOfZeroWidth", [] { return PngClaiming(0, 24); },
                     TPictureError::NotRecognised},
        TRefusalCase{"BmpOfZeroSize", [] { return BmpClaiming(0, 0); },
                     TPictureError::NotRecognised}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return std::string(info.param.Name); });

// Qt gives no reason when it cannot read a picture. When memory is short
// (here the allocation seam refuses every block) that is the reason given,
// both for a picture no reader took and for one whose pixels did not come.
TEST(PictureDecoder, AReadThatFailsWhileMemoryIsShortSaysSo) {
    TBytes damaged = Encode(Source(), "png");
    // Garbage inside the compressed pixels; the chunks and IEND stay whole.
    const std::string_view all(reinterpret_cast<const char*>(damaged.data()), damaged.size());
    const size_t idat = all.find("IDAT");
    ASSERT_NE(idat, std::string_view::npos);
    const size_t length = size_t(damaged[idat - 4]) << 24 | size_t(damaged[idat - 3]) << 16 |
                          size_t(damaged[idat - 2]) << 8 | damaged[idat - 1];
    for (size_t i = idat + 6; i < idat + 4 + length; ++i)
        damaged[i] ^= 0x5A;
    const TBytes text = {'h', 'e', 'l', 'l', 'o', '\n'};
    ASSERT_EQ(DecodePictureBytes(damaged).Error, TPictureError::NotRecognised);
    ASSERT_EQ(DecodePictureBytes(text).Error, TPictureError::NotRecognised);
    TAllocationFailureScope noMemory(0, -1);
    EXPECT_EQ(DecodePictureBytes(damaged).Error, TPictureError::OutOfMemory);
    EXPECT_EQ(DecodePictureBytes(text).Error, TPictureError::OutOfMemory);
    EXPECT_GT(FailedAllocationCount(), 0);
    // A whole picture still decodes: only a failed read asks about memory.
    EXPECT_TRUE(DecodePictureBytes(Encode(Source(), "png")).Ok());
}

TEST(PictureDecoder, TooLargeNamesTheClaimedSize) {
    const TDecodedPicture d = DecodePictureBytes(PngClaiming(100000, 100000));
    EXPECT_EQ(d.ClaimedWidth, 100000);
    EXPECT_EQ(d.ClaimedHeight, 100000);
}

TEST(PictureDecoder, PixelLimitIsTheCallersToSet) {
    const TBytes png = Encode(Source(), "png");
    EXPECT_EQ(DecodePictureBytes(png, 32 * 24 - 1).Error, TPictureError::TooLarge);
    EXPECT_TRUE(DecodePictureBytes(png, 32 * 24).Ok());
}

TEST(PictureCompleteness, CompleteFilesPass) {
    for (const char* format : {"jpeg", "bmp", "png", "tiff"})
        EXPECT_TRUE(IsCompletePicture(Encode(Source(), format))) << format;
    EXPECT_TRUE(IsCompletePicture(ReadFile(kGif)));
    EXPECT_TRUE(IsCompletePicture(ReadFile(kRleBmp)));
    // A progressive JPEG has several scans.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(Source()));
    const TBytes progressive(data.begin(), data.end());
    EXPECT_TRUE(IsCompletePicture(progressive));
    EXPECT_FALSE(IsCompletePicture(Cut(progressive, 80)));
}

} // namespace
} // namespace lw
