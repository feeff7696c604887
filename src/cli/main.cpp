// lindwell-tool: the command-line companion. Dispatches to the command named
// by the first argument.
#include <csignal>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/chart_command.h"
#include "cli/commands.h"
#include "cli/render_command.h"
#include "formats/file_formats.h"

namespace lw::cli {
namespace {

// The fixed commands, then an import-NAME for every format of the table.
const std::vector<TCommand>& Commands() {
    static const std::vector<TCommand> commands = [] {
        std::vector<TCommand> list = {
            {"info", "FILE", "version, size, title and counts of a design file", RunInfo},
            {"dump", "FILE", "everything in a design file as stable text", RunDump},
            {"convert", "IN OUT [--accept-newer]",
             "load IN as the program would and save it again as OUT in the current layout",
             RunConvert},
            {"render", kRenderArguments, kRenderSummary, RunRender},
            {"chart", kChartArguments, kChartSummary, RunChart},
            {"import",
             "PICTURE -o OUT.tpz [--size WxH | --preset 0..7] [--colours N] [--cleanup "
             "off|normal|strong] [--background off|auto|R,G,B] [--dither none|light] [--crop "
             "X,Y,W,H] [--fabric COUNT]",
             "File / Import of a picture: a design of at most N DMC colours (default: the "
             "preselected size, 40 colours, normal cleanup, no background, no dither, 14-count "
             "fabric); prints the preview's figures",
             RunImport},
        };
        const TFormatRow& first = FormatRows().front();
        list.push_back({"export", "FILE.tpz -o OUT." + first.Format.Extensions().front(),
                        "File / Export: the design as " + std::string(first.Kind) +
                            " (the format OUT's extension names; objects laid in as stitches)",
                        RunExport});
        const std::string kMost = std::to_string(kMaxDesignColours);
        for (const TFormatRow& row : FormatRows()) {
            const TFileFormat& format = row.Format;
            list.push_back({ImportCommandName(format),
                            "IN." + format.Extensions().front() + " -o OUT.tpz [--merge-colours]",
                            "File / Import " + format.Name() + ": " + row.Kind +
                                " as a design file (--merge-colours: more than " + kMost +
                                " colours merged into the " + kMost + " most used)",
                            [&format](const TArgs& args, std::ostream& out, std::ostream& err) {
                                return RunImportFormat(format, args, out, err);
                            }});
        }
        list.push_back({"threads", "[--brand dmc|anchor]",
                        "the thread catalogue (default DMC): a line per thread, its number, name "
                        "and \"red green blue\" separated by tabs",
                        RunThreads});
        return list;
    }();
    return commands;
}

const TCommand* Find(const std::string& name) {
    for (const TCommand& c : Commands())
        if (c.Name == name) return &c;
    return nullptr;
}

void PrintUsage(std::ostream& s) {
    s << "usage: lindwell-tool COMMAND ARGUMENTS\n\ncommands:\n";
    for (const TCommand& c : Commands())
        s << "  " << c.Name << " " << c.Arguments << "\n      " << c.Summary << "\n";
    s << "\nexit status: 0 success, 1 refused or unwritable file, 2 bad arguments\n";
}

} // namespace

void NoteRepairs(int32_t repaired, std::ostream& err) {
    if (repaired)
        err << "lindwell-tool: note: " << repaired
            << " values outside their range were read as safe values\n";
}

int UsageError(const char* name, std::ostream& err, const std::string& problem) {
    if (!problem.empty()) err << "lindwell-tool " << name << ": " << problem << "\n";
    if (const TCommand* c = Find(name))
        err << "usage: lindwell-tool " << c->Name << " " << c->Arguments << "\n";
    return kExitUsage;
}

} // namespace lw::cli

int main(int argc, char** argv) {
    using namespace lw::cli;
    if (argc < 2) {
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(std::cout);
        return kExitOk;
    }
    const TCommand* command = Find(argv[1]);
    if (!command) {
        std::cerr << "lindwell-tool: unknown command \"" << argv[1] << "\"\n";
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    // A file-size limit then fails the write (and is reported) instead of
    // ending the tool with the old file half replaced.
    std::signal(SIGXFSZ, SIG_IGN);
    const TArgs args(argv + 2, argv + argc);
    int status = kExitFailure;
    try {
        status = command->Run(args, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Outputs are written only once complete, so nothing half-made is left.
        std::cerr << "lindwell-tool " << command->Name
                  << ": not enough memory; nothing was written\n";
        return kExitFailure;
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "lindwell-tool: could not write the output\n";
        return kExitFailure;
    }
    return status;
}
