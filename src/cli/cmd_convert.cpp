// lindwell-tool convert IN OUT [--accept-newer]: loads IN into the state of a
// freshly started program (default palette, 150 x 100) and saves it as OUT in
// the current layout. A file of a later version is refused unless
// --accept-newer answers the program's question with OK. Nothing is written
// when IN is refused; OUT must not be IN itself (also through a link).
#include "cli/cli_options.h"
#include "cli/commands.h"

namespace lw::cli {

int RunConvert(const TArgs& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    bool acceptNewer = false;
    for (const std::string& a : args) {
        if (a == "--accept-newer")
            acceptNewer = true;
        else if (a.starts_with("--"))
            return UsageError("convert", err, "unknown option " + a);
        else
            files.push_back(a);
    }
    if (files.size() != 2) return UsageError("convert", err);

    TDesign design;
    TDesignPalette palette;
    const TFileResult loaded =
        LoadDesignForTool(design, palette, files[0], acceptNewer, "converts", err);
    if (!loaded.Ok) return kExitFailure;
    TSaveOptions options;
    options.Protected = {files[0]};
    const TFileResult saved = SaveDesign(design, palette, files[1], options);
    if (!saved.Ok) {
        err << "lindwell-tool: " << saved.Message << "\n";
        return kExitFailure;
    }
    NoteRepairs(loaded.Repaired, err);
    out.flush();
    return kExitOk;
}

} // namespace lw::cli
