#include "platform/core/png_io.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstring>

namespace lw {

namespace {
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// PNG files a design render can make stay far below this.
constexpr uint64_t kMaxPngBytes = uint64_t{1} << 30;
} // namespace

bool EncodePng(int width, int height, const uint32_t* rgb, std::vector<uint8_t>* png,
               std::string* error) {
    if (width <= 0 || height <= 0 || !rgb) {
        SetError(error, "The picture has no pixels.");
        return false;
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        SetError(error, "Not enough memory for a picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels.");
        return false;
    }
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uint32_t* src = rgb + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (src[x] & 0x00FFFFFFu);
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        SetError(error, "Cannot encode the picture: " + writer.errorString().toStdString());
        return false;
    }
    png->assign(reinterpret_cast<const uint8_t*>(encoded.constData()),
                reinterpret_cast<const uint8_t*>(encoded.constData()) + encoded.size());
    return true;
}

bool WritePng(const std::string& path, int width, int height, const uint32_t* rgb,
              std::string* error, const TSafeWriteOptions& options) {
    std::vector<uint8_t> png;
    if (!EncodePng(width, height, rgb, &png, error)) return false;
    const TWriteOutcome written = WriteBytesSafely(path, png, options);
    if (!written.Ok) SetError(error, written.Message);
    return written.Ok;
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint32_t>* rgb,
             std::string* error) {
    std::vector<uint8_t> bytes;
    std::string message;
    if (!ReadFileBytes(path, kMaxPngBytes, bytes, message)) {
        SetError(error, message);
        return false;
    }
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "png")) {
        SetError(error, "Cannot read \"" + path + "\": it is not a PNG picture.");
        return false;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    *width = image.width();
    *height = image.height();
    rgb->assign(static_cast<size_t>(*width) * *height, 0);
    for (int y = 0; y < *height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < *width; ++x)
            (*rgb)[static_cast<size_t>(y) * *width + x] = line[x] & 0x00FFFFFFu;
    }
    return true;
}

} // namespace lw
