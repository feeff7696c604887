#include "oxs/oxs_export.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "images/lay_objects.h"
#include "oxs/oxs_format.h"
#include "palette/thread_catalogue.h"
#include "platform/core/xml_stream.h"

namespace lw {

namespace {

// Colour bytes outside the palette show as the fabric; they are written so.
uint8_t Entry(uint8_t colour) {
    return colour < kPaletteEntries ? colour : 0;
}

bool LineInDesign(const TBackLine& l, const TDesign& d) {
    auto in = [](int32_t v, int32_t max) { return v >= 0 && v <= max; };
    return in(l.X1, d.DesignWidth) && in(l.X2, d.DesignWidth) && in(l.Y1, d.DesignHeight) &&
           in(l.Y2, d.DesignHeight);
}

std::string Hex(TRgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.Red, c.Green, c.Blue);
    return text;
}

std::string Plural(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Palette items: 0 the cloth, then the entries in use, then (when needed and
// no entry in use is pure black) the item of the mask strokes.
struct TItems {
    std::array<int, kPaletteEntries> OfEntry{}; // item of each entry in use, else 0
    std::vector<int> Entries{0};                // entry of each item; -1 for the mask item
    int MaskItem = 0;
};

TItems MakeItems(const TDesign& d, const TDesignPalette& palette, const TCellArray& stitches) {
    std::array<bool, kPaletteEntries> used{};
    bool masks = false;
    for (int32_t x = 0; x < d.DesignWidth; ++x) {
        const auto* column = reinterpret_cast<const TStitchCell*>(stitches.At(x, 0));
        const uint8_t* back = d.BackColumn(x);
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            used[Entry(column[y].UpperColour)] = true;
            used[Entry(column[y].LowerColour)] = true;
            masks = masks || (back[y] & 0x0F) != 0;
        }
    }
    for (int32_t i = 0; i < d.BackLines->Count(); ++i) {
        const TBackLine& l = *static_cast<const TBackLine*>(d.BackLines->Item(i));
        if (LineInDesign(l, d)) used[Entry(l.Colour)] = true;
    }
    if (d.PartGrid)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const TPartCell* column = d.PartColumn(x);
            for (int32_t y = 0; y < d.DesignHeight; ++y)
                for (int slot = 0; slot < kPartSlots; ++slot)
                    used[Entry(column[y].SlotColour(slot))] = true;
        }
    for (const TPointStitches* points : {&d.Knots, &d.Beads})
        for (const TPointStitch& p : points->All())
            if (d.InHalfGrid(p.X, p.Y)) used[Entry(p.Colour)] = true;
    TItems items;
    for (int e = 1; e < kPaletteEntries; ++e) {
        if (!used[e]) continue;
        items.OfEntry[e] = int(items.Entries.size());
        items.Entries.push_back(e);
        if (masks && !items.MaskItem && palette.ColourOf(e) == kMaskRgb)
            items.MaskItem = items.OfEntry[e];
    }
    if (masks && !items.MaskItem) {
        items.MaskItem = int(items.Entries.size());
        items.Entries.push_back(-1);
    }
    return items;
}

void WritePaletteItem(TXmlWriter& w, const TDesignPalette& palette, TRgb cloth, int item,
                      int entry) {
    w.StartElement("palette_item");
    w.Attribute("index", item);
    if (entry < 0) { // the mask strokes
        w.Attribute("number", "DMC 310");
        w.Attribute("name", "Black");
        w.Attribute("color", Hex(kMaskRgb));
    } else if (entry == 0) {
        w.Attribute("number", "cloth");
        w.Attribute("name", "cloth");
        w.Attribute("color", Hex(cloth));
    } else {
        // A thread: its brand and number, and the catalogue's colour name
        // where there is one. A name of the user's own is the name.
        const std::string name = XmlSafeText(TrimmedName(palette.Names[entry]));
        const TThreadReference thread = ParseThreadReference(name);
        const TCatalogueThread* known = FindThread(thread.Brand, thread.Number);
        if (known != nullptr || (thread.Prefixed && !thread.Number.empty())) {
            w.Attribute("number",
                        std::string(BrandPrefix(thread.Brand)) + " " + std::string(thread.Number));
            w.Attribute("name", known != nullptr && !known->Name.empty()
                                    ? std::string(known->Name)
                                    : std::string(thread.Number));
        } else {
            w.Attribute("name", name);
        }
        w.Attribute("color", Hex(palette.ColourOf(entry)));
        if (const char32_t c = OxsSymbolCharacter(palette.ShownSymbol(entry))) {
            w.Attribute("symbol", int64_t{c});
            // Without a font name a reader takes the number for a glyph of
            // its own symbol font.
            w.Attribute("fontname", kOxsSymbolFont);
        }
    }
    w.EndElement();
}

void WriteBackStitch(TXmlWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int item,
                     int64_t& sequence) {
    w.StartElement("backstitch");
    w.Attribute("x1", x1);
    w.Attribute("y1", y1);
    w.Attribute("x2", x2);
    w.Attribute("y2", y2);
    w.Attribute("palindex", item);
    w.Attribute("objecttype", "backstitch");
    w.Attribute("sequence", sequence++);
    w.EndElement();
}

// A half-grid coordinate in cells: 7 is "3.5".
std::string HalfCells(int32_t half) {
    return std::to_string(half / 2) + (half % 2 ? ".5" : "");
}

void WriteObject(TXmlWriter& w, int32_t halfX, int32_t halfY, int item, const std::string& type) {
    w.StartElement("object");
    w.Attribute("x1", HalfCells(halfX));
    w.Attribute("y1", HalfCells(halfY));
    w.Attribute("palindex", item);
    w.Attribute("objecttype", type);
}

// "bead" without a size, else "bead2.5mm" and the like.
std::string BeadType(uint8_t tenths) {
    if (tenths == 0) return "bead";
    return "bead" + std::to_string(tenths / 10) +
           (tenths % 10 ? "." + std::to_string(tenths % 10) : std::string()) + "mm";
}

// Quarters and petites as "quarter" objects at their quarter's top-left
// corner (petit tells which), knots and beads at their points; see
// oxs_read.cpp for where the forms come from. Tents go with the part
// stitches. Nothing is written for a design without any.
void WriteOrnaments(TXmlWriter& w, const TDesign& d, const TItems& items) {
    const auto item = [&items](uint8_t colour) { return items.OfEntry[Entry(colour)]; };
    const auto hasQuarters = [&d] {
        for (int32_t x = 0; d.PartGrid && x < d.DesignWidth; ++x)
            for (int32_t y = 0; y < d.DesignHeight; ++y) {
                const TPartCell& c = d.PartColumn(x)[y];
                if (c.Quarter[0] | c.Quarter[1] | c.Quarter[2] | c.Quarter[3]) return true;
            }
        return false;
    };
    if (d.Knots.Empty() && d.Beads.Empty() && !hasQuarters()) return;
    w.StartElement("ornaments_inc_knots_and_beads");
    for (int32_t y = 0; d.PartGrid && y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const TPartCell& c = d.PartColumn(x)[y];
            for (int q = 0; q < 4; ++q) {
                const int i = item(c.Quarter[q]);
                if (i == 0) continue;
                WriteObject(w, 2 * x + (q & 1), 2 * y + (q >> 1), i, "quarter");
                w.Attribute("petit", c.IsPetite(q) ? "true" : "false");
                w.EndElement();
            }
        }
    for (const TPointStitch& p : d.Knots.All())
        if (d.InHalfGrid(p.X, p.Y) && item(p.Colour)) {
            WriteObject(w, p.X, p.Y, item(p.Colour), "knot");
            w.EndElement();
        }
    for (const TPointStitch& p : d.Beads.All())
        if (d.InHalfGrid(p.X, p.Y) && IsBeadPoint(p.X, p.Y) && item(p.Colour)) {
            WriteObject(w, p.X, p.Y, item(p.Colour), BeadType(p.Size));
            w.EndElement();
        }
    w.EndElement();
}

void WriteDocument(TXmlWriter& w, const TDesign& d, const TDesignPalette& palette,
                   std::vector<std::string>& notes, const TCellArray* stitches,
                   double fabricCount) {
    const TCellArray& grid = stitches ? *stitches : *d.StitchGrid;
    const TItems items = MakeItems(d, palette, grid);
    auto cell = [&grid](int32_t x, int32_t y) {
        return *reinterpret_cast<const TStitchCell*>(grid.At(x, y));
    };
    auto item = [&items](uint8_t colour) { return items.OfEntry[Entry(colour)]; };

    if (!(fabricCount > 0)) fabricCount = d.Fabric.Count;
    const TRgb cloth = ShownFabricColour(d.Fabric, palette.ColourOf(0));
    w.StartElement("chart");
    w.StartElement("properties");
    w.Attribute("oxsversion", "1.0");
    w.Attribute("software", kOxsSoftware);
    w.Attribute("chartheight", d.DesignHeight);
    w.Attribute("chartwidth", d.DesignWidth);
    w.Attribute("charttitle",
                XmlSafeText({d.DesignTitle, strnlen(d.DesignTitle, sizeof d.DesignTitle)}));
    // A design knows no author, copyright or instructions: written empty, as
    // readers expect them.
    w.Attribute("author", "");
    w.Attribute("copyright", "");
    w.Attribute("instructions", "");
    w.Attribute("stitchesperinch", FabricCountText(fabricCount));
    w.Attribute("stitchesperinch_y", FabricCountText(fabricCount));
    w.Attribute("palettecount", int64_t(items.Entries.size()) - 1);
    w.EndElement();

    w.StartElement("palette");
    for (size_t i = 0; i < items.Entries.size(); ++i)
        WritePaletteItem(w, palette, cloth, int(i), items.Entries[i]);
    w.EndElement();

    w.StartElement("fullstitches");
    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const TStitchCell c = cell(x, y);
            if (item(c.UpperColour) == 0 || c.UpperColour != c.LowerColour) continue;
            w.StartElement("stitch");
            w.Attribute("x", x);
            w.Attribute("y", y);
            w.Attribute("palindex", item(c.UpperColour));
            w.EndElement();
        }
    w.EndElement();

    w.StartElement("partstitches");
    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const TStitchCell c = cell(x, y);
            const int upper = item(c.UpperColour), lower = item(c.LowerColour);
            if (upper == lower) continue; // empty, or a full cross
            w.StartElement("partstitch");
            w.Attribute("x", x);
            w.Attribute("y", y);
            if (c.Diagonal == 0) { // lower-left and upper-right
                w.Attribute("palindex1", lower);
                w.Attribute("palindex2", upper);
                w.Attribute("direction", 1);
            } else { // upper-left and lower-right
                w.Attribute("palindex1", upper);
                w.Attribute("palindex2", lower);
                w.Attribute("direction", 2);
            }
            w.EndElement();
        }
    // Tent stitches as the format's own half stitches: direction 3 along the
    // bottom-left to top-right diagonal, 4 along the other.
    for (int32_t y = 0; d.PartGrid && y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const TPartCell& c = d.PartColumn(x)[y];
            const std::pair<uint8_t, int> tents[] = {{c.TentRise, 3}, {c.TentFall, 4}};
            for (const auto& [colour, direction] : tents) {
                if (item(colour) == 0) continue;
                w.StartElement("partstitch");
                w.Attribute("x", x);
                w.Attribute("y", y);
                w.Attribute("palindex1", item(colour));
                w.Attribute("palindex2", 0);
                w.Attribute("direction", direction);
                w.EndElement();
            }
        }
    w.EndElement();

    w.StartElement("backstitches");
    int64_t sequence = 0;
    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const uint8_t mask = d.Back(x, y);
            const int m = items.MaskItem;
            if (mask & bsTop) WriteBackStitch(w, x, y, x + 1, y, m, sequence);
            if (mask & bsLeft) WriteBackStitch(w, x, y, x, y + 1, m, sequence);
            if (mask & bsFall) WriteBackStitch(w, x, y, x + 1, y + 1, m, sequence);
            if (mask & bsRise) WriteBackStitch(w, x + 1, y, x, y + 1, m, sequence);
        }
    int64_t outside = 0;
    for (int32_t i = 0; i < d.BackLines->Count(); ++i) {
        const TBackLine& l = *static_cast<const TBackLine*>(d.BackLines->Item(i));
        if (!LineInDesign(l, d)) {
            ++outside;
            continue;
        }
        WriteBackStitch(w, l.X1, l.Y1, l.X2, l.Y2, item(l.Colour), sequence);
    }
    w.EndElement();
    WriteOrnaments(w, d, items);

    if (outside)
        notes.push_back(Plural(outside, "back line reaches", "back lines reach") +
                        " beyond the design and " + (outside == 1 ? "was" : "were") + " left out.");
}

} // namespace

std::vector<uint8_t> OxsDocument(const TDesign& d, const TDesignPalette& palette,
                                 std::vector<std::string>& notes, const TCellArray* stitches,
                                 double fabricCount) {
    TXmlWriter w;
    WriteDocument(w, d, palette, notes, stitches, fabricCount);
    return w.Finish();
}

std::unique_ptr<TCellArray> GridWithObjects(TDesign& design, const TDesignPalette& palette,
                                            TTextSource& text, bool& ok) {
    ok = true;
    if (!design.DesignObjects || design.DesignObjects->Count() == 0) return nullptr;
    const TCellArray& own = *design.StitchGrid;
    std::unique_ptr<TCellArray> laid = NewCellArray(own.ElemSize(), own.Count1(), own.Count2());
    if (!laid) {
        ok = false;
        return nullptr;
    }
    std::memcpy(laid->Data(), own.Data(), own.ByteSize());
    // LayObjectsIntoGrid works on the design's own grid: lend it the copy.
    std::swap(design.StitchGrid, laid);
    try {
        LayObjectsIntoGrid(design, palette, text);
    } catch (...) {
        std::swap(design.StitchGrid, laid);
        throw;
    }
    std::swap(design.StitchGrid, laid);
    return laid;
}

TOxsExportResult ExportOxs(TDesign& design, const TDesignPalette& palette, TTextSource& text,
                           const std::string& path, const TSafeWriteOptions& options,
                           double fabricCount) {
    TOxsExportResult result;
    const std::string failed = "Could not save \"" + path + "\": ";
    if (!design.IsValid()) {
        result.Message = failed + "the design is incomplete.";
        return result;
    }
    try {
        bool laidOk = false;
        const std::unique_ptr<TCellArray> laid = GridWithObjects(design, palette, text, laidOk);
        if (!laidOk) {
            result.Message = failed + "not enough memory to lay the objects into the chart.";
            return result;
        }
        int64_t texts = 0, pictures = 0;
        for (int32_t i = 0; i < design.DesignObjects->Count(); ++i)
            ++(design.ObjectAt(i).Kind == kObjectText ? texts : pictures);
        if (texts + pictures) {
            std::string laidNote;
            if (texts) laidNote = Plural(texts, "text object", "text objects");
            if (texts && pictures) laidNote += " and ";
            if (pictures) laidNote += Plural(pictures, "picture object", "picture objects");
            result.Notes.push_back(laidNote + (texts + pictures == 1 ? " was" : " were") +
                                   " laid into the chart as full crosses: OXS holds no objects.");
        }
        // Written as it is made: the file of a large design is several
        // hundred megabytes.
        std::vector<std::string> notes;
        const TWriteOutcome written = WriteFileSafely(
            path,
            [&](TByteSink& sink) {
                notes.clear();
                TXmlWriter w([&sink](std::span<const uint8_t> piece) {
                    sink.Write(piece.data(), piece.size());
                });
                WriteDocument(w, design, palette, notes, laid.get(), fabricCount);
                w.Finish();
            },
            options);
        result.Notes.insert(result.Notes.end(), notes.begin(), notes.end());
        result.Ok = written.Ok;
        result.Message = written.Message;
    } catch (const std::bad_alloc&) {
        result.Ok = false;
        result.Message = failed + "not enough memory.";
    }
    if (!result.Ok) result.Notes.clear();
    return result;
}

} // namespace lw
