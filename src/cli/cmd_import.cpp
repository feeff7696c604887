// lindwell-tool import PICTURE -o OUT.tpz [--size WxH | --preset 0..7]
// [--colours N]: File / Import with the dialogs answered by the options, on
// the state of a freshly started program (default palette, 150 x 100). The
// design size is the preselected one (the first preset that holds the
// picture; the start size when none does) unless an option names one; N is
// 40 unless given. A refused picture writes nothing.
#include <optional>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "images/picture_import.h"
#include "model/design_file.h"
#include "model/design_ops.h"

namespace lw::cli {

namespace {

constexpr int kDefaultColours = 40;

// "WxH" naming one of the presets.
std::optional<int> PresetOfText(std::string_view text) {
    const auto size = ParsePair(text, 'x');
    if (!size) return std::nullopt;
    const int preset = PresetOfSize(size->first, size->second);
    if (preset < 0) return std::nullopt;
    return preset;
}

} // namespace

int RunImport(const TArgs& args, std::ostream& out, std::ostream& err) {
    auto usage = [&err](const std::string& problem) { return UsageError("import", err, problem); };
    std::vector<std::string> files;
    std::string output;
    std::optional<int> preset;
    int colours = kDefaultColours;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--size" || a == "--preset" || a == "--colours") {
            if (i + 1 >= args.size()) return usage(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "-o") {
                if (v.empty()) return usage("-o needs a file name");
                output = v;
            } else if (preset && a != "--colours") {
                return usage("give the design size once (--size or --preset)");
            } else if (a == "--size") {
                preset = PresetOfText(v);
                if (!preset)
                    return usage("--size must be one of the design sizes 150x100, 100x150, "
                                 "300x200, 200x300, 600x400, 400x600, 1200x800, 800x1200, not \"" +
                                 v + "\"");
            } else if (a == "--preset") {
                const auto p = ParseInt(v);
                if (!p || *p < 0 || *p >= int(SizePresets.size()))
                    return usage("--preset must be 0..7, not \"" + v + "\"");
                preset = *p;
            } else {
                const auto n = ParseInt(v);
                if (!n || *n < 1)
                    return usage("--colours must be a whole number of at least 1, not \"" + v +
                                 "\"");
                colours = std::min(*n, kMaxImportColours);
            }
        } else if (a.starts_with("-") && a.size() > 1) {
            return usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1)
        return usage(files.empty() ? "no picture file" : "more than one picture");
    if (output.empty()) return usage("no output design (-o OUT.tpz)");

    const TDecodedPicture decoded = DecodePictureFile(files[0]);
    if (!decoded.Ok()) {
        err << "lindwell-tool: " << files[0] << ": " << PictureErrorText(decoded) << "\n";
        return kExitFailure;
    }
    TDesign design;
    TDesignPalette palette;
    if (!design.IsValid()) {
        err << "lindwell-tool: not enough memory for a design\n";
        return kExitFailure;
    }
    if (!preset) {
        const int fits = PreselectedPreset(decoded.Picture.Width, decoded.Picture.Height);
        if (fits >= 0) preset = fits;
    }
    std::string error;
    if (preset && !SetDesignSize(design, *preset, &error)) {
        err << "lindwell-tool: " << error << "\n";
        return kExitFailure;
    }
    const std::vector<uint8_t> bmp =
        MakeImportBmp(decoded.Picture, design.DesignWidth, design.DesignHeight, colours);
    if (bmp.empty() || !ApplyImportBmp(bmp, colours, design, palette, nullptr)) {
        err << "lindwell-tool: " << files[0] << ": not enough memory to import the picture\n";
        return kExitFailure;
    }
    TSaveOptions options;
    options.Protected = {files[0]};
    const TFileResult saved = SaveDesign(design, palette, output, options);
    if (!saved.Ok) {
        err << "lindwell-tool: " << saved.Message << "\n";
        return kExitFailure;
    }
    out.flush();
    return kExitOk;
}

} // namespace lw::cli
