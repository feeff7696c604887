#include "formats/file_formats.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "oxs/oxs_file_format.h"
#include "resources/menu_100.h"

namespace lw {

std::span<const TFormatRow> FormatRows() {
    static const std::vector<TFormatRow> rows = {
        {OxsFileFormat(), "an Open Cross Stitch file", cmExportOxs, "&Export OXS...", cmImportOxs,
         "I&mport OXS..."},
    };
    return rows;
}

const TFormatRow* FormatOfPath(const std::string& path) {
    for (const TFormatRow& row : FormatRows())
        if (HasFormatExtension(row.Format, path)) return &row;
    return nullptr;
}

const TFormatRow* FormatNamed(const std::string& name) {
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    for (const TFormatRow& row : FormatRows())
        if (lower(row.Format.Name()) == lower(name)) return &row;
    return nullptr;
}

} // namespace lw
