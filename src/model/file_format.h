#pragma once
// TFileFormat: a format the program trades designs in besides its own design
// file. Each format lives in a folder of its own (src/oxs, ...) and
// implements this interface there; the table of formats
// (formats/file_formats.h) is what the File menu, its file dialogs and
// lindwell-tool's export and import-NAME commands read.
#include <string>
#include <vector>

#include "model/design.h"
#include "model/design_file.h"
#include "model/safe_file.h"
#include "palette/design_palette.h"
#include "platform/raster/text_source.h"

namespace lw {

// The colours a design holds (palette entries 1..219; 0 is the fabric).
inline constexpr int kMaxDesignColours = kPaletteEntries - 1;

struct TFormatResult {
    bool Ok = false;
    std::string Message;            // why it failed; empty when Ok
    std::vector<std::string> Notes; // what was converted, dropped or laid in, one sentence each
    // The file's colours when it was refused only for having more than
    // kMaxDesignColours (reading again with MergeColours takes it); else 0.
    int Colours = 0;
};

struct TFormatReadOptions {
    // More colours than a design holds are merged, each into the nearest of
    // the most used, instead of refused.
    bool MergeColours = false;
};

struct TFormatWriteOptions {
    TSafeWriteOptions Safe;
    double FabricCount = 0; // stitches per inch of the fabric; 0: the design's own
};

class TFileFormat {
public:
    virtual ~TFileFormat() = default;

    // The short name ("OXS") in menu texts, captions and tool commands.
    virtual std::string Name() const = 0;
    // The file name extensions, lower case without the dot; the first is the
    // one an export's file gets.
    virtual std::vector<std::string> Extensions() const = 0;

    // Reads the whole file into `image`, all or nothing: a refused file is
    // Ok = false with the reason, and nothing else is changed.
    virtual TFormatResult Read(const std::string& path, TDesignFileImage& image,
                               const TFormatReadOptions& options = {}) const = 0;
    // Writes `design` safely (model/safe_file.h): objects laid in where the
    // format has none, the design itself left as it was, no file left
    // behind on failure.
    virtual TFormatResult Write(TDesign& design, const TDesignPalette& palette, TTextSource& text,
                                const std::string& path,
                                const TFormatWriteOptions& options = {}) const = 0;
};

// Whether `path` ends with "." and one of the format's extensions (the case
// of letters ignored).
bool HasFormatExtension(const TFileFormat& format, const std::string& path);
// The file dialogs' filter: "*.oxs", several separated by ';'.
std::string FormatFileMask(const TFileFormat& format);

// Read, then ApplyDesignFile (model/design_file.h) as a new design with no
// design file yet: Modified and Untitled are set. The caller announces the
// palette change. On refusal nothing changes.
TFormatResult ImportDesign(const TFileFormat& format, TDesign& design, TDesignPalette& palette,
                           const std::string& path, const TFormatReadOptions& options = {});

} // namespace lw
