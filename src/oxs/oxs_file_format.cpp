#include "oxs/oxs_file_format.h"

#include "oxs/oxs_export.h"
#include "oxs/oxs_format.h"
#include "oxs/oxs_import.h"

namespace lw {
namespace {

static_assert(kMaxOxsColours == kMaxDesignColours);

class TOxsFileFormat final : public TFileFormat {
public:
    std::string Name() const override { return "OXS"; }
    std::vector<std::string> Extensions() const override { return {"oxs"}; }

    TFormatResult Read(const std::string& path, TDesignFileImage& image,
                       const TFormatReadOptions& options) const override {
        TOxsImportOptions oxs;
        oxs.MergeColours = options.MergeColours;
        TOxsImportResult read = ReadOxsFile(path, image, oxs);
        return {read.Ok, std::move(read.Message), std::move(read.Notes), read.Colours};
    }

    TFormatResult Write(TDesign& design, const TDesignPalette& palette, TTextSource& text,
                        const std::string& path,
                        const TFormatWriteOptions& options) const override {
        TOxsExportResult written =
            ExportOxs(design, palette, text, path, options.Safe, options.FabricCount);
        return {written.Ok, std::move(written.Message), std::move(written.Notes)};
    }
};

} // namespace

const TFileFormat& OxsFileFormat() {
    static const TOxsFileFormat format;
    return format;
}

} // namespace lw
