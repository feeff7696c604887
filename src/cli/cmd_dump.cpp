// lindwell-tool dump FILE: everything the file holds as stable, line-based
// text, one record per line, for diffs and tests. The cells are summarised
// by a digest and counts; pictures by their size and a digest of their
// palette indices in row order. Symbol numbers are shown as stored; one whose
// low byte names no symbol was read as the entry's own number, and its line
// ends with "repaired-from" and the number the file holds. Part-stitch cells
// (their quarters' colours, petite bits and tents), French knots and beads
// are listed one a line, on their cell or half-grid point.
#include <sstream>

#include "cli/commands.h"
#include "cli/file_summary.h"
#include "platform/raster/colour_table.h"

namespace lw::cli {
namespace {

const char* KindName(uint8_t kind) {
    return kind == kObjectText ? "text" : kind == kObjectBitmap ? "bitmap" : "kind";
}

void DumpObject(std::ostream& out, size_t index, const TDesignObject& o) {
    out << "object " << index << " " << KindName(o.Kind);
    if (o.Kind != kObjectText && o.Kind != kObjectBitmap) out << " " << int(o.Kind);
    out << " at " << o.X << " " << o.Y << " extent " << o.W << " " << o.H;
    if (o.Kind == kObjectText) {
        const TLogFont& f = o.Font;
        out << " colour " << int(o.Colour) << " text " << QuotedText(o.Text, sizeof o.Text)
            << " font " << f.lfHeight << " " << f.lfWidth << " " << f.lfEscapement << " "
            << f.lfOrientation << " " << f.lfWeight << " " << int(f.lfItalic) << " "
            << int(f.lfUnderline) << " " << int(f.lfStrikeOut) << " " << int(f.lfCharSet) << " "
            << int(f.lfOutPrecision) << " " << int(f.lfClipPrecision) << " " << int(f.lfQuality)
            << " " << int(f.lfPitchAndFamily) << " "
            << QuotedText(f.lfFaceName, sizeof f.lfFaceName);
    } else if (o.Kind == kObjectBitmap && o.Image) {
        TFnv1a digest;
        for (int32_t y = 0; y < o.Image->Height(); ++y)
            for (int32_t x = 0; x < o.Image->Width(); ++x)
                digest.Add(uint8_t(DesignEntryOfPixel(o.Image->Pixel(x, y))));
        out << " picture " << o.Image->Width() << " " << o.Image->Height() << " fnv1a64 "
            << digest.Hex();
    }
    out << "\n";
}

// Part-stitch cells in file order, then knots and beads in set order.
void DumpExtras(std::ostream& out, const TDesignFileImage& image) {
    const TExtraCounts counts = ExtraCounts(image);
    int64_t cells = 0;
    std::ostringstream lines;
    if (image.PartGrid)
        for (int32_t x = 0; x < image.Width; ++x)
            for (int32_t y = 0; y < image.Height; ++y) {
                const auto& c = *reinterpret_cast<const TPartCell*>(image.PartGrid->At(x, y));
                if (c.IsEmpty()) continue;
                lines << "part " << cells++ << " " << x << " " << y << " quarters "
                      << int(c.Quarter[0]) << " " << int(c.Quarter[1]) << " " << int(c.Quarter[2])
                      << " " << int(c.Quarter[3]) << " petite " << int(c.Petite) << " fall "
                      << int(c.TentFall) << " rise " << int(c.TentRise) << "\n";
            }
    out << "parts " << cells << " quarters " << counts.Quarters << " petites " << counts.Petites
        << " tents " << counts.Tents << "\n"
        << lines.str();
    out << "knots " << image.Knots.Count() << "\n";
    int64_t i = 0;
    for (const TPointStitch& k : image.Knots.All())
        out << "knot " << i++ << " " << k.X << " " << k.Y << " colour " << int(k.Colour) << "\n";
    out << "beads " << image.Beads.Count() << "\n";
    i = 0;
    for (const TPointStitch& b : image.Beads.All())
        out << "bead " << i++ << " " << b.X << " " << b.Y << " colour " << int(b.Colour) << " size "
            << int(b.Size) << "\n";
}

} // namespace

int RunDump(const TArgs& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0].starts_with("--")) return UsageError("dump", err);
    TDesignFileImage image;
    if (!ReadForInspection(args[0], image, err)) return kExitFailure;
    const bool current = image.Layout == TFileLayout::Current;

    out << "lindwell-dump 1\n";
    out << "version " << VersionText(image.Version) << "\n";
    out << "layout " << (current ? "current" : "old16") << "\n";
    out << "size " << image.Width << " " << image.Height << "\n";
    if (current) out << "title " << QuotedText(image.Title, sizeof image.Title) << "\n";

    out << "colours " << image.PaletteCount << "\n";
    for (int i = 0; i < image.PaletteCount; ++i) {
        const TPaletteEntry& e = image.Colours[size_t(i)];
        out << "colour " << i << " " << int(e.Red) << " " << int(e.Green) << " " << int(e.Blue)
            << " flags " << int(e.Flags) << "\n";
    }
    out << "names " << (image.HasNames ? image.PaletteCount - 1 : 0) << "\n";
    if (image.HasNames)
        for (int i = 1; i < image.PaletteCount; ++i)
            out << "name " << i << " " << QuotedText(image.Names[size_t(i)].data(), 31) << "\n";
    out << "symbols " << (current ? kPaletteEntries - 1 : 0) << "\n";
    // A number the reader mended shows what the file holds after it.
    auto repaired = image.RepairedSymbols.begin();
    if (current)
        for (int i = 1; i < kPaletteEntries; ++i) {
            out << "symbol " << i << " " << image.Symbols[size_t(i)];
            if (repaired != image.RepairedSymbols.end() && repaired->first == i)
                out << " repaired-from " << (repaired++)->second;
            out << "\n";
        }

    const TCellStats stats = CellStats(image);
    out << "cells " << int64_t(image.Width) * image.Height << " fnv1a64 " << stats.Digest << "\n";
    out << "cells.stitched " << stats.Stitched << "\n";
    out << "cells.backstitched " << stats.WithMask << " top " << stats.MaskBits[0] << " left "
        << stats.MaskBits[1] << " fall " << stats.MaskBits[2] << " rise " << stats.MaskBits[3]
        << "\n";
    for (int c = 1; c < 256; ++c)
        if (stats.ByColour[size_t(c)])
            out << "cells.colour " << c << " " << stats.ByColour[size_t(c)] << "\n";

    out << "backlines " << image.BackLines.size() << "\n";
    for (size_t i = 0; i < image.BackLines.size(); ++i) {
        const TBackLine& l = *image.BackLines[i];
        out << "backline " << i << " " << l.X1 << " " << l.Y1 << " " << l.X2 << " " << l.Y2
            << " colour " << int(l.Colour) << "\n";
    }
    out << "objects " << image.Objects.size() << "\n";
    for (size_t i = 0; i < image.Objects.size(); ++i)
        DumpObject(out, i, *image.Objects[i]);
    const TRgb fabric = image.Fabric.Colour;
    out << "fabric " << FabricCountText(image.Fabric.Count) << " colour " << int(fabric.Red) << " "
        << int(fabric.Green) << " " << int(fabric.Blue)
        << (image.FabricStored ? " stored" : " default") << "\n";
    DumpExtras(out, image);
    out << "trailing " << image.TrailingBytes << "\n";
    out << "repaired " << image.Repaired << "\n";
    return kExitOk;
}

} // namespace lw::cli
