// lindwell-tool import PICTURE -o OUT.tpz [--size WxH | --preset 0..7]
// [--colours N] [--cleanup off|normal|strong] [--background off|auto|R,G,B]
// [--dither none|light] [--crop X,Y,W,H] [--fabric COUNT]: File / Import
// with the dialogs and the preview answered by the options, on the state of
// a freshly started program (default palette, 150 x 100). The design size is
// the preselected one (the first preset that holds the picture, after the
// crop; the start size when none does) unless an option names one; N is 40
// unless given; the preview's choices are its defaults unless given. The
// preview's figures are printed. A refused picture writes nothing.
#include <algorithm>
#include <optional>
#include <vector>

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

// One preview choice; an empty text when it was understood, else the problem.
std::string ReadChoice(const std::string& option, const std::string& v, TImportOptions& o) {
    if (option == "--cleanup") {
        if (v == "off")
            o.Cleanup = TCleanup::Off;
        else if (v == "normal")
            o.Cleanup = TCleanup::Normal;
        else if (v == "strong")
            o.Cleanup = TCleanup::Strong;
        else
            return "--cleanup must be off, normal or strong, not \"" + v + "\"";
    } else if (option == "--background") {
        const auto rgb = ParseList(v, 3);
        if (v == "off")
            o.Background = TBackground::Off;
        else if (v == "auto")
            o.Background = TBackground::Auto;
        else if (rgb && std::ranges::all_of(*rgb, [](int32_t c) { return c >= 0 && c <= 255; })) {
            o.Background = TBackground::Colour;
            o.BackgroundColour = {uint8_t((*rgb)[0]), uint8_t((*rgb)[1]), uint8_t((*rgb)[2])};
        } else {
            return "--background must be off, auto or R,G,B (0..255 each), not \"" + v + "\"";
        }
    } else if (option == "--dither") {
        if (v == "none")
            o.Dither = TDither::None;
        else if (v == "light")
            o.Dither = TDither::Light;
        else
            return "--dither must be none or light, not \"" + v + "\"";
    } else if (option == "--crop") {
        const auto r = ParseList(v, 4);
        if (!r || (*r)[0] < 0 || (*r)[1] < 0 || (*r)[2] < 1 || (*r)[3] < 1)
            return "--crop must be X,Y,W,H with X, Y at least 0 and W, H at least 1, not \"" + v +
                   "\"";
        o.Crop = TCropRect{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
    } else if (option == "--fabric") {
        const auto count = ParseInt(v);
        if (!count || *count < 1 || *count > 100)
            return "--fabric must be a fabric count of 1..100 stitches per inch, not \"" + v + "\"";
        o.FabricCount = *count;
    }
    return {};
}

bool IsChoice(const std::string& a) {
    return a == "--cleanup" || a == "--background" || a == "--dither" || a == "--crop" ||
           a == "--fabric";
}

} // namespace

int RunImport(const TArgs& args, std::ostream& out, std::ostream& err) {
    auto usage = [&err](const std::string& problem) { return UsageError("import", err, problem); };
    std::vector<std::string> files;
    std::string output;
    std::optional<int> preset;
    int colours = kDefaultColours;
    TImportOptions choices;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--size" || a == "--preset" || a == "--colours" || IsChoice(a)) {
            if (i + 1 >= args.size()) return usage(a + " needs a value");
            const std::string& v = args[++i];
            if (IsChoice(a)) {
                const std::string problem = ReadChoice(a, v, choices);
                if (!problem.empty()) return usage(problem);
            } else if (a == "-o") {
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
    // A crop beside the picture would silently import the whole picture.
    if (const auto& c = choices.Crop;
        c && CropOffPicture(*c, decoded.Picture.Width, decoded.Picture.Height))
        return usage("--crop " +
                     CropOffPictureText(*c, decoded.Picture.Width, decoded.Picture.Height));
    TDesign design;
    TDesignPalette palette;
    if (!design.IsValid()) {
        err << "lindwell-tool: not enough memory for a design\n";
        return kExitFailure;
    }
    if (!preset) {
        TCropRect whole{0, 0, decoded.Picture.Width, decoded.Picture.Height};
        const TCropRect part = ClipCrop(choices.Crop.value_or(whole), whole.Width, whole.Height);
        const int fits = PreselectedPreset(part.Width, part.Height);
        if (fits >= 0) preset = fits;
    }
    std::string error;
    if (preset && !SetDesignSize(design, *preset, &error)) {
        err << "lindwell-tool: " << error << "\n";
        return kExitFailure;
    }
    const TImportPattern pattern = MakeImportPattern(decoded.Picture, design.DesignWidth,
                                                     design.DesignHeight, colours, choices);
    if (pattern.Empty() || !ApplyImportPattern(pattern, colours, design, palette, nullptr)) {
        err << "lindwell-tool: " << files[0] << ": not enough memory to import the picture\n";
        return kExitFailure;
    }
    design.Fabric.Count = choices.FabricCount;
    TSaveOptions options;
    options.Protected = {files[0]};
    const TFileResult saved = SaveDesign(design, palette, output, options);
    if (!saved.Ok) {
        err << "lindwell-tool: " << saved.Message << "\n";
        return kExitFailure;
    }
    out << FiguresText(PatternFigures(pattern, choices.FabricCount), choices.FabricCount);
    out.flush();
    return kExitOk;
}

} // namespace lw::cli
