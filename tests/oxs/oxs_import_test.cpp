// Import of OXS files: the part stitches' triangles as the renderer draws
// them, the size chosen, the palette entries, back stitches as masks or
// lines, the notes, and the refusal table of damaged and hostile files.
#include <filesystem>
#include <fstream>

#include "oxs_fixture.h"
#include "render/view_fixture.h"

namespace lw::test {
namespace {

// Items: 1 "DMC 310" (a near black), 2 "DMC 3713", 3 an Anchor thread, 4 pure
// black, 5 a name only.
const char* const kPalette = R"(<palette>
 <palette_item index="0" number="cloth" name="cloth" color="F0F0E0"/>
 <palette_item index="1" number="DMC 310" name="Black" color="2C3225" symbol="65"/>
 <palette_item index="2" number="DMC    3713" name="Pink" color="AD949F" symbol="9632"/>
 <palette_item index="3" number="Anchor 403" name="Coal" color="101010" symbol="A"/>
 <palette_item index="4" number="DMC 310" color="000000"/>
 <palette_item index="5" name="Sky blue" color="#87CEEB" symbol="x y"/>
</palette>
)";

std::string Chart(const std::string& body, int w = 150, int h = 100,
                  const std::string& palette = kPalette) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chart>\n<properties oxsversion=\"1.0\" "
           "chartwidth=\"" +
           std::to_string(w) + "\" chartheight=\"" + std::to_string(h) +
           "\" charttitle=\"Piggies\"/>\n" + palette + body + "</chart>\n";
}

// ---- part stitches --------------------------------------------------------------------

// Where each palindex lands, seen on the cell image the design window shows.
TEST(OxsImport, PartStitchTrianglesLieWhereTheFormatPutsThem) {
    struct TCase {
        int Direction;
        TPoint First, Second; // pixels of palindex1's and palindex2's triangles
    };
    // At 1200% a cell is 24 pixels; points near the named corners.
    const TCase cases[] = {{1, {2, 21}, {21, 2}}, {2, {2, 2}, {21, 21}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.Direction));
        TImported in;
        Import(Chart("<partstitches><partstitch x=\"3\" y=\"4\" palindex1=\"1\" palindex2=\"2\" "
                     "direction=\"" +
                     std::to_string(c.Direction) + "\"/></partstitches>"),
               in);
        ViewFixture f;
        f.view.CrossesMode = false;
        f.Zoom(5);
        const TStitchCell cell = in.Design.Stitch(3, 4);
        const TCellImage image =
            f.cells.CellImage(cell.UpperColour, cell.LowerColour, cell.Diagonal, false);
        ASSERT_TRUE(image);
        ASSERT_EQ(image.Bitmap->Width(), 24);
        EXPECT_EQ(image.Bitmap->Pixel(c.First.X, c.First.Y), DesignPixel(1)) << "palindex1";
        EXPECT_EQ(image.Bitmap->Pixel(c.Second.X, c.Second.Y), DesignPixel(2)) << "palindex2";
    }
}

TEST(OxsImport, StitchesGoOverEachOtherInFileOrder) {
    TImported in;
    Import(Chart(R"(<fullstitches>
 <stitch x="0" y="0" palindex="1"/>
 <stitch x="1" y="0" palindex="1"/>
 <stitch x="2" y="0" palindex="1"/>
 <stitch x="3" y="0" palindex="0"/>
</fullstitches>
<partstitches>
 <partstitch x="0" y="0" palindex1="2" palindex2="0" direction="1"/>
 <partstitch x="1" y="0" palindex1="0" palindex2="5" direction="2"/>
 <partstitch x="4" y="0" palindex1="2" palindex2="0" direction="1"/>
 <partstitch x="4" y="0" palindex1="0" palindex2="3" direction="1"/>
 <partstitch x="5" y="0" palindex1="2" palindex2="0" direction="1"/>
 <partstitch x="5" y="0" palindex1="3" palindex2="0" direction="2"/>
 <partstitch x="6" y="0" palindex1="5" palindex2="5" direction="2"/>
 <partstitch x="7" y="0" palindex1="3" palindex2="1" direction="3"/>
 <partstitch x="8" y="0" palindex1="0" palindex2="2" direction="4"/>
</partstitches>
)"),
           in);
    auto cell = [&](int x) {
        const TStitchCell c = in.Design.Stitch(x, 0);
        return std::tuple{int(c.UpperColour), int(c.LowerColour), c.Diagonal ? 1 : 0};
    };
    // Over a full cross the other triangle keeps the cross's colour.
    EXPECT_EQ(cell(0), std::tuple(1, 2, 0));
    EXPECT_EQ(cell(1), std::tuple(1, 5, 1));
    EXPECT_EQ(cell(2), std::tuple(1, 1, 1));
    EXPECT_EQ(cell(3), std::tuple(0, 0, 0)) << "palindex 0 is no stitch";
    EXPECT_EQ(cell(4), std::tuple(3, 2, 0)) << "two halves on one diagonal";
    EXPECT_EQ(cell(5), std::tuple(3, 0, 1)) << "the later diagonal wins";
    EXPECT_EQ(cell(6), std::tuple(5, 5, 1)) << "both halves of one colour";
    // Directions 3 and 4 are tent stitches beside the cell's triangles.
    EXPECT_EQ(cell(7), std::tuple(0, 0, 0));
    EXPECT_EQ(cell(8), std::tuple(0, 0, 0));
    EXPECT_EQ(in.Design.Part(7, 0).TentRise, 3) << "direction 3: bottom-left up";
    EXPECT_EQ(in.Design.Part(8, 0).TentFall, 2) << "direction 4, of palindex2";
    EXPECT_FALSE(HasNote(in.Result, "full crosses"));
    EXPECT_TRUE(HasNote(in.Result, "1 part stitch lay over a part stitch on the other diagonal"));
}

// ---- size --------------------------------------------------------------------------------

TEST(OxsImport, TheSmallestDesignSizeThatHoldsTheChartIsChosen) {
    struct TCase {
        int W, H, DesignW, DesignH;
    };
    const TCase cases[] = {{150, 100, 150, 100},   {69, 73, 150, 100},     {151, 100, 300, 200},
                           {100, 101, 100, 150},   {120, 140, 300, 200},   {301, 10, 600, 400},
                           {700, 1100, 800, 1200}, {1200, 800, 1200, 800}, {1, 1, 150, 100}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
        TImported in;
        Import(Chart("", c.W, c.H), in);
        EXPECT_EQ(in.Design.DesignWidth, c.DesignW);
        EXPECT_EQ(in.Design.DesignHeight, c.DesignH);
        EXPECT_EQ(HasNote(in.Result, "it was placed in a design of"),
                  c.W != c.DesignW || c.H != c.DesignH);
    }
}

TEST(OxsImport, WithoutPropertiesTheChartIsTheFormatsDefault100By100) {
    TImported in;
    Import("<chart><fullstitches><stitch x=\"99\" y=\"99\" palindex=\"1\"/></fullstitches>"
           "<palette><palette_item color=\"FFFFFF\"/><palette_item color=\"123456\"/>"
           "</palette></chart>",
           in);
    EXPECT_EQ(in.Design.DesignWidth, 150);
    EXPECT_EQ(in.Design.DesignHeight, 100);
    EXPECT_EQ(in.Design.Stitch(99, 99).UpperColour, 1) << "items without index by position";
    EXPECT_EQ(in.Palette.ColourOf(1), (TRgb{0x12, 0x34, 0x56}));
}

// ---- palette -------------------------------------------------------------------------------

TEST(OxsImport, PaletteItemsBecomeEntriesWithNumbersColoursAndSymbols) {
    TImported in;
    Import(Chart("<fullstitches><stitch x=\"0\" y=\"0\" palindex=\"4\"/></fullstitches>"), in);
    const TDesignPalette& p = in.Palette;
    EXPECT_EQ(p.ColourOf(0), (TRgb{0xF0, 0xF0, 0xE0})) << "cloth";
    EXPECT_EQ(FaceOf(p, 1), (TEntryFace{{0x2C, 0x32, 0x25}, "310", 9})) << "symbol 65 is A";
    EXPECT_EQ(FaceOf(p, 2), (TEntryFace{{0xAD, 0x94, 0x9F}, "3713", 1})) << "9632 is the square";
    // "A" is taken already, so the Anchor thread gets a free symbol.
    EXPECT_EQ(TrimmedName(p.Names[3]), "ANC 403") << "the brand kept, as stitchers write it";
    EXPECT_EQ(TrimmedName(p.Names[4]), "310") << "pure black used by a stitch";
    EXPECT_EQ(FaceOf(p, 5).Name, "Sky blue");
    EXPECT_EQ(p.ColourOf(5), (TRgb{0x87, 0xCE, 0xEB}));
    std::vector<int> symbols;
    for (int e = 1; e < kPaletteEntries; ++e)
        symbols.push_back(p.ShownSymbol(e));
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(std::adjacent_find(symbols.begin(), symbols.end()), symbols.end());
    EXPECT_EQ(symbols.front(), 1);
    EXPECT_EQ(TrimmedName(p.Names[6]), TrimmedName(TDesignPalette().Names[6]))
        << "entries the file does not use keep the start palette";
}

TEST(OxsImport, MissingColoursComeFromTheDmcChartOrAreMagenta) {
    TImported in;
    Import(Chart("", 150, 100, R"(<palette><palette_item index="0" number="cloth"/>
 <palette_item index="1" number="dmc ecru"/><palette_item index="2" number="Madeira 0815"/>
 </palette>)"),
           in);
    EXPECT_EQ(FaceOf(in.Palette, 1).Name, "ECRU");
    EXPECT_EQ(in.Palette.ColourOf(1), (TRgb{240, 234, 218}));
    EXPECT_EQ(in.Palette.ColourOf(2), (TRgb{255, 0, 255}));
    EXPECT_EQ(in.Palette.ColourOf(0), (TRgb{255, 255, 255}));
    EXPECT_TRUE(HasNote(in.Result, "2 palette items have no colour"));
}

// ---- back stitches ------------------------------------------------------------------------

TEST(OxsImport, PureBlackOneCellStrokesBecomeMasksAndTheRestBackLines) {
    TImported in;
    Import(Chart(R"(<backstitches>
 <backstitch x1="3" y1="2" x2="4" y2="2" palindex="4" objecttype="backstitch"/>
 <backstitch x1="3" y1="3" x2="3" y2="2" palindex="4"/>
 <backstitch x1="4" y1="3" x2="3" y2="2" palindex="4"/>
 <backstitch x1="5" y1="2" x2="4" y2="3" palindex="4"/>
 <backstitch x1="0" y1="100" x2="1" y2="100" palindex="4"/>
 <backstitch x1="150" y1="0" x2="150" y2="1" palindex="4"/>
 <backstitch x1="7" y1="7" x2="8" y2="7" palindex="1"/>
 <backstitch x1="7" y1="7" x2="9" y2="7" palindex="4"/>
 <backstitch x1="0" y1="0" x2="150" y2="100" palindex="0"/>
</backstitches>
)",
                 150, 100,
                 R"(<palette><palette_item index="0" number="cloth" color="FFFFFF"/>
 <palette_item index="1" number="DMC 310" color="2C3225"/>
 <palette_item index="4" number="DMC 310" color="000000"/></palette>)"),
           in);
    EXPECT_EQ(int(in.Design.Back(3, 2)), bsTop | bsLeft | bsFall);
    EXPECT_EQ(int(in.Design.Back(4, 2)), bsRise);
    const THugeCollection& lines = *in.Design.BackLines;
    ASSERT_EQ(lines.Count(), 5);
    auto line = [&](int i) {
        const auto& l = *static_cast<const TBackLine*>(lines.Item(i));
        return std::tuple{int(l.X1), int(l.Y1), int(l.X2), int(l.Y2), int(l.Colour)};
    };
    // The chart's bottom and right edges belong to no cell; item 4 has uses
    // besides masks, so it has an entry (2).
    EXPECT_EQ(line(0), std::tuple(0, 100, 1, 100, 2));
    EXPECT_EQ(line(1), std::tuple(150, 0, 150, 1, 2));
    EXPECT_EQ(line(2), std::tuple(7, 7, 8, 7, 1)) << "not pure black";
    EXPECT_EQ(line(3), std::tuple(7, 7, 9, 7, 2)) << "two cells long";
    EXPECT_EQ(line(4), std::tuple(0, 0, 150, 100, 0)) << "in the cloth colour";
}

TEST(OxsImport, AnItemUsedOnlyByMaskStrokesGetsNoEntry) {
    TImported in;
    Import(Chart(R"(<fullstitches><stitch x="0" y="0" palindex="5"/></fullstitches>
<backstitches><backstitch x1="3" y1="2" x2="4" y2="2" palindex="4"/></backstitches>
)"),
           in);
    EXPECT_EQ(TrimmedName(in.Palette.Names[4]), "Sky blue");
    EXPECT_EQ(in.Design.Stitch(0, 0).UpperColour, 4);
    EXPECT_EQ(int(in.Design.Back(3, 2)), bsTop);
}

TEST(OxsImport, HalfCellEndsMoveToTheNearestGridPoint) {
    TImported in;
    Import(Chart(R"(<backstitches>
 <backstitch x1="27.5" y1="11.5" x2="36" y2="10" palindex="1" objecttype="bugle"/>
 <backstitch x1="2.4" y1="2" x2="2.3" y2="2" palindex="1"/>
 <backstitch x1="1.5" y1="1" x2="3.5" y2="1" palindex="4"/>
</backstitches>
)"),
           in);
    ASSERT_EQ(in.Design.BackLines->Count(), 2);
    const auto& a = *static_cast<const TBackLine*>(in.Design.BackLines->Item(0));
    EXPECT_EQ(std::tuple(a.X1, a.Y1, a.X2, a.Y2), std::tuple(28, 12, 36, 10));
    const auto& b = *static_cast<const TBackLine*>(in.Design.BackLines->Item(1));
    EXPECT_EQ(std::tuple(b.X1, b.Y1, b.X2, b.Y2), std::tuple(2, 1, 4, 1))
        << "a pure black stroke that is no cell edge stays a line";
    EXPECT_TRUE(HasNote(in.Result, "3 back stitches end between grid points and were moved to "
                                   "the nearest ones; 1 of them shrank to a point"));
    EXPECT_TRUE(HasNote(in.Result, "1 back stitch of another kind"));
}

// ---- what is dropped ----------------------------------------------------------------------

TEST(OxsImport, OrnamentsOfOtherKindsAndCommentBoxesAreDroppedWithNotesAndTheFabricKept) {
    TImported in;
    const std::string chart = R"(<chart>
<properties chartwidth="20" chartheight="20" stitchesperinch="14" charttitle="Very long title of the chart ä at 30"/>
<palette><palette_item index="0" color="F0EADA"/><palette_item index="1" color="112233"/></palette>
<ornaments_inc_knots_and_beads>
 <object x1="2" y1="3.5" palindex="1" objecttype="fullcross"/>
 <object x1="5" y1="6.5" palindex="1" objecttype="specialstitch" modindex="0"/>
</ornaments_inc_knots_and_beads>
<commentboxes><commentbox boxwords="Hello"/></commentboxes>
</chart>
<after>not read</after>)";
    Import(chart, in);
    EXPECT_TRUE(HasNote(in.Result, "2 ornaments of kinds a design does not hold"));
    EXPECT_TRUE(HasNote(in.Result, "1 comment box was dropped"));
    EXPECT_FALSE(HasNote(in.Result, "fabric count"));
    EXPECT_EQ(in.Design.Fabric.Count, 14);
    EXPECT_EQ(in.Design.Fabric.Colour, (TRgb{240, 234, 218})) << "the cloth's colour";
    // 30 characters of 8-bit text: the letter is one byte.
    EXPECT_STREQ(in.Design.DesignTitle, "Very long title of the chart \xE4");
}

struct TFabricCountCase {
    const char* Name;
    const char* Written; // stitchesperinch; nullptr: none
    double Kept;
    bool Noted;
};

class OxsImportFabricCount : public ::testing::TestWithParam<TFabricCountCase> {};

TEST_P(OxsImportFabricCount, IsKeptWhenItIsACountOfOneToHundred) {
    const TFabricCountCase& c = GetParam();
    const std::string count =
        c.Written ? std::string(" stitchesperinch=\"") + c.Written + "\"" : std::string();
    TImported in;
    Import("<chart><properties chartwidth=\"20\" chartheight=\"20\"" + count +
               "/><palette><palette_item index=\"0\" color=\"FFFFFF\"/></palette></chart>",
           in);
    EXPECT_DOUBLE_EQ(in.Design.Fabric.Count, c.Kept);
    EXPECT_EQ(HasNote(in.Result, "is not kept: a design takes counts of 1 to 100."), c.Noted);
}

const TFabricCountCase kFabricCountCases[] = {
    {"Eighteen", "18", 18, false},
    {"CommaDecimal", "12,5", 12.5, false},
    {"HundredthsRounded", "16.666", 16.67, false},
    {"Absent", nullptr, 14, false},
    {"Zero", "0", 14, true},
    {"AboveHundred", "200", 14, true},
    {"NotANumber", "fine", 14, true},
};
INSTANTIATE_TEST_SUITE_P(Counts, OxsImportFabricCount, ::testing::ValuesIn(kFabricCountCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- refusals -----------------------------------------------------------------------------

struct TRefusal {
    const char* Name;
    std::string Text;
    const char* Says;
};

std::string ManyItems(int n) {
    std::string items = "<palette>";
    for (int i = 0; i <= n; ++i)
        items += "<palette_item index=\"" + std::to_string(i) + "\" color=\"010203\"/>";
    return items + "</palette>";
}

std::string Nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<a>";
        close = "</a>" + close;
    }
    return "<chart>" + open + close + "</chart>";
}

const TRefusal kRefusals[] = {
    {"EmptyFile", "", "holds no <chart> element"},
    {"NotXml", "cross stitch", "holds no <chart> element"},
    {"NoChartElement", "<?xml version=\"1.0\"?><design><stitch/></design>",
     "root element is <design>, not <chart>"},
    {"UnterminatedChart", "<chart><properties chartwidth=\"10\"/><fullstitches>",
     "ends inside an element"},
    {"BrokenXml", "<chart><properties chartwidth=\"10\"></chart>", "no well-formed OXS chart"},
    {"TooWide", Chart("", 1201, 800), "larger than the largest design"},
    {"TooLarge", Chart("", 1300, 1300), "1300 x 1300 stitches, larger than the largest design"},
    {"ZeroWidth", Chart("", 0, 10), "chartwidth=\"0\", which is no whole number from 1"},
    {"TooManyColours", Chart("", 150, 100, ManyItems(220)),
     "The chart has 220 colours; a design holds at most 219."},
    {"ManyTooManyColours", Chart("", 150, 100, ManyItems(5000)), "more than 4096 items"},
    {"BadCoordinate",
     Chart("<fullstitches><stitch x=\"ab\" y=\"1\" palindex=\"1\"/></fullstitches>"),
     "x=\"ab\", which is no whole number"},
    {"FractionalCell",
     Chart("<fullstitches><stitch x=\"1.5\" y=\"1\" palindex=\"1\"/></fullstitches>"),
     "x=\"1.5\", which is no whole number"},
    {"MissingPalindex", Chart("<fullstitches><stitch x=\"1\" y=\"1\"/></fullstitches>"),
     "has no palindex"},
    {"BadColour", Chart("", 150, 100, "<palette><palette_item color=\"GG0000\"/></palette>"),
     "color=\"GG0000\", which is no RRGGBB colour"},
    {"BadDirection",
     Chart("<partstitches><partstitch x=\"1\" y=\"1\" palindex1=\"1\" direction=\"5\"/>"
           "</partstitches>"),
     "direction=\"5\", which is no whole number from 1 to 4"},
    {"HugeNumber",
     Chart("<fullstitches><stitch x=\"99999999999999999999\" y=\"1\" palindex=\"1\"/>"
           "</fullstitches>"),
     "which is no whole number"},
    {"NotANumber",
     Chart("<backstitches><backstitch x1=\"nan\" y1=\"1\" x2=\"2\" y2=\"1\" palindex=\"1\"/>"
           "</backstitches>"),
     "x1=\"nan\", which is no number"},
    {"UnknownPaletteItem",
     Chart("<fullstitches><stitch x=\"1\" y=\"1\" palindex=\"9\"/></fullstitches>"),
     "names palette item 9, which the palette does not hold"},
    {"DuplicateIndex",
     Chart("", 150, 100,
           "<palette><palette_item index=\"1\" color=\"010203\"/><palette_item index=\"1\" "
           "color=\"010203\"/></palette>"),
     "two items with index 1"},
    {"EntityExpansion",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE chart [\n <!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">\n"
     " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n <!ENTITY c "
     "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
     " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n <!ENTITY e "
     "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
     "]>\n<chart><properties charttitle=\"&e;&e;&e;&e;&e;&e;&e;&e;\"/></chart>",
     "document type declaration"},
    {"ParameterEntities", "<!DOCTYPE chart [<!ENTITY % p \"<!ENTITY q 'x'>\"> %p;]><chart/>",
     "document type declaration"},
    {"ExternalEntity",
     "<!DOCTYPE chart [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
     "<chart><properties charttitle=\"&x;\"/></chart>",
     "document type declaration"},
    {"UndeclaredEntity", "<chart><properties charttitle=\"&x;\"/></chart>", "line 1"},
    {"TooDeep", Nested(12), "nested more than 8 deep"},
    {"LongAttribute",
     Chart("", 150, 100,
           "<palette><palette_item name=\"" + std::string(5000, 'n') +
               "\" color=\"010203\"/></palette>"),
     "an attribute longer than 4096 bytes"},
    {"ManyAttributes",
     [] {
         std::string e = "<chart><properties";
         for (int i = 0; i < 70; ++i)
             e += " a" + std::to_string(i) + "=\"1\"";
         return e + "/></chart>";
     }(),
     "more than 64 attributes"},
};

class OxsRefusal : public ::testing::TestWithParam<TRefusal> {};

TEST_P(OxsRefusal, IsRefusedWithAMessageAndNothingMade) {
    const TRefusal& r = GetParam();
    TDesignFileImage image;
    const TOxsImportResult result = ParseOxsBytes(AsBytes(r.Text), image);
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Message.find(r.Says), std::string::npos) << result.Message;
    EXPECT_TRUE(result.Notes.empty());
    if (std::string(r.Name) == "EntityExpansion") {
        EXPECT_EQ(image.Title[0], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OxsRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(OxsImport, ARefusedFileLeavesTheDesignAndPaletteAsTheyWere) {
    const std::string dir = ::testing::TempDir() + "oxs-refused";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/bad.oxs";
    std::ofstream(path) << Chart("<fullstitches><stitch x=\"149\" y=\"0\" palindex=\"9\"/>"
                                 "</fullstitches>");
    TDesign design;
    TDesignPalette palette;
    design.Stitch(2, 3) = {7, 7, 1, 0};
    palette.SetColour(7, {1, 2, 3});
    const TDesignPalette before = palette;
    const TOxsImportResult r = LoadOxs(design, palette, path);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message.rfind("\"" + path + "\" cannot be imported. A stitch at (149, 0)", 0), 0u)
        << r.Message;
    EXPECT_EQ(design.Stitch(2, 3).UpperColour, 7);
    EXPECT_EQ(palette.Colours, before.Colours);
    EXPECT_EQ(palette.Names, before.Names);
    EXPECT_FALSE(design.Modified);

    std::ofstream(path) << Chart("<fullstitches><stitch x=\"149\" y=\"0\" palindex=\"1\"/>"
                                 "</fullstitches>");
    EXPECT_TRUE(LoadOxs(design, palette, path).Ok);
    EXPECT_TRUE(design.Modified);
    EXPECT_TRUE(design.Untitled);
    EXPECT_EQ(design.Stitch(2, 3).UpperColour, 0);
    EXPECT_EQ(design.Stitch(149, 0).UpperColour, 1);
    std::filesystem::remove_all(dir);
}

TEST(OxsImport, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
    const std::string dir = ::testing::TempDir() + "oxs-large";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/large.oxs";
    { std::ofstream out(path); }
    std::filesystem::resize_file(path, kMaxOxsFileBytes + 1);
    TDesignFileImage image;
    const TOxsImportResult r = ReadOxsFile(path, image);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find("too large"), std::string::npos) << r.Message;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lw::test
