#include "platform/png_io.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <cstring>

namespace lw {

namespace {
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}
} // namespace

bool WritePng(const std::string& path, int width, int height, const uint32_t* rgb,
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
    const QString name = QString::fromStdString(path);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(error, "Cannot write \"" + path + "\": " + file.errorString().toStdString());
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        const std::string why = writer.errorString().toStdString();
        file.cancelWriting();
        SetError(error, "Cannot write \"" + path + "\": " + why);
        return false;
    }
    if (!file.commit()) {
        SetError(error, "Cannot write \"" + path + "\": " + file.errorString().toStdString());
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint32_t>* rgb,
             std::string* error) {
    QImageReader reader(QString::fromStdString(path), "png");
    QImage image = reader.read();
    if (image.isNull()) {
        SetError(error, "Cannot read \"" + path + "\": " + reader.errorString().toStdString());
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
