#pragma once
// The table of the formats the program exports to and imports from besides
// its design file: one row a format. The File menu's items and their
// commands (view/format_commands.h), the file dialogs' filters and
// lindwell-tool's export and import-NAME commands all read it. A new format
// is a folder of its own implementing TFileFormat (model/file_format.h) and
// one row in file_formats.cpp.
#include <cstdint>
#include <span>
#include <string>

#include "model/file_format.h"

namespace lw {

struct TFormatRow {
    const TFileFormat& Format;
    const char* Kind; // what a file of it is, for help texts: "an Open Cross Stitch file"
    // The File menu's items, each with its letter (0 and null: none).
    int32_t ExportCommand = 0;
    const char* ExportItem = nullptr; // "&Export OXS..."
    int32_t ImportCommand = 0;
    const char* ImportItem = nullptr; // "I&mport OXS..."
};

std::span<const TFormatRow> FormatRows();

// The row whose format has `path`'s extension (the case ignored), or null.
const TFormatRow* FormatOfPath(const std::string& path);
// The row whose format is called `name` (the case ignored), or null.
const TFormatRow* FormatNamed(const std::string& name);

} // namespace lw
