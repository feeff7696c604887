#include "platform/core/picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

#include "model/memory.h"
#include "model/safe_file.h"

#include "platform/core/picture_completeness.h"

namespace lw {

namespace {

// Qt's allocation limit in megabytes for one decoded picture: room for the
// pixel limit at 4 bytes a pixel, with a margin for formats that decode into
// a wider layout first.
int AllocationLimitMb(int64_t maxPixels) {
    const int64_t mb = maxPixels * 8 / (1024 * 1024) + 64;
    return static_cast<int>(std::clamp<int64_t>(mb, 64, 1 << 20));
}

// Qt says only that it could not read a picture; when memory is this short
// the reason was memory, not the file. Reading a picture of known size takes
// its decoded image and the copy handed on (4 bytes a pixel each); one of
// unknown kind at least the room a format plugin needs to load.
constexpr size_t kReaderRoomBytes = size_t{32} << 20;

bool MemoryShort(size_t bytes) {
    void* block = AllocZeroed(bytes);
    Release(block);
    return block == nullptr;
}

// Lays a pixel with alpha onto white.
uint32_t OntoWhite(QRgb argb) {
    const uint32_t a = qAlpha(argb);
    if (a == 255) return argb & 0x00FFFFFFu;
    const uint32_t w = (255 - a) * 255;
    const uint32_t r = (qRed(argb) * a + w + 127) / 255;
    const uint32_t g = (qGreen(argb) * a + w + 127) / 255;
    const uint32_t b = (qBlue(argb) * a + w + 127) / 255;
    return (r << 16) | (g << 8) | b;
}

TDecodedPicture Decode(std::span<const uint8_t> bytes, int64_t maxPixels) {
    TDecodedPicture result;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer device;
    device.setData(data);
    if (!device.open(QIODevice::ReadOnly)) return result;
    QImageReader::setAllocationLimit(AllocationLimitMb(maxPixels));
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        if (MemoryShort(kReaderRoomBytes)) result.Error = TPictureError::OutOfMemory;
        return result;
    }
    // The header's size, before any pixel is decoded. Some formats give none
    // here; then Qt's allocation limit is the bound.
    const QSize claimed = reader.size();
    if (claimed.isValid()) {
        result.ClaimedWidth = claimed.width();
        result.ClaimedHeight = claimed.height();
        if (claimed.width() <= 0 || claimed.height() <= 0) return result;
        if (int64_t(claimed.width()) * claimed.height() > maxPixels) {
            result.Error = TPictureError::TooLarge;
            return result;
        }
    }
    // Checked after the size, so that a file claiming too many pixels is
    // refused as too large even when it is also cut short.
    if (!IsCompletePicture(bytes)) return result;
    QImage image;
    try {
        image = reader.read();
    } catch (const std::bad_alloc&) {
        result.Error = TPictureError::OutOfMemory;
        return result;
    }
    if (image.isNull()) {
        if (claimed.isValid() &&
            MemoryShort(static_cast<size_t>(claimed.width()) * size_t(claimed.height()) * 8))
            result.Error = TPictureError::OutOfMemory;
        return result;
    }
    const int64_t w = image.width(), h = image.height();
    result.ClaimedWidth = w;
    result.ClaimedHeight = h;
    if (w * h > maxPixels) {
        result.Error = TPictureError::TooLarge;
        return result;
    }
    const bool alpha = image.hasAlphaChannel();
    image.convertTo(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        result.Error = TPictureError::OutOfMemory;
        return result;
    }
    TRgbPicture& picture = result.Picture;
    try {
        picture.Pixels.resize(static_cast<size_t>(w * h));
    } catch (const std::bad_alloc&) {
        result.Error = TPictureError::OutOfMemory;
        return result;
    }
    picture.Width = static_cast<int32_t>(w);
    picture.Height = static_cast<int32_t>(h);
    for (int32_t y = 0; y < picture.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint32_t* out = picture.Pixels.data() + static_cast<size_t>(y) * picture.Width;
        if (alpha)
            for (int32_t x = 0; x < picture.Width; ++x)
                out[x] = OntoWhite(line[x]);
        else
            for (int32_t x = 0; x < picture.Width; ++x)
                out[x] = line[x] & 0x00FFFFFFu;
    }
    result.Error = TPictureError::None;
    return result;
}

} // namespace

TDecodedPicture DecodePictureFile(const std::string& path, int64_t maxPixels) {
    // A compressed picture is far smaller than its pixels; a file larger
    // than the pixels of the largest picture is not read at all. Read as a
    // plain file first: a named pipe or a device would block Qt's reader.
    const uint64_t maxBytes = static_cast<uint64_t>(maxPixels) * 4 + (1 << 20);
    TDecodedPicture refused;
    refused.Error = TPictureError::CannotRead;
    struct stat info {};
    const int fd = OpenRegularFile(path, refused.Message, &info);
    if (fd < 0) return refused;
    ::close(fd);
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        refused.Error = TPictureError::TooLarge;
        return refused;
    }
    std::vector<uint8_t> bytes; // its message says when memory ran short
    if (!ReadFileBytes(path, maxBytes, bytes, refused.Message)) return refused;
    return Decode(bytes, maxPixels);
}

TDecodedPicture DecodePictureBytes(std::span<const uint8_t> bytes, int64_t maxPixels) {
    return Decode(bytes, maxPixels);
}

} // namespace lw
