// lindwell-tool render FILE -o OUT.png [options]: loads FILE as the program
// would and writes the design window's first paint of it, pixel for pixel
// through the colour table. Nothing is written when an argument is bad, the
// file is refused or the picture cannot be written; OUT must not be FILE
// itself (also through a link).
#include "cli/render_command.h"

#include <optional>

#include "cli/cells_picture.h"
#include "cli/cli_options.h"
#include "model/design_file.h"
#include "platform/core/png_io.h"
#include "platform/core/text_rasteriser.h"
#include "render/view_render.h"

namespace lw::cli {

int RunRender(const TArgs& args, std::ostream& out, std::ostream& err) {
    auto usage = [&err](const std::string& problem) { return UsageError("render", err, problem); };
    TRenderSettings settings;
    std::vector<std::string> files;
    std::string output;
    bool acceptNewer = false;
    bool cells = false;
    std::optional<std::pair<int32_t, int32_t>> scroll;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "-o" || a == "--zoom" || a == "--aspect" || a == "--view" || a == "--scroll") {
            if (!hasValue) return usage(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "-o") {
                if (v.empty()) return usage("-o needs a file name");
                output = v;
            } else if (a == "--zoom") {
                const auto level = ParseInt(v);
                if (!level || !ValidZoomLevel(*level))
                    return usage("--zoom must be a level 0..5 (100% .. 1200%), not \"" + v + "\"");
                settings.ZoomLevel = *level;
            } else if (a == "--aspect") {
                const auto p = ParsePair(v, ':');
                if (!p || !ValidAspect(p->first) || !ValidAspect(p->second))
                    return usage("X and Y must be a whole number between 1 and 20 (--aspect " + v +
                                 ")");
                settings.AspectX = p->first;
                settings.AspectY = p->second;
            } else if (a == "--view") {
                const auto p = ParsePair(v, 'x');
                if (!p || p->first < 1 || p->second < 1 || p->first > kMaxRenderSide ||
                    p->second > kMaxRenderSide)
                    return usage("--view must be WxH with sides 1.." +
                                 std::to_string(kMaxRenderSide) + ", not \"" + v + "\"");
                settings.Width = p->first;
                settings.Height = p->second;
            } else {
                const auto p = ParsePair(v, ',');
                if (!p || p->first < 0 || p->second < 0)
                    return usage("--scroll must be COL,ROW of whole numbers from 0, not \"" + v +
                                 "\"");
                scroll = p;
            }
        } else if (a == "--blocks") {
            settings.CrossesMode = false;
        } else if (a == "--symbols") {
            settings.SymbolView = true;
        } else if (a == "--no-grid") {
            settings.GridVisible = false;
        } else if (a == "--centre-marks") {
            settings.CentreMarksVisible = true;
        } else if (a == "--accept-newer") {
            acceptNewer = true;
        } else if (a == "--cells") {
            cells = true;
        } else if (a.starts_with("-") && a.size() > 1) {
            return usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1) return usage(files.empty() ? "no design file" : "more than one file");
    if (output.empty()) return usage("no output picture (-o OUT.png)");

    TDesign design;
    TDesignPalette palette;
    const TFileResult loaded =
        LoadDesignForTool(design, palette, files[0], acceptNewer, "renders", err);
    if (!loaded.Ok) return kExitFailure;
    if (cells) {
        const std::vector<uint32_t> picture = CellsPicture(design, palette);
        std::string error;
        if (!WritePng(output, design.DesignWidth, design.DesignHeight, picture.data(), &error)) {
            err << "lindwell-tool: " << error << "\n";
            return kExitFailure;
        }
        NoteRepairs(loaded.Repaired, err);
        return kExitOk;
    }
    if (scroll) {
        if (scroll->first >= design.DesignWidth || scroll->second >= design.DesignHeight)
            return usage("--scroll " + std::to_string(scroll->first) + "," +
                         std::to_string(scroll->second) + " is outside the " +
                         std::to_string(design.DesignWidth) + " x " +
                         std::to_string(design.DesignHeight) + " design");
        settings.XPos = scroll->first;
        settings.YPos = scroll->second;
    }

    const std::vector<uint32_t> picture =
        RenderViewArgb(design, palette, settings, {}, &PlatformTextSource());
    if (picture.empty()) {
        err << "lindwell-tool: the view could not be rendered\n";
        return kExitFailure;
    }
    std::string error;
    TSafeWriteOptions options;
    options.Protected = {files[0]};
    if (!WritePng(output, settings.Width, settings.Height, picture.data(), &error, options)) {
        err << "lindwell-tool: " << error << "\n";
        return kExitFailure;
    }
    NoteRepairs(loaded.Repaired, err);
    out.flush();
    return kExitOk;
}

} // namespace lw::cli
