#include "platform/picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <new>

#include "platform/picture_completeness.h"

namespace lw {

namespace {

// Qt's allocation limit in megabytes for one decoded picture: room for the
// pixel limit at 4 bytes a pixel, with a margin for formats that decode into
// a wider layout first.
int AllocationLimitMb(int64_t maxPixels) {
    const int64_t mb = maxPixels * 8 / (1024 * 1024) + 64;
    return static_cast<int>(std::clamp<int64_t>(mb, 64, 1 << 20));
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
    if (!reader.canRead()) return result;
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
    if (image.isNull()) return result;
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
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A compressed picture is far smaller than its pixels; a file larger
    // than the pixels of the largest picture is not read at all.
    if (file.size() > maxPixels * 4 + (1 << 20)) {
        TDecodedPicture result;
        result.Error = TPictureError::TooLarge;
        return result;
    }
    const QByteArray data = file.readAll();
    if (data.size() != file.size()) return {};
    return Decode({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())},
                  maxPixels);
}

TDecodedPicture DecodePictureBytes(std::span<const uint8_t> bytes, int64_t maxPixels) {
    return Decode(bytes, maxPixels);
}

std::vector<std::string> ReadablePictureFormats() {
    std::vector<std::string> names;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        names.push_back(f.toStdString());
    return names;
}

} // namespace lw
