// lindwell-tool export FILE.tpz -o OUT.EXT and lindwell-tool import-NAME
// IN.EXT -o OUT.tpz: File / Export NAME and Import NAME for every format of
// the format table (formats/file_formats.h). The export's format is the one
// OUT's extension names, else the table's first. What the other format
// cannot hold is told on stderr as notes. A refused input writes nothing; the
// output is never the input itself (also through a link).
#include <algorithm>
#include <cctype>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "formats/file_formats.h"
#include "platform/core/text_rasteriser.h"

namespace lw::cli {

namespace {

// FILE -o OUT, in any order, and the flags of `flags` (set when given).
// False (after the usage) for anything else.
bool InputAndOutput(const char* command, const TArgs& args, std::ostream& err, std::string& input,
                    std::string& output, int& status,
                    std::initializer_list<std::pair<const char*, bool*>> flags = {}) {
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&a](const auto& f) { return a == f.first; });
        if (flag != flags.end()) {
            *flag->second = true;
        } else if (a == "-o") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                status = UsageError(command, err, "-o needs a file name");
                return false;
            }
            if (!output.empty()) {
                status = UsageError(command, err, "give -o once");
                return false;
            }
            output = args[++i];
        } else if (a.starts_with("-") && a.size() > 1) {
            status = UsageError(command, err, "unknown option " + a);
            return false;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1) {
        status = UsageError(command, err, files.empty() ? "no input file" : "more than one input");
        return false;
    }
    if (output.empty()) {
        status = UsageError(command, err, "no output file (-o)");
        return false;
    }
    input = files[0];
    return true;
}

void PrintNotes(const std::vector<std::string>& notes, std::ostream& err) {
    for (const std::string& n : notes)
        err << "lindwell-tool: note: " << n << "\n";
}

} // namespace

std::string ImportCommandName(const TFileFormat& format) {
    std::string name = "import-";
    for (const char c : format.Name())
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

int RunExport(const TArgs& args, std::ostream& out, std::ostream& err) {
    std::string input, output;
    int status = kExitUsage;
    if (!InputAndOutput("export", args, err, input, output, status)) return status;

    TDesign design;
    TDesignPalette palette;
    const TFileResult loaded = LoadDesignForTool(design, palette, input, false, nullptr, err);
    if (!loaded.Ok) return kExitFailure;
    TFormatWriteOptions options;
    options.Safe.Protected = {input};
    const TFormatRow* row = FormatOfPath(output);
    const TFileFormat& format = row ? row->Format : FormatRows().front().Format;
    const TFormatResult exported =
        format.Write(design, palette, PlatformTextSource(), output, options);
    if (!exported.Ok) {
        err << "lindwell-tool: " << exported.Message << "\n";
        return kExitFailure;
    }
    NoteRepairs(loaded.Repaired, err);
    PrintNotes(exported.Notes, err);
    out.flush();
    return kExitOk;
}

int RunImportFormat(const TFileFormat& format, const TArgs& args, std::ostream& out,
                    std::ostream& err) {
    std::string input, output;
    int status = kExitUsage;
    TFormatReadOptions importOptions;
    if (!InputAndOutput(ImportCommandName(format).c_str(), args, err, input, output, status,
                        {{"--merge-colours", &importOptions.MergeColours}}))
        return status;

    TDesign design;
    TDesignPalette palette;
    if (!design.IsValid()) {
        err << "lindwell-tool: not enough memory for a design\n";
        return kExitFailure;
    }
    const TFormatResult imported = ImportDesign(format, design, palette, input, importOptions);
    if (!imported.Ok) {
        err << "lindwell-tool: " << imported.Message;
        if (imported.Colours)
            err << " Use --merge-colours to keep the " << kMaxDesignColours
                << " most used and merge the others into the nearest of them.";
        err << "\n";
        return kExitFailure;
    }
    TSaveOptions options;
    options.Protected = {input};
    const TFileResult saved = SaveDesign(design, palette, output, options);
    if (!saved.Ok) {
        err << "lindwell-tool: " << saved.Message << "\n";
        return kExitFailure;
    }
    PrintNotes(imported.Notes, err);
    out.flush();
    return kExitOk;
}

} // namespace lw::cli
