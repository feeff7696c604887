#include "model/file_format.h"

#include <cctype>

namespace lw {

namespace {

bool SameLettersIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool HasFormatExtension(const TFileFormat& format, const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string extension = path.substr(dot + 1);
    for (const std::string& e : format.Extensions())
        if (SameLettersIgnoringCase(e, extension)) return true;
    return false;
}

std::string FormatFileMask(const TFileFormat& format) {
    std::string mask;
    for (const std::string& e : format.Extensions())
        mask += (mask.empty() ? "*." : ";*.") + e;
    return mask;
}

TFormatResult ImportDesign(const TFileFormat& format, TDesign& design, TDesignPalette& palette,
                           const std::string& path, const TFormatReadOptions& options) {
    TDesignFileImage image;
    TFormatResult result = format.Read(path, image, options);
    if (!result.Ok) return result;
    const TFileResult applied = ApplyDesignFile(design, palette, std::move(image));
    if (!applied.Ok) return {false, applied.Message, {}};
    design.Modified = true;
    design.Untitled = true;
    return result;
}

} // namespace lw
