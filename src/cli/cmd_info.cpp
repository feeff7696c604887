// lindwell-tool info FILE: a short description of a design file.
#include "cli/commands.h"
#include "cli/file_summary.h"

namespace lw::cli {

int RunInfo(const TArgs& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0].starts_with("--")) return UsageError("info", err);
    TDesignFileImage image;
    if (!ReadForInspection(args[0], image, err)) return kExitFailure;

    const bool current = image.Layout == TFileLayout::Current;
    int text = 0, bitmap = 0, other = 0;
    for (const auto& o : image.Objects)
        ++(o->Kind == kObjectText ? text : o->Kind == kObjectBitmap ? bitmap : other);
    const TCellStats stats = CellStats(image);

    out << "file: " << args[0] << "\n";
    out << "version: " << VersionText(image.Version);
    if (CompareSixByteReals(image.Version, kVersion1197) > 0) out << ", later than this program";
    out << "\n";
    out << "layout: "
        << (current          ? "current"
            : image.HasNames ? "old 16-colour, with names"
                             : "old 16-colour, without names")
        << "\n";
    out << "size: " << image.Width << " x " << image.Height << "\n";
    out << "title: " << (current ? QuotedText(image.Title, sizeof image.Title) : "(none)") << "\n";
    out << "colours used: " << ColoursUsed(image, stats) << "\n";
    out << "stitched cells: " << stats.Stitched << "\n";
    out << "cells with back stitches: " << stats.WithMask << "\n";
    out << "back lines: " << image.BackLines.size() << "\n";
    out << "objects: " << image.Objects.size() << " (" << text << " text, " << bitmap << " bitmap, "
        << other << " other)\n";
    const TExtraCounts extras = ExtraCounts(image);
    out << "part stitches: " << extras.Quarters + extras.Petites + extras.Tents << " ("
        << extras.Quarters << " quarter, " << extras.Petites << " petite, " << extras.Tents
        << " tent)\n";
    out << "French knots: " << extras.Knots << "\n";
    out << "beads: " << extras.Beads << "\n";
    out << "fabric: " << FabricCountText(image.Fabric.Count) << "-count, "
        << FabricColourName(image.Fabric.Colour)
        << (image.FabricStored ? "" : " (the default: the file stores none)") << "\n";
    if (image.Repaired) out << "repaired values: " << image.Repaired << "\n";
    if (image.TrailingBytes) out << "ignored trailing bytes: " << image.TrailingBytes << "\n";
    return kExitOk;
}

} // namespace lw::cli
