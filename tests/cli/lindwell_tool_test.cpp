// Runs the built lindwell-tool and checks its output, exit codes and that a
// refused input never produces an output file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/design_file.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"
#include "palette/thread_catalogue.h"
#include "platform/raster/colour_table.h"
#include "support/tool_fixture.h"

namespace lw {
namespace {

class LindwellTool : public test::TToolTest {
protected:
    using TRun = test::TToolRun;
    TRun Run(const std::string& arguments) { return RunTool(arguments); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(File(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // A 300 x 200 design with every kind of content, saved as `name`.
    std::vector<uint8_t> WriteSample(const std::string& name, const TFabric& fabric = {}) {
        TDesign d;
        d.Fabric = fabric;
        TDesignPalette p;
        EXPECT_TRUE(SetDesignSize(d, 2));
        std::strcpy(d.DesignTitle, "Roses \"red\"");
        d.Stitch(0, 0) = {5, 5, 1, 0};
        d.Stitch(1, 0) = {5, 9, 1, 0};
        d.Stitch(2, 0) = {0, 7, 0, 0};
        d.Back(2, 0) = bsTop | bsRise;
        d.BackLines->Insert(new TBackLine(0, 0, 300, 200, 11));
        d.BackLines->Insert(new TBackLine(1, 2, 3, 4, 5));
        auto* text = new TDesignObject;
        text->Kind = kObjectText;
        std::strcpy(text->Text, "Hi");
        text->Colour = 4;
        std::strcpy(text->Font.lfFaceName, "Liberation Serif");
        d.DesignObjects->Insert(text);
        auto* bitmap = new TDesignObject;
        bitmap->Kind = kObjectBitmap;
        bitmap->Image = std::make_unique<TBitmap>(2, 1, DesignPixel(3));
        d.DesignObjects->Insert(bitmap);
        auto* other = new TDesignObject;
        other->Kind = 5;
        d.DesignObjects->Insert(other);
        std::vector<uint8_t> bytes = DesignFileBytes(d, p);
        Write(name, bytes);
        return bytes;
    }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(LindwellTool, InfoDescribesTheFile) {
    WriteSample("a.tpz");
    const TRun r = Run("info '" + File("a.tpz") + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(r.Err.empty()) << r.Err;
    for (const char* line :
         {"version: 11.97 (84 52 B8 1E 85 3F)\n", "layout: current\n", "size: 300 x 200\n",
          "title: \"Roses \\\"red\\\"\"\n",
          // 5, 9 and 7 in the cells, 11 in a back line (5 again)
          "colours used: 4\n", "stitched cells: 3\n", "cells with back stitches: 1\n",
          "back lines: 2\n", "objects: 3 (1 text, 1 bitmap, 1 other)\n",
          "part stitches: 0 (0 quarter, 0 petite, 0 tent)\n", "French knots: 0\n", "beads: 0\n",
          "fabric: 14-count, white (the default: the file stores none)\n"})
        EXPECT_TRUE(Contains(r.Out, line)) << line << "\n" << r.Out;
}

TEST_F(LindwellTool, InfoAndDumpShowTheStoredFabric) {
    WriteSample("ecru.tpz", {18, {240, 234, 218}});
    WriteSample("own.tpz", {12.5, {10, 20, 30}});
    EXPECT_TRUE(Contains(Run("info '" + File("ecru.tpz") + "'").Out, "fabric: 18-count, ecru\n"));
    EXPECT_TRUE(Contains(Run("info '" + File("own.tpz") + "'").Out,
                         "fabric: 12.5-count, RGB 10, 20, 30\n"));
    EXPECT_TRUE(Contains(Run("dump '" + File("own.tpz") + "'").Out,
                         "\nfabric 12.5 colour 10 20 30 stored\nparts 0"));
}

TEST_F(LindwellTool, DumpIsCompleteAndStable) {
    WriteSample("a.tpz");
    const TRun r = Run("dump '" + File("a.tpz") + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    for (const char* line :
         {"lindwell-dump 1\nversion 11.97 (84 52 B8 1E 85 3F)\nlayout current\nsize 300 200\n"
          "title \"Roses \\\"red\\\"\"\ncolours 220\ncolour 0 255 255 255 flags 1\n",
          "\nnames 219\nname 1 \"761                           \"\n", "\nsymbols 219\nsymbol 1 1\n",
          "\nsymbol 219 219\ncells 60000 fnv1a64 ",
          "\ncells.stitched 3\ncells.backstitched 1 top 1 left 0 fall 0 rise 1\n"
          "cells.colour 5 2\ncells.colour 7 1\ncells.colour 9 1\nbacklines 2\n"
          "backline 0 0 0 300 200 colour 11\nbackline 1 1 2 3 4 colour 5\nobjects 3\n"
          "object 0 text at 0 0 extent 0 0 colour 4 text \"Hi\" font 0 0 0 0 0 0 0 0 0 0 0 0 0 "
          "\"Liberation Serif\"\n"
          "object 1 bitmap at 0 0 extent 0 0 picture 2 1 fnv1a64 ",
          "\nobject 2 kind 5 at 0 0 extent 0 0\nfabric 14 colour 255 255 255 default\n"
          "parts 0 quarters 0 petites 0 tents 0\nknots 0\nbeads 0\ntrailing 0\nrepaired 0\n"})
        EXPECT_TRUE(Contains(r.Out, line)) << line << "\n---\n" << r.Out.substr(0, 400);
    // The converted file dumps identically: nothing is lost on the way.
    ASSERT_EQ(Run("convert '" + File("a.tpz") + "' '" + File("b.tpz") + "'").Status, 0);
    EXPECT_EQ(Run("dump '" + File("b.tpz") + "'").Out, r.Out);
    // A single changed cell changes the digest.
    std::vector<uint8_t> bytes = Bytes(File("a.tpz"));
    bytes[7714 + 4 * 299 + 2] = 1; // Diagonal of cell (299, 0)
    Write("c.tpz", bytes);
    const TRun changed = Run("dump '" + File("c.tpz") + "'");
    ASSERT_EQ(changed.Status, 0);
    EXPECT_NE(changed.Out, r.Out);
}

// Part stitches, knots and beads: counted by info, listed by dump.
TEST_F(LindwellTool, InfoCountsAndDumpListsThePartStitchesKnotsAndBeads) {
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(d.EnsurePartGrid());
    d.PartColumn(2)[3].SetSlot(qTopLeft, 4, false);
    d.PartColumn(2)[3].SetSlot(qBottomRight, 5, true);
    d.PartColumn(2)[3].SetSlot(psTentRise, 6, false);
    d.PartColumn(7)[1].SetSlot(psTentFall, 4, false);
    d.PartColumn(7)[1].SetSlot(qTopRight, 4, false);
    ASSERT_TRUE(d.Knots.Set({0, 1, 8, 0}));
    ASSERT_TRUE(d.Knots.Set({5, 5, 4, 0}));
    ASSERT_TRUE(d.Beads.Set({300, 200, 9, 25}));
    Write("extras.tpz", DesignFileBytes(d, p));

    const TRun info = Run("info '" + File("extras.tpz") + "'");
    ASSERT_EQ(info.Status, 0) << info.Err;
    for (const char* line : {"\npart stitches: 5 (2 quarter, 1 petite, 2 tent)\n",
                             "\nFrench knots: 2\n", "\nbeads: 1\n",
                             // 4, 5, 6 in part stitches, 8 in a knot, 9 in a bead
                             "\ncolours used: 5\n", "\nstitched cells: 0\n"})
        EXPECT_TRUE(Contains(info.Out, line)) << line << "\n" << info.Out;

    const TRun dump = Run("dump '" + File("extras.tpz") + "'");
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    EXPECT_TRUE(Contains(dump.Out, "\nfabric 14 colour 255 255 255 default\n"
                                   "parts 2 quarters 2 petites 1 tents 2\n"
                                   "part 0 2 3 quarters 4 0 0 5 petite 8 fall 0 rise 6\n"
                                   "part 1 7 1 quarters 0 4 0 0 petite 0 fall 4 rise 0\n"
                                   "knots 2\nknot 0 0 1 colour 8\nknot 1 5 5 colour 4\n"
                                   "beads 1\nbead 0 300 200 colour 9 size 25\ntrailing 0\n"))
        << dump.Out;
    // Nothing is lost through convert.
    ASSERT_EQ(Run("convert '" + File("extras.tpz") + "' '" + File("again.tpz") + "'").Status, 0);
    EXPECT_EQ(Run("dump '" + File("again.tpz") + "'").Out, dump.Out);
}

std::vector<uint8_t> OldLayout(bool names) {
    std::vector<uint8_t> b = {0x83, 0, 0, 0, 0, 0x18}; // 4.75 (exponent 3) : old layout
    if (!names) b = {0x7D, 0, 0, 0, 0, 0};             // 0.125
    for (int i = 0; i < 16; ++i)
        b.insert(b.end(), {uint8_t(i), 0, 0, 1});
    if (names)
        for (int i = 1; i < 16; ++i) {
            std::vector<uint8_t> name(31, 0);
            name[0] = 'A' + uint8_t(i);
            b.insert(b.end(), name.begin(), name.end());
        }
    b.resize(b.size() + 60000, 0);
    b[b.size() - 60000] = 3; // cell (0, 0) upper colour
    return b;
}

TEST_F(LindwellTool, OldLayoutsShowOnlyWhatTheyHold) {
    Write("old.tpz", OldLayout(true));
    Write("oldest.tpz", OldLayout(false));
    TRun r = Run("dump '" + File("old.tpz") + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(Contains(r.Out, "layout old16\nsize 150 100\ncolours 16\n")) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "name 15 \"P\"\nsymbols 0\ncells 15000")) << r.Out;
    EXPECT_FALSE(Contains(r.Out, "title"));
    r = Run("dump '" + File("oldest.tpz") + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(Contains(r.Out, "colour 15 15 0 0 flags 1\nnames 0\nsymbols 0\n")) << r.Out;
    r = Run("info '" + File("oldest.tpz") + "'");
    EXPECT_TRUE(Contains(r.Out, "layout: old 16-colour, without names\n")) << r.Out;
}

TEST_F(LindwellTool, ConvertLoadsIntoAFreshProgramAndSavesTheCurrentLayout) {
    Write("old.tpz", OldLayout(true));
    const TRun r = Run("convert '" + File("old.tpz") + "' '" + File("new.tpz") + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // What the program would save after opening the file at start-up.
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(LoadDesignBytes(d, p, OldLayout(true), {}).Ok);
    EXPECT_EQ(Bytes(File("new.tpz")), DesignFileBytes(d, p));
    TDesignFileImage image;
    ASSERT_TRUE(ParseDesignBytes(Bytes(File("new.tpz")), image, {}).Ok);
    EXPECT_EQ(image.Layout, TFileLayout::Current);
    EXPECT_EQ(image.Colours[100], TDesignPalette().Colours[100]); // the default palette
    EXPECT_EQ(image.StitchGrid->At(0, 0)[0], 3);
}

TEST_F(LindwellTool, RefusedInputWritesNothing) {
    const std::vector<uint8_t> good = WriteSample("good.tpz");
    std::vector<uint8_t> cut(good.begin(), good.begin() + 10000);
    Write("cut.tpz", cut);
    std::vector<uint8_t> newer = good;
    std::fill(newer.begin(), newer.begin() + 6, 0);
    newer[0] = 0x84, newer[5] = 0x40; // 12.0
    Write("newer.tpz", newer);
    Write("empty.tpz", {});
    // A picture's first bytes read as a far later version.
    Write("picture.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H'});

    struct Case {
        std::string input, reason;
    };
    const Case cases[] = {
        {"cut.tpz", "ends early, inside the cells"},
        {"empty.tpz", "it is empty"},
        {"missing.tpz", "Could not open"},
        {"newer.tpz", "File was created with a later program release."},
        {"picture.png", "is not a usable design file: it is a PNG picture"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"convert", "info", "dump"}) {
            if (c.input == "newer.tpz" && std::string(command) != "convert") continue;
            SCOPED_TRACE(c.input + " " + command);
            const std::string args =
                std::string(command) + " '" + File(c.input) + "'" +
                (command == std::string("convert") ? " '" + File("out.tpz") + "'" : "");
            const TRun r = Run(args);
            EXPECT_EQ(r.Status, 1);
            EXPECT_TRUE(Contains(r.Err, c.reason)) << r.Err;
            EXPECT_TRUE(r.Out.empty()) << r.Out;
            EXPECT_FALSE(std::filesystem::exists(File("out.tpz")));
        }
    }
    const TRun chart = Run("chart '" + File("picture.png") + "' -o '" + File("out.pdf") + "'");
    EXPECT_EQ(chart.Status, 1);
    EXPECT_TRUE(Contains(chart.Err, "it is a PNG picture")) << chart.Err;
    EXPECT_FALSE(Contains(chart.Err, "later program release")) << chart.Err;
    EXPECT_FALSE(std::filesystem::exists(File("out.pdf")));
    // An existing output stays as it was.
    Write("out.tpz", {1, 2, 3});
    EXPECT_EQ(Run("convert '" + File("cut.tpz") + "' '" + File("out.tpz") + "'").Status, 1);
    EXPECT_EQ(Bytes(File("out.tpz")), (std::vector<uint8_t>{1, 2, 3}));
    // --accept-newer answers OK; info and dump show the later version.
    TRun r = Run("convert '" + File("newer.tpz") + "' '" + File("out.tpz") + "' --accept-newer");
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Bytes(File("out.tpz")), good);
    r = Run("info '" + File("newer.tpz") + "'");
    EXPECT_EQ(r.Status, 0);
    EXPECT_TRUE(Contains(r.Out, "version: 12 (84 00 00 00 00 40), later than this program"))
        << r.Out;
}

TEST_F(LindwellTool, UnwritableOutputFails) {
    WriteSample("a.tpz");
    const TRun r = Run("convert '" + File("a.tpz") + "' '" + File("no/such/dir/b.tpz") + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(Contains(r.Err, "Could not save")) << r.Err;
}

// Outside a login session there is no XDG_RUNTIME_DIR; Qt's notice about
// its own fallback is nothing a command-line user needs to read.
TEST_F(LindwellTool, ARunOutsideALoginSessionPrintsNoQtNotice) {
    WriteSample("a.tpz");
    const TRun r = RunTool("chart '" + File("a.tpz") + "' -o '" + File("a.pdf") + "'",
                           "unset XDG_RUNTIME_DIR QT_QPA_PLATFORM; ");
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(std::filesystem::exists(File("a.pdf")));
    // (Under the leak checker its own report follows on stderr.)
    EXPECT_FALSE(Contains(r.Err, "QStandardPaths")) << r.Err;
    EXPECT_FALSE(Contains(r.Err, "XDG_RUNTIME_DIR")) << r.Err;
}

TEST_F(LindwellTool, ConvertRefusesToReplaceItsInput) {
    const std::vector<uint8_t> bytes = WriteSample("in.tpz");
    std::filesystem::create_symlink("in.tpz", File("link.tpz"));
    for (const char* out : {"in.tpz", "link.tpz"}) {
        const TRun r = Run("convert '" + File("in.tpz") + "' '" + File(out) + "'");
        EXPECT_EQ(r.Status, 1) << out;
        EXPECT_TRUE(Contains(r.Err, "same file")) << r.Err;
        EXPECT_EQ(Bytes(File("in.tpz")), bytes);
    }
}

// The dump shows symbol numbers as stored and names the ones the reader
// mended, with the number the file holds.
TEST_F(LindwellTool, DumpShowsStoredSymbolsAndNamesRepairs) {
    TDesign d;
    TDesignPalette p;
    p.SetSymbol(7, 261);
    p.SetSymbol(8, 256);
    Write("symbols.tpz", DesignFileBytes(d, p));
    const TRun r = Run("dump '" + File("symbols.tpz") + "'");
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(Contains(r.Out, "\nsymbol 7 261\n")) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "\nsymbol 8 8 repaired-from 256\n")) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "\nsymbol 9 9\n"));
    EXPECT_TRUE(Contains(r.Out, "\nrepaired 1\n"));
}

// The catalogue for users and scripts: number, name, red green blue.
TEST_F(LindwellTool, ThreadsListsTheCatalogue) {
    for (const char* args : {"threads", "threads --brand dmc"}) {
        SCOPED_TRACE(args);
        const TRun r = Run(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_TRUE(r.Err.empty());
        EXPECT_TRUE(r.Out.starts_with("Blanc\tWhite\t252 251 248\n")) << r.Out.substr(0, 80);
        EXPECT_TRUE(Contains(r.Out, "\n321\tRed\t199 43 59\n"));
        EXPECT_TRUE(Contains(r.Out, "\n3866\tMocha Brown Ultra Very Light\t250 246 240\n"));
        EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'),
                  std::ptrdiff_t(CatalogueThreads(EThreadBrand::Dmc).size()));
    }
    const TRun anchor = Run("threads --brand anchor");
    ASSERT_EQ(anchor.Status, 0) << anchor.Err;
    EXPECT_EQ(anchor.Out, "703\t\t62 120 0\n704\t\t95 132 0\n");
}

TEST_F(LindwellTool, BadArgumentsGiveTheUsage) {
    WriteSample("a.tpz");
    const std::string a = "'" + File("a.tpz") + "'";
    const std::pair<std::string, std::string> cases[] = {
        {"", "usage: lindwell-tool COMMAND"},
        {"frobnicate " + a, "unknown command \"frobnicate\""},
        {"info", "usage: lindwell-tool info FILE"},
        {"info " + a + " " + a, "usage: lindwell-tool info FILE"},
        {"dump", "usage: lindwell-tool dump FILE"},
        {"convert " + a, "usage: lindwell-tool convert IN OUT [--accept-newer]"},
        {"convert " + a + " x y", "usage: lindwell-tool convert"},
        {"convert --bogus " + a + " " + a, "unknown option --bogus"},
        {"threads --brand madeira", "usage: lindwell-tool threads [--brand dmc|anchor]"},
        {"threads --brand", "usage: lindwell-tool threads"},
        {"threads dmc", "usage: lindwell-tool threads"},
    };
    for (const auto& [args, text] : cases) {
        SCOPED_TRACE(args);
        const TRun r = Run(args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_TRUE(Contains(r.Err, text)) << r.Err;
        EXPECT_TRUE(r.Out.empty());
    }
    const TRun help = Run("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(Contains(help.Out, "convert IN OUT [--accept-newer]"));
}

} // namespace
} // namespace lw
