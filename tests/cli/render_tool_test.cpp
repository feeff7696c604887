// lindwell-tool render: golden pictures (compared as decoded pixels), the
// tool's arguments and failures, and that the tool draws what the renderer
// draws. LINDWELL_UPDATE_GOLDEN=1 rewrites the golden pictures from the tool.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"
#include "platform/core/png_io.h"
#include "platform/core/text_rasteriser.h"
#include "render/object_font.h"
#include "render/view_render.h"
#include "support/tool_fixture.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

const std::string kGoldenDir = std::string(LINDWELL_TESTDATA) + "/render";

// A 150 x 100 design with every kind of cell: full crosses of entries below
// and above the cache top, half stitches of both triangles on both
// diagonals, two-colour cells, every back-stitch mask and a line of them.
void MakeSample(TDesign& d) {
    const uint8_t colours[] = {1, 11, 27, 45, 80, 120, 160, 200};
    for (int32_t y = 1; y < 9; ++y)
        for (int32_t x = 1; x < 13; ++x) {
            const uint8_t c = colours[(x / 3 + y / 2) % 8];
            switch ((x + 2 * y) % 6) {
            case 0:
                d.Stitch(x, y) = {c, 0, 0, 0};
                break;
            case 1:
                d.Stitch(x, y) = {c, 0, 1, 0};
                break;
            case 2:
                d.Stitch(x, y) = {0, c, 0, 0};
                break;
            case 3:
                d.Stitch(x, y) = {c, colours[(x + 3) % 8], uint8_t(y % 2), 0};
                break;
            default:
                d.Stitch(x, y) = {c, c, 1, 0};
                break;
            }
        }
    for (int i = 0; i < 16; ++i)
        d.Back(1 + i % 8, 10 + i / 8) = uint8_t(i);
    // The used area ends at (21, 11): centre marks on boundaries 11 and 6.
    for (int32_t x = 14; x < 22; ++x)
        d.Back(x, 3) = bsTop;
}

// The sample with objects over it: a text over the stitches, a picture with
// white holes partly over them, and a picture hanging over the design's
// right edge.
void AddSampleObjects(TDesign& d) {
    auto text = std::make_unique<TDesignObject>();
    text->Kind = kObjectText;
    text->Font = DefaultTextFont();
    text->Font.lfHeight = 14;
    std::snprintf(text->Text, sizeof text->Text, "Aa");
    const TSize e = PlatformTextSource().TextExtent(FontSpecOf(text->Font), "Aa");
    text->X = 6, text->Y = 4, text->W = e.Width, text->H = e.Height;
    text->Colour = 90;
    d.DesignObjects->Append(std::move(text));
    for (const auto& [x, y, w] : {std::array<int32_t, 3>{9, 2, 8}, {144, 12, 10}}) {
        auto pic = std::make_unique<TDesignObject>();
        pic->Kind = kObjectBitmap;
        pic->X = x, pic->Y = y, pic->W = w, pic->H = 6;
        pic->Image = std::make_unique<TBitmap>(4, 3);
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 4; ++i)
                pic->Image->SetPixel(
                    i, j, (i + j) % 3 == 0 ? DesignPixel(0) : DesignPixel(30 + 20 * i + j));
        d.DesignObjects->Append(std::move(pic));
    }
}

class RenderTool : public test::TToolTest {
protected:
    void SetUp() override {
        TToolTest::SetUp();
        if (HasFatalFailure()) return;
        TDesign d;
        TDesignPalette p;
        MakeSample(d);
        ASSERT_TRUE(SaveDesign(d, p, File("sample.tpz")).Ok);
        {
            TDesign o;
            MakeSample(o);
            AddSampleObjects(o);
            ASSERT_TRUE(SaveDesign(o, p, File("objects.tpz")).Ok);
        }
        // The same on a cream fabric with a pure white thread colour.
        p.SetColour(0, {240, 228, 196});
        p.SetColour(200, {255, 255, 255});
        ASSERT_TRUE(SaveDesign(d, p, File("cream.tpz")).Ok);
    }
    using TRun = test::TToolRun;
    // `shell` runs first in the same shell (limits for the tool).
    TRun Run(const std::string& arguments, const std::string& shell = {}) {
        return RunTool("render " + arguments, shell);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    struct TPicture {
        int Width = 0, Height = 0;
        std::vector<uint32_t> Rgb;
    };
    static TPicture Read(const std::string& path) {
        TPicture p;
        std::string error;
        EXPECT_TRUE(ReadPng(path, &p.Width, &p.Height, &p.Rgb, &error)) << error;
        return p;
    }

    // Renders with the tool and compares with the golden picture.
    void Golden(const std::string& name, const std::string& file, const std::string& options) {
        const std::string out = File(name + ".png");
        const TRun r = Run("'" + File(file) + "' -o '" + out + "' " + options);
        ASSERT_EQ(r.Status, 0) << r.Err;
        const std::string golden = kGoldenDir + "/" + name + ".png";
        if (std::getenv("LINDWELL_UPDATE_GOLDEN")) {
            fs::copy_file(out, golden, fs::copy_options::overwrite_existing);
            GTEST_SKIP() << "wrote " << golden;
        }
        ASSERT_TRUE(fs::exists(golden)) << golden;
        const TPicture got = Read(out), want = Read(golden);
        ASSERT_EQ(got.Width, want.Width);
        ASSERT_EQ(got.Height, want.Height);
        for (size_t i = 0; i < got.Rgb.size(); ++i)
            ASSERT_EQ(got.Rgb[i], want.Rgb[i])
                << name << ": pixel " << i % got.Width << "," << i / got.Width;
    }
};

TEST_F(RenderTool, GoldenCrossesAtTheStartView) {
    Golden("crosses_300", "sample.tpz", "--view 200x120");
}

TEST_F(RenderTool, GoldenCrossesAt1200PercentScrolled) {
    Golden("crosses_1200_scrolled", "cream.tpz", "--zoom 5 --view 320x240 --scroll 1,1");
}

TEST_F(RenderTool, GoldenBlocksWithCentreMarks) {
    Golden("blocks_400_marks", "sample.tpz", "--zoom 3 --blocks --centre-marks --view 240x160");
}

TEST_F(RenderTool, GoldenSymbols) {
    Golden("symbols_600", "sample.tpz", "--zoom 4 --symbols --view 240x160");
}

TEST_F(RenderTool, GoldenWideCellsWithoutGrid) {
    Golden("aspect_2_1_no_grid", "cream.tpz", "--zoom 3 --aspect 2:1 --no-grid --view 320x120");
}

TEST_F(RenderTool, GoldenObjectsOverCrosses) {
    Golden("objects_300", "objects.tpz", "--view 240x160");
}

TEST_F(RenderTool, GoldenObjectsInBlocksOverTheRightEdge) {
    Golden("objects_400_edge", "objects.tpz", "--zoom 3 --blocks --view 200x160 --scroll 130,8");
}

TEST_F(RenderTool, DrawsTheObjectsAsTheRendererDraws) {
    const std::string out = File("a.png");
    ASSERT_EQ(Run("'" + File("objects.tpz") + "' -o '" + out + "' --zoom 2 --view 300x200").Status,
              0);
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(LoadDesign(d, p, File("objects.tpz"), {}).Ok);
    TRenderSettings s;
    s.Width = 300;
    s.Height = 200;
    std::vector<uint32_t> want = RenderViewArgb(d, p, s, {}, &PlatformTextSource());
    std::vector<uint32_t> without = RenderViewArgb(d, p, s);
    for (auto* v : {&want, &without})
        for (auto& px : *v)
            px &= 0xFFFFFF;
    const TPicture got = Read(out);
    EXPECT_EQ(got.Rgb, want);
    EXPECT_NE(got.Rgb, without) << "the objects are drawn";
    // The text's colour is on the screen.
    const TRgb ink = p.ColourOf(90);
    const uint32_t inkRgb = uint32_t(ink.Red) << 16 | uint32_t(ink.Green) << 8 | ink.Blue;
    EXPECT_NE(std::count(got.Rgb.begin(), got.Rgb.end(), inkRgb), 0);
}

TEST_F(RenderTool, DrawsWhatTheRendererDraws) {
    const std::string out = File("a.png");
    ASSERT_EQ(Run("'" + File("cream.tpz") + "' -o '" + out +
                  "' --zoom 1 --view 400x300 --scroll 3,2 --centre-marks")
                  .Status,
              0);
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(LoadDesign(d, p, File("cream.tpz"), {}).Ok);
    TRenderSettings s;
    s.ZoomLevel = 1;
    s.Width = 400;
    s.Height = 300;
    s.XPos = 3;
    s.YPos = 2;
    s.CentreMarksVisible = true;
    std::vector<uint32_t> want = RenderViewArgb(d, p, s);
    for (auto& v : want)
        v &= 0xFFFFFF;
    const TPicture got = Read(out);
    EXPECT_EQ(got.Width, 400);
    EXPECT_EQ(got.Rgb, want);
    // The background is the file's fabric colour, the grid the default grey.
    EXPECT_EQ(got.Rgb[299 * 400 + 399], 0xF0E4C4u);
}

TEST_F(RenderTool, DrawsPartStitchesKnotsAndBeadsAsTheRendererDraws) {
    {
        TDesign d;
        TDesignPalette p;
        MakeSample(d);
        ASSERT_TRUE(d.EnsurePartGrid());
        d.PartColumn(14)[2].SetSlot(qTopLeft, 45, false);
        d.PartColumn(14)[3].SetSlot(qBottomRight, 80, true);
        d.PartColumn(15)[2].SetSlot(psTentRise, 120, false);
        ASSERT_TRUE(d.Knots.Set({30, 6, 160, 0}));
        ASSERT_TRUE(d.Beads.Set({33, 7, 200, 25}));
        ASSERT_TRUE(SaveDesign(d, p, File("extras.tpz")).Ok);
    }
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(LoadDesign(d, p, File("extras.tpz"), {}).Ok);
    ASSERT_FALSE(d.Knots.Empty());
    for (const char* view : {"", " --blocks", " --symbols"}) {
        const std::string out = File("extras.png");
        ASSERT_EQ(
            Run("'" + File("extras.tpz") + "' -o '" + out + "' --zoom 4 --view 400x200" + view)
                .Status,
            0)
            << view;
        TRenderSettings s;
        s.ZoomLevel = 4;
        s.Width = 400;
        s.Height = 200;
        s.CrossesMode = std::string(view) != " --blocks";
        s.SymbolView = std::string(view) == " --symbols";
        std::vector<uint32_t> want = RenderViewArgb(d, p, s);
        for (auto& v : want)
            v &= 0xFFFFFF;
        EXPECT_EQ(Read(out).Rgb, want) << view;
        if (s.SymbolView) continue;
        // The knot's colour at its grid point (15, 3), 12 x 12 cells.
        TViewState v;
        ASSERT_TRUE(ViewStateFor(s, d, &v));
        const TRgb ink = p.ColourOf(160);
        EXPECT_EQ(want[size_t(v.WindowY(3)) * 400 + size_t(v.WindowX(15))],
                  uint32_t(ink.Red) << 16 | uint32_t(ink.Green) << 8 | ink.Blue)
            << view;
    }
}

TEST_F(RenderTool, TheDefaultViewIs1024By768) {
    const std::string out = File("a.png");
    ASSERT_EQ(Run("'" + File("sample.tpz") + "' -o '" + out + "'").Status, 0);
    const TPicture got = Read(out);
    EXPECT_EQ(got.Width, 1024);
    EXPECT_EQ(got.Height, 768);
    EXPECT_EQ(got.Rgb[3 * 1024 + 24], 0x000000u) << "boundary 0 at x 24: 300%";
    EXPECT_EQ(got.Rgb[3 * 1024 + 30], 0x7F7F7Fu);
}

TEST_F(RenderTool, BadArgumentsWriteNothing) {
    const std::string out = File("out.png");
    const std::string in = "'" + File("sample.tpz") + "'";
    for (const std::string& args :
         {in, "-o '" + out + "'", in + " -o '" + out + "' --zoom 6",
          in + " -o '" + out + "' --zoom x", in + " -o '" + out + "' --aspect 0:1",
          in + " -o '" + out + "' --aspect 2", in + " -o '" + out + "' --aspect 21:1",
          in + " -o '" + out + "' --view 0x10", in + " -o '" + out + "' --view 10x99999",
          in + " -o '" + out + "' --scroll -1,0", in + " -o '" + out + "' --scroll 150,0",
          in + " -o '" + out + "' --scroll 0,100", in + " -o '" + out + "' --frobnicate",
          in + " " + in + " -o '" + out + "'", in + " -o '" + out + "' --zoom"}) {
        const TRun r = Run(args);
        EXPECT_EQ(r.Status, 2) << args;
        EXPECT_NE(r.Err.find("usage: lindwell-tool render"), std::string::npos) << r.Err;
        EXPECT_FALSE(fs::exists(out)) << args;
    }
    // The range message of the program's own aspect dialog.
    EXPECT_NE(Run(in + " -o '" + out + "' --aspect 0:1")
                  .Err.find("X and Y must be a whole number between 1 and 20"),
              std::string::npos);
}

TEST_F(RenderTool, ARefusedFileOrAnUnwritablePictureWritesNothing) {
    { std::ofstream(File("bad.tpz")) << "not a design"; }
    const std::string out = File("out.png");
    TRun r = Run("'" + File("bad.tpz") + "' -o '" + out + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_FALSE(r.Err.empty());
    EXPECT_FALSE(fs::exists(out));
    r = Run("'" + File("missing.tpz") + "' -o '" + out + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_FALSE(fs::exists(out));
    r = Run("'" + File("sample.tpz") + "' -o '" + File("no/such/folder/out.png") + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("out.png"), std::string::npos) << r.Err;
    // An existing picture stays as it was when the new one cannot be made.
    { std::ofstream(out) << "old"; }
    r = Run("'" + File("bad.tpz") + "' -o '" + out + "'");
    EXPECT_EQ(r.Status, 1);
    std::ifstream in(out);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

// Symbol view shows the symbol named by the low byte of the stored number.
TEST_F(RenderTool, SymbolViewUsesTheLowByteOfTheSymbolNumber) {
    TDesign d;
    d.Stitch(2, 2) = {7, 7, 1, 0};
    for (int16_t stored : {5, 261, 7}) {
        TDesignPalette p;
        p.SetSymbol(7, stored);
        ASSERT_TRUE(SaveDesign(d, p, File(std::to_string(stored) + ".tpz")).Ok);
        const TRun r = Run("'" + File(std::to_string(stored) + ".tpz") + "' -o '" +
                           File(std::to_string(stored) + ".png") + "' --symbols --zoom 5");
        ASSERT_EQ(r.Status, 0) << r.Err;
    }
    EXPECT_EQ(Read(File("261.png")).Rgb, Read(File("5.png")).Rgb);
    EXPECT_NE(Read(File("261.png")).Rgb, Read(File("7.png")).Rgb);
}

TEST_F(RenderTool, AnOutputThatIsTheInputIsRefused) {
    const std::vector<uint8_t> design = Bytes(File("sample.tpz"));
    fs::create_symlink("sample.tpz", File("soft.png"));
    fs::create_hard_link(File("sample.tpz"), File("hard.png"));
    for (const char* out : {"sample.tpz", "soft.png", "hard.png"}) {
        const TRun r = Run("'" + File("sample.tpz") + "' -o '" + File(out) + "'");
        EXPECT_EQ(r.Status, 1) << out;
        EXPECT_NE(r.Err.find("same file"), std::string::npos) << r.Err;
        EXPECT_EQ(Bytes(File("sample.tpz")), design) << out;
    }
}

// Pipes are neither read (a plain open would wait for a writer forever) nor
// replaced.
TEST_F(RenderTool, PipesAreRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
    TRun r = Run("'" + File("pipe") + "' -o '" + File("out.png") + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("named pipe"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(File("out.png")));
    r = Run("'" + File("sample.tpz") + "' -o '" + File("pipe") + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("not a regular file"), std::string::npos) << r.Err;
    EXPECT_TRUE(fs::is_fifo(File("pipe")));
}

// A file-size limit stands for a full disk: the write fails part way, the
// tool says so and exits 1, and the old picture is still there, whether it
// was to be replaced by a rename or (with a second link) in place.
TEST_F(RenderTool, AFullDiskFailsAndKeepsTheOldPicture) {
    const std::vector<std::string> before = Names();
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "atomic");
        const std::string out = File("out.png");
        { std::ofstream(out) << "old"; }
        if (linked) fs::create_hard_link(out, File("link.png"));
        const TRun r = Run("'" + File("sample.tpz") + "' -o '" + out + "'", "ulimit -f 4; ");
        EXPECT_EQ(r.Status, 1);
        EXPECT_NE(r.Err.find("Could not save"), std::string::npos) << r.Err;
        EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{'o', 'l', 'd'}));
        fs::remove(out);
        fs::remove(File("link.png"));
        EXPECT_EQ(Names(), before) << "no temporary file is left";
    }
}

TEST_F(RenderTool, MemoryShortageWhilePaintingRefusesWithAMessage) {
    if (test::kAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
    { std::ofstream(File("big.png")) << "old"; }
    const TRun r =
        Run("'" + File("sample.tpz") + "' -o '" + File("big.png") + "' --view 4096x4096 --zoom 5",
            "ulimit -v 102400; ");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("not enough memory"), std::string::npos) << r.Err;
    EXPECT_EQ(Bytes(File("big.png")), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST(RenderView, RefusesSettingsOutOfRange) {
    TDesign d;
    TDesignPalette p;
    TRenderSettings s;
    s.ZoomLevel = 6;
    EXPECT_TRUE(RenderViewArgb(d, p, s).empty());
    s = {};
    s.AspectX = 0;
    EXPECT_TRUE(RenderViewArgb(d, p, s).empty());
    s = {};
    s.Width = 0;
    EXPECT_TRUE(RenderViewArgb(d, p, s).empty());
    s = {};
    s.Width = 10;
    s.Height = 10;
    EXPECT_EQ(RenderViewArgb(d, p, s).size(), 100u);
}

} // namespace
} // namespace lw
