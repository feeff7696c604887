// Export to OXS: the elements written for each kind of cell, mask and line,
// the palette items, the objects laid in (and the design left as it was),
// texts made fit for XML, and the file written through the safe writer.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "oxs_fixture.h"
#include "support/fake_text_source.h"

namespace lw::test {
namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class OxsExport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetDesignSize(d, 0)); }
    // With a fabric count, as the design window gives one once it is set.
    std::string Document(double fabricCount = 16) {
        notes.clear();
        return AsText(OxsDocument(d, p, notes, nullptr, fabricCount));
    }
    TDesign d;
    TDesignPalette p;
    std::vector<std::string> notes;
};

TEST_F(OxsExport, CellsBecomeFullAndPartStitchesOfTheirTriangles) {
    d.Stitch(0, 0) = {5, 5, 1, 0};
    d.Stitch(1, 0) = {5, 9, 0, 0}; // upper-right 5, lower-left 9
    d.Stitch(2, 0) = {5, 9, 1, 0}; // upper-left 5, lower-right 9
    d.Stitch(3, 0) = {0, 9, 7, 0}; // lower-right only
    d.Stitch(4, 0) = {0, 0, 1, 0}; // empty
    const std::string xml = Document();
    // Entries in use, in entry order: 5 is item 1, 9 item 2.
    EXPECT_TRUE(Has(xml, R"(<stitch x="0" y="0" palindex="1"/>)")) << xml;
    EXPECT_TRUE(Has(xml, R"(<partstitch x="1" y="0" palindex1="2" palindex2="1" direction="1"/>)"));
    EXPECT_TRUE(Has(xml, R"(<partstitch x="2" y="0" palindex1="1" palindex2="2" direction="2"/>)"));
    EXPECT_TRUE(Has(xml, R"(<partstitch x="3" y="0" palindex1="0" palindex2="2" direction="2"/>)"));
    EXPECT_FALSE(Has(xml, R"(x="4")"));
    EXPECT_TRUE(Has(xml, R"(chartheight="100" chartwidth="150")"));
    EXPECT_TRUE(Has(xml, R"(palettecount="2")"));
    EXPECT_TRUE(notes.empty());
}

TEST_F(OxsExport, PaletteItemsCarryDmcNumbersNamesColoursAndSymbolCharacters) {
    d.Stitch(0, 0) = {1, 1, 1, 0};
    d.Stitch(1, 0) = {2, 2, 1, 0};
    p.SetName(2, "Moss & <green>");
    p.SetColour(2, {0x12, 0xAB, 0x0F});
    p.SetSymbol(2, 9);
    p.SetColour(0, {1, 2, 3});
    const std::string xml = Document();
    EXPECT_TRUE(Has(xml, R"(<palette_item index="0" number="cloth" name="cloth" color="010203"/>)"))
        << xml;
    // Entry 1 is DMC 761 in the start palette, symbol 1 the solid square.
    EXPECT_TRUE(
        Has(xml, R"(<palette_item index="1" number="DMC 761" name="Salmon Light" color="FFC9C9" )"
                 R"(symbol="9632" fontname="Segoe UI Symbol"/>)"));
    EXPECT_TRUE(Has(xml,
                    R"(<palette_item index="2" name="Moss &amp; &lt;green&gt;" color="12AB0F" )"
                    R"(symbol="65" fontname="Segoe UI Symbol"/>)"))
        << xml;
}

TEST_F(OxsExport, PropertiesCarryTheFabricCountAndEmptyAuthorCopyrightAndInstructions) {
    struct TCase {
        double Given;  // by the caller; not above 0: none
        double Design; // the design's own
        const char* Written;
    };
    for (const TCase& c : {TCase{0, 14, "14"}, TCase{0, 12.5, "12.5"}, TCase{-3, 22, "22"},
                           TCase{18, 14, "18"}, TCase{11.5, 14, "11.5"}}) {
        SCOPED_TRACE(c.Given);
        d.Fabric.Count = c.Design;
        const std::string xml = Document(c.Given);
        const std::string count = c.Written;
        EXPECT_TRUE(Has(xml, " author=\"\" copyright=\"\" instructions=\"\" stitchesperinch=\"" +
                                 count + "\" stitchesperinch_y=\"" + count + "\""))
            << xml;
        EXPECT_TRUE(notes.empty()) << "a design always has a fabric count";
    }
}

TEST_F(OxsExport, TheClothIsTheDesignsFabricColourOnceItHasOne) {
    p.Colours[0] = {250, 250, 240, p.Colours[0].Flags};
    EXPECT_TRUE(
        Has(Document(), R"(<palette_item index="0" number="cloth" name="cloth" color="FAFAF0"/>)"))
        << "a white fabric leaves the screen's fabric colour as it was";
    d.Fabric.Colour = {240, 234, 218};
    EXPECT_TRUE(
        Has(Document(), R"(<palette_item index="0" number="cloth" name="cloth" color="F0EADA"/>)"));
}

TEST_F(OxsExport, MasksBecomeBlackOneCellBackStitchesAndLinesFollow) {
    d.Back(3, 4) = bsTop | bsLeft | bsFall | bsRise;
    d.BackLines->Insert(new TBackLine(0, 0, 150, 100, 7));
    d.BackLines->Insert(new TBackLine(1, 1, 151, 1, 7));
    d.BackLines->Insert(new TBackLine(2, 2, 2, 3, 0));
    const std::string xml = Document();
    EXPECT_TRUE(
        Has(xml, R"(<palette_item index="2" number="DMC 310" name="Black" color="000000"/>)"))
        << xml;
    int64_t sequence = 0;
    for (const char* ends : {R"(x1="3" y1="4" x2="4" y2="4")", R"(x1="3" y1="4" x2="3" y2="5")",
                             R"(x1="3" y1="4" x2="4" y2="5")", R"(x1="4" y1="4" x2="3" y2="5")"})
        EXPECT_TRUE(Has(xml, std::string("<backstitch ") + ends +
                                 R"( palindex="2" objecttype="backstitch" sequence=")" +
                                 std::to_string(sequence++) + "\"/>"))
            << ends;
    EXPECT_TRUE(Has(xml, R"(x1="0" y1="0" x2="150" y2="100" palindex="1" objecttype="backstitch" )"
                         R"(sequence="4")"));
    EXPECT_TRUE(Has(xml, R"(x1="2" y1="2" x2="2" y2="3" palindex="0")")) << "the cloth colour";
    EXPECT_FALSE(Has(xml, R"(x2="151")"));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "1 back line reaches beyond the design and was left out.");
}

TEST_F(OxsExport, TitleAndNamesAreMadeFitForXml) {
    // Windows-1252 bytes (not UTF-8) and control characters.
    std::strcpy(d.DesignTitle, "Caf\xE9 \x93quoted\x94\ttab");
    d.Stitch(0, 0) = {1, 1, 1, 0};
    p.SetName(1, "a\x01z");
    const std::string xml = Document();
    EXPECT_TRUE(Has(xml, "charttitle=\"Café “quoted” tab\"")) << xml;
    EXPECT_TRUE(Has(xml, R"(name="a z")"));
    TDesignFileImage image;
    EXPECT_TRUE(ParseOxsBytes(AsBytes(xml), image).Ok);
}

TEST_F(OxsExport, ObjectsAreLaidInAsFullCrossesAndTheDesignStaysAsItWas) {
    d.Stitch(0, 0) = {3, 3, 1, 0};
    auto* text = new TDesignObject;
    text->Kind = kObjectText;
    std::strcpy(text->Text, "A");
    text->Colour = 4;
    text->X = 10, text->Y = 10, text->W = 8, text->H = 16;
    text->Font.lfHeight = 16;
    d.DesignObjects->Insert(text);
    TFakeTextSource fonts;
    bool ok = false;
    const std::unique_ptr<TCellArray> laid = GridWithObjects(d, p, fonts, ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(laid);
    EXPECT_EQ(d.Stitch(10, 11).UpperColour, 0) << "the design's own grid is untouched";
    const auto& inked = *reinterpret_cast<const TStitchCell*>(laid->At(10, 11));
    EXPECT_EQ(inked.UpperColour, 4);
    EXPECT_EQ(inked.LowerColour, 4);

    const std::string dir = ::testing::TempDir() + "oxs-export-objects";
    std::filesystem::create_directories(dir);
    const TOxsExportResult r = ExportOxs(d, p, fonts, dir + "/a.oxs", {}, 14);
    ASSERT_TRUE(r.Ok) << r.Message;
    ASSERT_EQ(r.Notes.size(), 1u);
    EXPECT_EQ(r.Notes[0],
              "1 text object was laid into the chart as full crosses: OXS holds no objects.");
    EXPECT_EQ(d.DesignObjects->Count(), 1);
    EXPECT_EQ(d.Stitch(10, 11).UpperColour, 0);
    TDesignFileImage image;
    ASSERT_TRUE(ReadOxsFile(dir + "/a.oxs", image).Ok);
    TDesign back;
    TDesignPalette backPalette;
    ASSERT_TRUE(ApplyDesignFile(back, backPalette, std::move(image)).Ok);
    EXPECT_EQ(FaceOf(backPalette, back.Stitch(10, 11).UpperColour), FaceOf(p, 4));
    EXPECT_EQ(FaceOf(backPalette, back.Stitch(0, 0).UpperColour), FaceOf(p, 3));
    std::filesystem::remove_all(dir);
}

TEST_F(OxsExport, ATextInTheFabricColourIsCutOutOfTheStitchesBeneath) {
    for (int32_t y = 10; y < 14; ++y)
        for (int32_t x = 10; x < 12; ++x)
            d.Stitch(x, y) = {3, 3, 1, 0};
    auto* text = new TDesignObject;
    text->Kind = kObjectText;
    std::strcpy(text->Text, "A"); // at height 4: ink in column 0, rows 1..2
    text->Colour = 0;
    text->X = 10, text->Y = 10, text->W = 2, text->H = 4;
    text->Font.lfHeight = 4;
    d.DesignObjects->Insert(text);
    TFakeTextSource fonts;
    const std::string dir = ::testing::TempDir() + "oxs-export-cut";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(ExportOxs(d, p, fonts, dir + "/a.oxs").Ok);
    EXPECT_EQ(d.Stitch(10, 11).UpperColour, 3) << "the design keeps its stitches";
    TDesignFileImage image;
    ASSERT_TRUE(ReadOxsFile(dir + "/a.oxs", image).Ok);
    TDesign back;
    TDesignPalette backPalette;
    ASSERT_TRUE(ApplyDesignFile(back, backPalette, std::move(image)).Ok);
    EXPECT_TRUE(back.Stitch(10, 11).IsEmpty());
    EXPECT_TRUE(back.Stitch(10, 12).IsEmpty());
    EXPECT_EQ(FaceOf(backPalette, back.Stitch(10, 10).UpperColour), FaceOf(p, 3));
    EXPECT_EQ(FaceOf(backPalette, back.Stitch(11, 11).UpperColour), FaceOf(p, 3));
    std::filesystem::remove_all(dir);
}

TEST_F(OxsExport, TheFileGoesThroughTheSafeWriter) {
    const std::string dir = ::testing::TempDir() + "oxs-export-safe";
    std::filesystem::create_directories(dir);
    TFakeTextSource fonts;
    const std::string input = dir + "/in.tpz";
    std::ofstream(input) << "design";
    TSafeWriteOptions options;
    options.Protected = {input};
    TOxsExportResult r = ExportOxs(d, p, fonts, input, options);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message.rfind("Could not save \"" + input + "\"", 0), 0u) << r.Message;
    std::ifstream in(input);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "design");

    const std::string fifo = dir + "/fifo.oxs";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    r = ExportOxs(d, p, fonts, fifo);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find("not a regular file"), std::string::npos) << r.Message;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lw::test
