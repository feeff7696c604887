// lindwell-tool chart FILE -o OUT.pdf [options]: loads FILE as the program
// would and prints its chart into a PDF file through the program's own
// printout. Nothing is left at OUT.pdf when an argument is bad, the file is
// refused, the settings fit no page or the PDF cannot be written.
#include "cli/chart_command.h"

#include <optional>
#include <vector>

#include "cli/cli_options.h"
#include "images/lay_objects.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "platform/core/printer.h"
#include "platform/core/text_rasteriser.h"
#include "print/pattern_printout.h"

namespace lw::cli {

int RunChart(const TArgs& args, std::ostream& out, std::ostream& err) {
    auto usage = [&err](const std::string& problem) { return UsageError("chart", err, problem); };
    TPrintSettings settings;
    settings.ResetChoices();
    std::optional<std::vector<int32_t>> area;
    std::vector<std::string> files;
    std::string output;
    bool acceptNewer = false;
    TPaperSize paper = TPaperSize::A4;
    double fabric = 0;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--area" || a == "--scale" || a == "--margins" || a == "--key" ||
            a == "--page" || a == "--fabric" || a == "--orientation" || a == "--mode") {
            if (i + 1 >= args.size()) return usage(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "-o") {
                if (v.empty()) return usage("-o needs a file name");
                output = v;
            } else if (a == "--area") {
                settings.AreaAll = v == "all";
                settings.AreaManual = false;
                if (v != "auto" && v != "all") {
                    area = ParseList(v, 4);
                    if (!area)
                        return usage("--area must be auto, all or X0,Y0,X1,Y1, not \"" + v + "\"");
                    settings.AreaManual = true;
                }
            } else if (a == "--scale") {
                settings.ScaleFit = v == "fit";
                settings.ScaleManual = !settings.ScaleFit;
                if (settings.ScaleManual) {
                    const auto p = ParseInt(v);
                    if (!p || *p <= 0)
                        return usage("--scale must be fit or a percentage above 0, not \"" + v +
                                     "\"");
                    settings.ScalePercent = *p;
                }
            } else if (a == "--margins") {
                const auto m = ParseList(v, 4);
                if (!m || (*m)[0] < 0 || (*m)[1] < 0 || (*m)[2] < 0 || (*m)[3] < 0)
                    return usage("--margins must be T,B,L,R in whole millimetres from 0, not \"" +
                                 v + "\"");
                settings.MarginTop = (*m)[0], settings.MarginBottom = (*m)[1];
                settings.MarginLeft = (*m)[2], settings.MarginRight = (*m)[3];
            } else if (a == "--key") {
                if (v != "each" && v != "own" && v != "sheets")
                    return usage("--key must be each, own or sheets");
                settings.KeyEachSheet = v != "own";
                settings.MasterKey = v != "sheets";
            } else if (a == "--orientation") {
                if (v == "portrait")
                    settings.Orientation = TChartOrientation::Portrait;
                else if (v == "landscape")
                    settings.Orientation = TChartOrientation::Landscape;
                else if (v == "auto")
                    settings.Orientation = TChartOrientation::Auto;
                else
                    return usage("--orientation must be portrait, landscape or auto");
            } else if (a == "--mode") {
                if (v != "symbols" && v != "colour" && v != "colour-symbols")
                    return usage("--mode must be symbols, colour or colour-symbols");
                settings.PrintColours = v != "symbols";
                settings.ColourSymbols = v == "colour-symbols";
            } else if (a == "--page") {
                if (v != "a4" && v != "letter") return usage("--page must be a4 or letter");
                paper = v == "letter" ? TPaperSize::Letter : TPaperSize::A4;
            } else {
                const auto n = ParseInt(v);
                if (!n || *n < 1 || *n > 100)
                    return usage("--fabric must be a count of 1..100 stitches per inch, not \"" +
                                 v + "\"");
                fabric = *n;
            }
        } else if (a == "--no-grid") {
            settings.PrintGrid = false;
        } else if (a == "--no-centre-marks") {
            settings.PrintCentreMarks = false;
        } else if (a == "--colours") {
            settings.PrintColours = true;
            settings.ColourSymbols = false;
        } else if (a == "--cover" || a == "--no-cover") {
            settings.Cover = a == "--cover";
        } else if (a == "--accept-newer") {
            acceptNewer = true;
        } else if (a.starts_with("-") && a.size() > 1) {
            return usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1) return usage(files.empty() ? "no design file" : "more than one file");
    if (output.empty()) return usage("no output file (-o OUT.pdf)");
    if (area) {
        settings.FromX = (*area)[0], settings.FromY = (*area)[1];
        settings.ToX = (*area)[2], settings.ToY = (*area)[3];
    }

    TDesign design;
    TDesignPalette palette;
    const TFileResult loaded =
        LoadDesignForTool(design, palette, files[0], acceptNewer, "prints", err);
    if (!loaded.Ok) return kExitFailure;
    // As the Print command: centre marks from the used area, which is also
    // the Auto Crop area.
    const TUsedArea used = GetUsedArea(design);
    SetPrintCentre(settings, used);
    settings.PrintMinX = used.MinX, settings.PrintMinY = used.MinY;
    settings.PrintMaxX = used.MaxX, settings.PrintMaxY = used.MaxY;

    // The design is thrown away afterwards, so the grid need not be restored.
    TPatternPrintout printout(design, palette, settings, fabric, [&palette](TDesign& d) {
        LayObjectsIntoGrid(d, palette, PlatformTextSource());
    });
    const TPrintResult result = PrintToPdf(output, paper, printout, {}, {files[0]});
    if (result.Outcome != TPrintOutcome::Printed) {
        if (printout.Failure == kPrintOutOfMemory) {
            err << "lindwell-tool chart: " << printout.Failure << " Nothing was written.\n";
            return kExitFailure;
        }
        if (!printout.Failure.empty()) return usage(printout.Failure);
        err << "lindwell-tool: " << result.Message << "\n";
        return kExitFailure;
    }
    NoteRepairs(loaded.Repaired, err);
    const TChartLayout& L = printout.Layout();
    auto sheets = [](int32_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? " sheet" : " sheets");
    };
    out << output << ": " << result.Pages << (result.Pages == 1 ? " sheet (" : " sheets (");
    if (L.CoverSheets) out << "a cover, ";
    out << sheets(L.ChartSheets(), "chart");
    if (L.KeySheets) out << ", " << sheets(L.KeySheets, "key");
    out << (L.Landscape ? "; landscape" : "; portrait") << ")\n";
    return kExitOk;
}

} // namespace lw::cli
