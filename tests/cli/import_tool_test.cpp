// lindwell-tool import and render --cells: the command-line import gives the
// design the menu command's pipeline gives, its options and refusals, and the
// one-pixel-per-cell picture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "images/picture_import.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "platform/core/png_io.h"
#include "support/tool_fixture.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

class ImportTool : public test::TToolTest {
protected:
    void SetUp() override {
        TToolTest::SetUp();
        if (HasFatalFailure()) return;
        // A 120 x 90 picture: a colour ramp with a white corner.
        picture_.Width = 120;
        picture_.Height = 90;
        for (int32_t y = 0; y < 90; ++y)
            for (int32_t x = 0; x < 120; ++x)
                picture_.Pixels.push_back(x < 20 && y < 20 ? 0xFFFFFFu
                                                           : uint32_t(x * 2) << 16 |
                                                                 uint32_t(y * 2) << 8 | 0x60);
        std::string error;
        ASSERT_TRUE(WritePng(File("ramp.png"), 120, 90, picture_.Pixels.data(), &error)) << error;
    }
    using TRun = test::TToolRun;
    TRun Run(const std::string& arguments) { return RunTool(arguments); }

    TRgbPicture picture_;
};

TEST_F(ImportTool, GivesTheDesignOfTheMenuCommandsPipeline) {
    const TRun r = Run("import '" + File("ramp.png") + "' -o '" + File("out.tpz") + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    TDesign got;
    TDesignPalette gotPalette;
    ASSERT_TRUE(LoadDesign(got, gotPalette, File("out.tpz"), [] { return false; }).Ok);
    // 120 x 90 preselects 150 X 100; 40 colours by default.
    TDesign want;
    TDesignPalette wantPalette;
    ASSERT_TRUE(SetDesignSize(want, 0));
    const TImportPattern pattern = MakeImportPattern(picture_, 150, 100, 40, TImportOptions{});
    ASSERT_TRUE(ApplyImportPattern(pattern, 40, want, wantPalette, nullptr));
    EXPECT_EQ(r.Out, FiguresText(PatternFigures(pattern, 14), 14));
    ASSERT_EQ(got.DesignWidth, 150);
    ASSERT_EQ(got.DesignHeight, 100);
    std::set<int> used;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 150; ++x) {
            ASSERT_EQ(got.Stitch(x, y).UpperColour, want.Stitch(x, y).UpperColour);
            ASSERT_EQ(got.Stitch(x, y).LowerColour, want.Stitch(x, y).LowerColour);
            if (x < 120 && y < 90) used.insert(got.Stitch(x, y).UpperColour);
        }
    EXPECT_EQ(gotPalette.Colours, wantPalette.Colours);
    EXPECT_FALSE(used.count(0)) << "the white corner is stitched";
    EXPECT_LE(used.size(), 39u);
    EXPECT_GT(used.size(), 20u);
}

TEST_F(ImportTool, OptionsChooseSizeAndColours) {
    ASSERT_EQ(Run("import '" + File("ramp.png") + "' -o '" + File("a.tpz") +
                  "' --size 300x200 --colours 5")
                  .Status,
              0);
    ASSERT_EQ(
        Run("import '" + File("ramp.png") + "' -o '" + File("b.tpz") + "' --preset 2 --colours 5")
            .Status,
        0);
    TDesign a, b;
    TDesignPalette pa, pb;
    ASSERT_TRUE(LoadDesign(a, pa, File("a.tpz"), [] { return false; }).Ok);
    ASSERT_TRUE(LoadDesign(b, pb, File("b.tpz"), [] { return false; }).Ok);
    EXPECT_EQ(a.DesignWidth, 300);
    EXPECT_EQ(a.DesignHeight, 200);
    std::set<int> used;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            ASSERT_EQ(a.Stitch(x, y).UpperColour, b.Stitch(x, y).UpperColour);
            used.insert(a.Stitch(x, y).UpperColour);
        }
    EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4})); // N = 5: four entries and the fabric
}

// The preview's options give the pattern MakeImportPattern gives for them.
TEST_F(ImportTool, PreviewOptionsGiveTheirPattern) {
    struct TCase {
        const char* Arguments;
        TImportOptions Options;
    };
    TImportOptions off, strongLight, autoBackground, whiteCropped;
    off.Cleanup = TCleanup::Off;
    strongLight.Cleanup = TCleanup::Strong;
    strongLight.Dither = TDither::Light;
    autoBackground.Background = TBackground::Auto;
    whiteCropped.Background = TBackground::Colour;
    whiteCropped.BackgroundColour = {255, 255, 255};
    whiteCropped.Crop = TCropRect{10, 5, 100, 80};
    whiteCropped.FabricCount = 18;
    const TCase cases[] = {
        {"--cleanup off", off},
        {"--cleanup strong --dither light", strongLight},
        {"--background auto", autoBackground},
        {"--background 255,255,255 --crop 10,5,100,80 --fabric 18", whiteCropped},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const TRun r =
            Run("import '" + File("ramp.png") + "' -o '" + File("o.tpz") + "' " + c.Arguments);
        ASSERT_EQ(r.Status, 0) << r.Err;
        TDesign got, want;
        TDesignPalette gotPalette, wantPalette;
        ASSERT_TRUE(LoadDesign(got, gotPalette, File("o.tpz"), [] { return false; }).Ok);
        EXPECT_EQ(got.Fabric.Count, c.Options.FabricCount) << "the design keeps the count";
        const TImportPattern pattern = MakeImportPattern(picture_, 150, 100, 40, c.Options);
        ASSERT_TRUE(ApplyImportPattern(pattern, 40, want, wantPalette, nullptr));
        EXPECT_EQ(r.Out, FiguresText(PatternFigures(pattern, c.Options.FabricCount),
                                     c.Options.FabricCount));
        int differences = 0;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 150; ++x)
                differences += got.Stitch(x, y).UpperColour != want.Stitch(x, y).UpperColour;
        EXPECT_EQ(differences, 0);
        EXPECT_EQ(gotPalette.Colours, wantPalette.Colours);
    }
    // The white corner touches the border: left as fabric.
    ASSERT_EQ(
        Run("import '" + File("ramp.png") + "' -o '" + File("b.tpz") + "' --background 255,255,255")
            .Status,
        0);
    TDesign b;
    TDesignPalette pb;
    ASSERT_TRUE(LoadDesign(b, pb, File("b.tpz"), [] { return false; }).Ok);
    EXPECT_EQ(b.Stitch(5, 5).UpperColour, 0);
    EXPECT_NE(b.Stitch(60, 60).UpperColour, 0);
}

TEST_F(ImportTool, RefusedPictureWritesNothing) {
    std::ofstream(File("broken.jpg")) << "\xFF\xD8\xFF\xE0 truncated";
    const TRun r = Run("import '" + File("broken.jpg") + "' -o '" + File("out.tpz") + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("Error:Format not recognised"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(File("out.tpz")));
}

TEST_F(ImportTool, TheDesignNeverReplacesThePicture) {
    const std::string before = [this] {
        std::ifstream in(File("ramp.png"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const TRun r = Run("import '" + File("ramp.png") + "' -o '" + File("ramp.png") + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("same file"), std::string::npos) << r.Err;
    std::ifstream in(File("ramp.png"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

// Under a limit of the address space the picture cannot be decoded: that is
// said, not that its format is unknown. A missing picture is missing.
TEST_F(ImportTool, ShortMemoryAndAMissingPictureSayWhatHappened) {
    const TRun missing = Run("import '" + File("none.png") + "' -o '" + File("out.tpz") + "'");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("No such file"), std::string::npos) << missing.Err;
    if (test::kAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
    // 3000 x 2000 pixels take 24 MB decoded, twice over when handed on.
    std::vector<uint32_t> big(size_t{3000} * 2000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint32_t(i % 3000 / 12) << 16 | uint32_t(i / 3000 / 8) << 8 | 0x40;
    std::string error;
    ASSERT_TRUE(WritePng(File("big.png"), 3000, 2000, big.data(), &error)) << error;
    const TRun r = RunTool("import '" + File("big.png") + "' -o '" + File("out.tpz") + "'",
                           "ulimit -v 102400; ");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("memory"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("not recognised"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(File("out.tpz")));
}

TEST_F(ImportTool, BadArgumentsAreUsageErrors) {
    const std::string in = "'" + File("ramp.png") + "'";
    const std::string out = " -o '" + File("out.tpz") + "'";
    const std::string bad[] = {
        "import" + out,                                      // no picture
        "import " + in + " --colours 5",                     // no output
        "import " + in + out + " --size 123x45",             // not a design size
        "import " + in + out + " --size 300",                // not WxH
        "import " + in + out + " --preset 8",                // presets are 0..7
        "import " + in + out + " --colours 0",               // N below 1
        "import " + in + out + " --colours many",            //
        "import " + in + out + " --size 300x200 --preset 2", // the size twice
        "import " + in + out + " --frobnicate",              //
        "import " + in + out + " --cleanup some",            //
        "import " + in + out + " --background 1,2",          // R,G,B needs three
        "import " + in + out + " --background 1,2,300",      // 0..255
        "import " + in + out + " --dither heavy",            //
        "import " + in + out + " --crop 1,2,3",              // X,Y,W,H
        "import " + in + out + " --crop 0,0,0,10",           // nothing to import
        "import " + in + out + " --crop 120,0,10,10",        // beside the 120 x 90 picture
        "import " + in + out + " --fabric 0",                //
    };
    for (const std::string& args : bad) {
        const TRun r = Run(args);
        EXPECT_EQ(r.Status, 2) << args << "\n" << r.Err;
        EXPECT_NE(r.Err.find("usage: lindwell-tool import"), std::string::npos) << args;
        EXPECT_FALSE(fs::exists(File("out.tpz"))) << args;
    }
}

TEST_F(ImportTool, RenderCellsGivesOnePixelPerCell) {
    TDesign d;
    TDesignPalette p;
    p.SetColour(0, {250, 240, 220}); // a cream fabric
    p.SetColour(1, {0, 0, 0});
    p.SetColour(2, {200, 30, 60});
    d.Stitch(0, 0) = {2, 2, 1, 0}; // full cross
    d.Stitch(1, 0) = {1, 0, 0, 0}; // half stitch of black on the cream fabric
    d.Stitch(2, 0) = {1, 2, 1, 0}; // two colours
    ASSERT_TRUE(SaveDesign(d, p, File("cells.tpz")).Ok);
    const TRun r = Run("render '" + File("cells.tpz") + "' -o '" + File("cells.png") + "' --cells");
    ASSERT_EQ(r.Status, 0) << r.Err;
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
    std::string error;
    ASSERT_TRUE(ReadPng(File("cells.png"), &w, &h, &rgb, &error)) << error;
    ASSERT_EQ(w, 150);
    ASSERT_EQ(h, 100);
    EXPECT_EQ(rgb[0], 0xC81E3Cu);
    // Black and cream mixed in linear light: (250, 240, 220) at half its light.
    EXPECT_EQ(rgb[1], 0xB8B0A1u);
    // Black and (200, 30, 60) the same way.
    EXPECT_EQ(rgb[2], 0x921329u);
    EXPECT_EQ(rgb[3], 0xFAF0DCu); // empty: the fabric
    EXPECT_EQ(rgb[150 * 99 + 149], 0xFAF0DCu);
}

// Part stitches count by the quarters of the cell they cover: black on a
// white fabric gives a quarter, a half or three quarters of the light.
TEST_F(ImportTool, RenderCellsMixesPartStitchesByTheirQuarters) {
    TDesign d;
    TDesignPalette p;
    p.SetColour(0, {255, 255, 255});
    p.SetColour(1, {0, 0, 0});
    ASSERT_TRUE(d.EnsurePartGrid());
    d.PartColumn(0)[0].SetSlot(qTopLeft, 1, false);
    d.PartColumn(1)[0].SetSlot(psTentFall, 1, false);
    d.PartColumn(2)[0].SetSlot(qBottomRight, 1, true);
    d.Stitch(3, 0) = {1, 0, 0, 0};                     // the upper-right triangle ...
    d.PartColumn(3)[0].SetSlot(qBottomLeft, 1, false); // ... and the opposite quarter
    d.PartColumn(4)[0].SetSlot(psTentFall, 1, false);
    d.PartColumn(4)[0].SetSlot(psTentRise, 1, false);
    ASSERT_TRUE(d.Knots.Set({11, 1, 1, 0})); // knots and beads are not shown
    ASSERT_TRUE(SaveDesign(d, p, File("parts.tpz")).Ok);
    const TRun r = Run("render '" + File("parts.tpz") + "' -o '" + File("parts.png") + "' --cells");
    ASSERT_EQ(r.Status, 0) << r.Err;
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
    std::string error;
    ASSERT_TRUE(ReadPng(File("parts.png"), &w, &h, &rgb, &error)) << error;
    ASSERT_EQ(w, 150);
    EXPECT_EQ(rgb[0], 0xE1E1E1u); // three quarters of the light
    EXPECT_EQ(rgb[1], 0xBCBCBCu); // half
    EXPECT_EQ(rgb[2], 0xE1E1E1u);
    EXPECT_EQ(rgb[3], 0x898989u); // a quarter
    EXPECT_EQ(rgb[4], 0x000000u);
    EXPECT_EQ(rgb[5], 0xFFFFFFu);
}

} // namespace
} // namespace lw
