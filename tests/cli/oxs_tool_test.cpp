// lindwell-tool export and import-oxs: the files they write are those of the
// library calls, notes go to stderr, refused inputs and bad arguments write
// nothing, and an output never replaces its input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/design_file.h"
#include "model/design_ops.h"
#include "oxs/oxs_export.h"
#include "oxs/oxs_import.h"
#include "platform/raster/colour_table.h"
#include "support/fake_text_source.h"
#include "support/tool_fixture.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

class OxsTool : public test::TToolTest {
protected:
    std::string Arg(const std::string& name) const { return "'" + File(name) + "'"; }

    using TRun = test::TToolRun;
    TRun Run(const std::string& arguments) { return RunTool(arguments); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(File(name), std::ios::binary) << text;
    }

    // A 300 x 200 design with crosses, half stitches, masks, lines and a
    // picture object (which needs no fonts), saved as `name`.
    void WriteSample(const std::string& name, TDesign& d, TDesignPalette& p) {
        ASSERT_TRUE(SetDesignSize(d, 2));
        std::strcpy(d.DesignTitle, "Roses");
        d.Stitch(0, 0) = {5, 5, 1, 0};
        d.Stitch(1, 0) = {5, 9, 0, 0};
        d.Stitch(2, 0) = {0, 7, 1, 0};
        d.Back(2, 0) = bsTop | bsRise;
        d.BackLines->Insert(new TBackLine(0, 0, 300, 200, 11));
        auto* picture = new TDesignObject;
        picture->Kind = kObjectBitmap;
        picture->X = 20, picture->Y = 30, picture->W = 2, picture->H = 1;
        picture->Image = std::make_unique<TBitmap>(2, 1, DesignPixel(3));
        d.DesignObjects->Insert(picture);
        ASSERT_TRUE(WriteDesignFile(d, p, File(name)).Ok);
    }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(OxsTool, ExportWritesTheDocumentWithTheObjectsLaidIn) {
    TDesign d;
    TDesignPalette p;
    WriteSample("a.tpz", d, p);
    const TRun r = Run("export " + Arg("a.tpz") + " -o " + Arg("a.oxs"));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(Contains(r.Err, "lindwell-tool: note: 1 picture object was laid into the chart "
                                "as full crosses: OXS holds no objects.\n"))
        << r.Err;
    EXPECT_FALSE(Contains(r.Err, "fabric count")) << "the design has its own";
    test::TFakeTextSource fonts;
    bool ok = false;
    const std::unique_ptr<TCellArray> laid = GridWithObjects(d, p, fonts, ok);
    ASSERT_TRUE(ok && laid);
    std::vector<std::string> notes;
    EXPECT_EQ(Bytes(File("a.oxs")), OxsDocument(d, p, notes, laid.get()));
}

TEST_F(OxsTool, ImportWritesTheDesignOfTheChart) {
    TDesign d;
    TDesignPalette p;
    d.Fabric = {18, {240, 234, 218}};
    WriteSample("a.tpz", d, p);
    ASSERT_EQ(Run("export " + Arg("a.tpz") + " -o " + Arg("a.oxs")).Status, 0);
    const TRun r = Run("import-oxs " + Arg("a.oxs") + " -o " + Arg("b.tpz"));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    TDesign want;
    TDesignPalette wantPalette;
    ASSERT_TRUE(LoadOxs(want, wantPalette, File("a.oxs")).Ok);
    EXPECT_EQ(want.Fabric, d.Fabric) << "the fabric both ways";
    EXPECT_EQ(Bytes(File("b.tpz")), DesignFileBytes(want, wantPalette));
    EXPECT_EQ(want.Stitch(20, 30).UpperColour, want.Stitch(21, 30).LowerColour);
    EXPECT_NE(want.Stitch(20, 30).UpperColour, 0) << "the picture's cells";
}

TEST_F(OxsTool, ImportTellsWhatWasDropped) {
    Write("k.oxs", R"(<chart><properties chartwidth="10" chartheight="10"/>
<ornaments_inc_knots_and_beads><object x1="1" y1="1" palindex="0" objecttype="3x3"/>
</ornaments_inc_knots_and_beads></chart>)");
    const TRun r = Run("import-oxs " + Arg("k.oxs") + " -o " + Arg("k.tpz"));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(Contains(r.Err, "lindwell-tool: note: The chart is 10 x 10 stitches; it was "
                                "placed in a design of 150 x 100.\n"))
        << r.Err;
    EXPECT_TRUE(Contains(r.Err, "lindwell-tool: note: 1 ornament of a kind a design does not "
                                "hold (such as a large, triangle or special stitch, or a tent "
                                "of no known direction) was dropped.\n"))
        << r.Err;
}

TEST_F(OxsTool, MoreColoursThanADesignHoldsAreMergedOnlyWhenAsked) {
    const std::string chart =
        "'" + std::string(LINDWELL_SOURCE_DIR) + "/tests/data/oxs/many-colours.oxs'";
    const TRun refused = Run("import-oxs " + chart + " -o " + Arg("m.tpz"));
    EXPECT_EQ(refused.Status, 1);
    EXPECT_TRUE(Contains(refused.Err, "The chart has 222 colours; a design holds at most 219. Use "
                                      "--merge-colours to keep the 219 most used and merge the "
                                      "others into the nearest of them.\n"))
        << refused.Err;
    EXPECT_FALSE(fs::exists(File("m.tpz")));

    const TRun merged = Run("import-oxs --merge-colours " + chart + " -o " + Arg("m.tpz"));
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    EXPECT_TRUE(Contains(merged.Err, "lindwell-tool: note: The chart has 222 colours; the 3 least "
                                     "used were merged into the nearest (by CIEDE2000) of the "
                                     "219 most used.\n"))
        << merged.Err;
    TDesign want;
    TDesignPalette wantPalette;
    ASSERT_TRUE(LoadOxs(want, wantPalette,
                        std::string(LINDWELL_SOURCE_DIR) + "/tests/data/oxs/many-colours.oxs",
                        {.MergeColours = true})
                    .Ok);
    EXPECT_EQ(Bytes(File("m.tpz")), DesignFileBytes(want, wantPalette));
}

TEST_F(OxsTool, RefusedInputsWriteNothing) {
    TDesign d;
    TDesignPalette p;
    WriteSample("good.tpz", d, p);
    std::string cut = Text(File("good.tpz"));
    cut.resize(5000);
    Write("cut.tpz", cut);
    Write("bad.oxs", "<chart><fullstitches>");
    Write("big.oxs", "<chart><properties chartwidth=\"1201\" chartheight=\"801\"/></chart>");
    Write("dtd.oxs", "<!DOCTYPE chart [<!ENTITY a \"x\">]><chart/>");
    const std::pair<std::string, std::string> cases[] = {
        {"export " + Arg("cut.tpz") + " -o " + Arg("out"), "ends early"},
        {"export " + Arg("missing.tpz") + " -o " + Arg("out"), "Could not open"},
        {"import-oxs " + Arg("missing.oxs") + " -o " + Arg("out"), "Could not open"},
        {"import-oxs " + Arg("bad.oxs") + " -o " + Arg("out"),
         "bad.oxs\" cannot be imported. The file is no well-formed OXS chart"},
        {"import-oxs " + Arg("big.oxs") + " -o " + Arg("out"), "larger than the largest design"},
        {"import-oxs " + Arg("dtd.oxs") + " -o " + Arg("out"), "document type declaration"},
        {"import-oxs " + Arg("good.tpz") + " -o " + Arg("out"), "holds no <chart> element"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(args);
        const TRun r = Run(args);
        EXPECT_EQ(r.Status, 1);
        EXPECT_TRUE(Contains(r.Err, says)) << r.Err;
        EXPECT_FALSE(fs::exists(File("out")));
    }
    Write("out", "kept");
    EXPECT_EQ(Run("import-oxs " + Arg("bad.oxs") + " -o " + Arg("out")).Status, 1);
    EXPECT_EQ(Text(File("out")), "kept");
}

TEST_F(OxsTool, AnOutputNeverReplacesItsInput) {
    TDesign d;
    TDesignPalette p;
    WriteSample("a.tpz", d, p);
    ASSERT_EQ(Run("export " + Arg("a.tpz") + " -o " + Arg("a.oxs")).Status, 0);
    fs::create_symlink("a.oxs", File("link.oxs"));
    const std::vector<uint8_t> tpz = Bytes(File("a.tpz")), oxs = Bytes(File("a.oxs"));
    for (const std::string& args : {"export " + Arg("a.tpz") + " -o " + Arg("a.tpz"),
                                    "import-oxs " + Arg("a.oxs") + " -o " + Arg("link.oxs")}) {
        SCOPED_TRACE(args);
        const TRun r = Run(args);
        EXPECT_EQ(r.Status, 1);
        EXPECT_TRUE(Contains(r.Err, "same file")) << r.Err;
    }
    EXPECT_EQ(Bytes(File("a.tpz")), tpz);
    EXPECT_EQ(Bytes(File("a.oxs")), oxs);
}

TEST_F(OxsTool, BadArgumentsGiveTheUsage) {
    const std::string a = Arg("a.tpz");
    const std::pair<std::string, std::string> cases[] = {
        {"export", "usage: lindwell-tool export FILE.tpz -o OUT.oxs"},
        {"export " + a, "no output file (-o)"},
        {"export " + a + " -o", "-o needs a file name"},
        {"export " + a + " " + a + " -o x", "more than one input"},
        {"export " + a + " -o x -o y", "give -o once"},
        {"export --bogus " + a + " -o x", "unknown option --bogus"},
        {"import-oxs -o x", "usage: lindwell-tool import-oxs IN.oxs -o OUT.tpz [--merge-colours]"},
        {"export --merge-colours " + a + " -o x", "unknown option --merge-colours"},
    };
    for (const auto& [args, text] : cases) {
        SCOPED_TRACE(args);
        const TRun r = Run(args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_TRUE(Contains(r.Err, text)) << r.Err;
        EXPECT_FALSE(fs::exists(File("x")));
    }
}

} // namespace
} // namespace lw
