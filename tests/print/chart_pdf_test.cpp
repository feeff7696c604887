// lindwell-tool chart end to end: the PDF turned into pictures with
// pdftoppm (and into text with pdftotext) and checked for its sheets, the
// symbols in their cells and the key's rows; and what the tool refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "model/design_file.h"
#include "platform/core/png_io.h"
#include "print/chart_layout.h"
#include "print/pdf_pictures.h"
#include "print/print_fixture.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

const std::string kTool = std::string(LINDWELL_BINARY_DIR) + "/src/cli/lindwell-tool";
constexpr int kDpi = test::kPdfDpi;
using test::Luma;
using test::Near;
using test::TPicture;

class ChartPdf : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kTool)) << kTool;
        ASSERT_EQ(std::system("command -v pdftoppm >/dev/null && command -v pdftotext >/dev/null"),
                  0)
            << "poppler-utils (scripts/setup-deps.sh)";
        std::string pattern = (fs::temp_directory_path() / "lw-chart-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        palette_.SetColour(1, {255, 0, 0});
        palette_.SetColour(2, {0, 160, 0});
        palette_.SetColour(3, {0, 0, 255});
        test::Cross(design_, 0, 0, 1);   // symbol 1, a solid square
        test::Cross(design_, 5, 5, 2);   // symbol 2, a disc
        test::Cross(design_, 39, 29, 3); // symbol 3
        ASSERT_TRUE(SaveDesign(design_, palette_, File("rose.tpz")).Ok);
        settings_.AreaManual = true;
        settings_.ToX = 39, settings_.ToY = 29;
        settings_.Cover = settings_.MasterKey = false;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    int Run(const std::string& arguments) {
        const std::string command = "'" + kTool + "' chart " + arguments + " >'" + File("out") +
                                    "' 2>'" + File("err") + "'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(File(name));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The PDF's sheets as pictures.
    std::vector<TPicture> Pictures(const std::string& pdf) { return test::PdfPictures(pdf, dir_); }
    std::string Text(const std::string& pdf) {
        EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + File("text") + "'").c_str()),
                  0);
        return Read("text");
    }
    TChartLayout Layout() {
        const TLayoutResult r = LayoutChart(settings_, 150, 100, 3, PdfPage(TPaperSize::A4));
        EXPECT_TRUE(r.Ok) << r.Message;
        return r.Layout;
    }

    fs::path dir_;
    TDesign design_;
    TDesignPalette palette_;
    TPrintSettings settings_;
};

TEST_F(ChartPdf, SymbolsStandInTheirCellsAndTheKeyListsTheColours) {
    ASSERT_EQ(Run(File("rose.tpz") + " -o " + File("rose.pdf") +
                  " --area 0,0,39,29 --no-cover --key sheets"),
              0)
        << Read("err");
    EXPECT_NE(Read("out").find("1 sheet (1 chart sheet"), std::string::npos) << Read("out");
    const std::vector<TPicture> sheets = Pictures(File("rose.pdf"));
    ASSERT_EQ(sheets.size(), 1u);
    const TPicture& p = sheets[0];
    const TChartLayout L = Layout();
    const TPageInfo page = PdfPage(TPaperSize::A4);
    auto cell = [&](int32_t x, int32_t y, double fx, double fy) {
        return p.At(page, L.GridLeft + (x + fx) * L.Cell, L.GridTop + (y + fy) * L.Cell);
    };
    EXPECT_LT(Luma(cell(0, 0, 0.5, 0.5)), 60);    // the square's middle
    EXPECT_LT(Luma(cell(0, 0, 0.15, 0.15)), 60);  // and its corner
    EXPECT_LT(Luma(cell(5, 5, 0.5, 0.5)), 60);    // the disc's middle
    EXPECT_GT(Luma(cell(5, 5, 0.15, 0.15)), 200); // but not its corner
    EXPECT_LT(Luma(cell(39, 29, 0.5, 0.4)), 60);
    EXPECT_GT(Luma(cell(1, 0, 0.5, 0.5)), 200); // empty cells stay paper
    EXPECT_GT(Luma(cell(20, 15, 0.5, 0.5)), 200);

    // The sheet's key: one row of entries sorted by number (761, 3328,
    // 3712), swatch in the entry's colour.
    ASSERT_TRUE(L.KeyEachSheet);
    ASSERT_EQ(L.KeyRows, 1);
    const double keyRows = L.Top + L.Height - L.KeyRows * kSheetKeyRowHeight;
    auto swatch = [&](int column) {
        return p.At(page, L.Left + column * kSheetKeyColumnWidth + 18, keyRows + 5);
    };
    EXPECT_TRUE(Near(swatch(0), {255, 0, 0})) << std::hex << swatch(0);
    EXPECT_TRUE(Near(swatch(1), {0, 0, 255})) << std::hex << swatch(1);
    EXPECT_TRUE(Near(swatch(2), {0, 160, 0})) << std::hex << swatch(2);

    // The symbols are kept once, as the glyphs of an embedded font.
    ASSERT_EQ(
        std::system(("pdffonts '" + File("rose.pdf") + "' > '" + File("fonts") + "'").c_str()), 0);
    EXPECT_NE(Read("fonts").find("LindwellSymbols"), std::string::npos) << Read("fonts");

    const std::string text = Text(File("rose.pdf"));
    for (const char* part : {"sheet 1 of 1, columns 1-40, rows 1-30", "40 x 30 stitches", "DMC 761",
                             "DMC 3712", "DMC 3328"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST_F(ChartPdf, ColoursFillTheCells) {
    ASSERT_EQ(Run(File("rose.tpz") + " -o " + File("rose.pdf") +
                  " --area 0,0,39,29 --colours --no-cover --key sheets"),
              0)
        << Read("err");
    const std::vector<TPicture> sheets = Pictures(File("rose.pdf"));
    ASSERT_EQ(sheets.size(), 1u);
    settings_.PrintColours = true;
    const TChartLayout L = Layout();
    const TPageInfo page = PdfPage(TPaperSize::A4);
    const uint32_t c = sheets[0].At(page, L.GridLeft + 5.5 * L.Cell, L.GridTop + 5.5 * L.Cell);
    EXPECT_TRUE(Near(c, {0, 160, 0})) << std::hex << c;
}

TEST_F(ChartPdf, ALargerScaleDividesIntoSheetsThatSayWhereTheyBelong) {
    ASSERT_EQ(Run(File("rose.tpz") + " -o " + File("rose.pdf") +
                  " --area 0,0,39,29 --scale 300 --key own --page letter"),
              0)
        << Read("err");
    EXPECT_NE(Read("out").find("4 sheets (a cover, 2 chart sheets, 1 key sheet"), std::string::npos)
        << Read("out");
    const std::vector<TPicture> sheets = Pictures(File("rose.pdf"));
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[0].Width, 612 * kDpi / 72); // letter, portrait on a tie
    const std::string text = Text(File("rose.pdf"));
    for (const char* part : {"sheet 1 of 2, columns 1-", "sheet 2 of 2, columns ",
                             "key, sheet 1 of 1", "Shaded rows and columns"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST_F(ChartPdf, BadOptionsExitTwoWithTheUsageAndWriteNothing) {
    for (const char* bad :
         {"--scale 0", "--scale -5", "--area 1,2,3", "--margins 1,2,3,x", "--key both", "--page a3",
          "--frobnicate", "--margins 0,0,0,-1", "--orientation sideways", "--mode pastel"}) {
        EXPECT_EQ(Run(File("rose.tpz") + " -o " + File("bad.pdf") + " " + bad), 2) << bad;
        EXPECT_NE(Read("err").find("usage: lindwell-tool chart"), std::string::npos) << bad;
        EXPECT_FALSE(fs::exists(File("bad.pdf"))) << bad;
    }
    // Values no page can use: an area outside the design, margins that
    // leave no room.
    for (const char* bad : {"--area 0,0,150,10", "--area 9,0,3,5", "--margins 0,0,150,150"}) {
        EXPECT_EQ(Run(File("rose.tpz") + " -o " + File("bad.pdf") + " " + bad), 2) << bad;
        EXPECT_FALSE(fs::exists(File("bad.pdf"))) << bad;
    }
}

TEST_F(ChartPdf, ARefusedFileOrAnUnwritablePdfExitsOneAndLeavesNoFile) {
    std::ofstream(File("junk.tpz")) << "not a design";
    EXPECT_EQ(Run(File("junk.tpz") + " -o " + File("junk.pdf")), 1);
    EXPECT_FALSE(fs::exists(File("junk.pdf")));
    EXPECT_EQ(Run(File("rose.tpz") + " -o " + File("missing/rose.pdf")), 1);
    EXPECT_FALSE(fs::exists(File("missing")));
    // An empty design has nothing for Auto Crop.
    TDesign empty;
    ASSERT_TRUE(SaveDesign(empty, palette_, File("empty.tpz")).Ok);
    std::ofstream(File("old.pdf")) << "old";
    EXPECT_EQ(Run(File("empty.tpz") + " -o " + File("old.pdf")), 2);
    EXPECT_EQ(Read("old.pdf"), "old"); // the old file stays as it was
    EXPECT_NE(Read("err").find("nothing to print"), std::string::npos) << Read("err");
    EXPECT_EQ(Run(File("empty.tpz") + " -o " + File("empty.pdf") + " --area all"), 0);
    EXPECT_NE(Text(File("empty.pdf")).find("No stitches"), std::string::npos);
}

// Outputs that would destroy something: the design itself (also through a
// link), a named pipe (replaced by a regular file before), and a full disk
// (a cut-off PDF reported as printed before).
TEST_F(ChartPdf, ThePdfNeverReplacesItsDesignNorAPipeNorReportsAFullDiskAsDone) {
    const std::string design = Read("rose.tpz");
    fs::create_symlink(File("rose.tpz"), File("link.pdf"));
    for (const char* out : {"rose.tpz", "link.pdf"}) {
        EXPECT_EQ(Run(File("rose.tpz") + " -o " + File(out)), 1) << out;
        EXPECT_NE(Read("err").find("same file"), std::string::npos) << Read("err");
        EXPECT_EQ(Read("rose.tpz"), design);
    }
    ASSERT_EQ(::mkfifo(File("pipe.pdf").c_str(), 0600), 0);
    EXPECT_EQ(Run(File("rose.tpz") + " -o " + File("pipe.pdf")), 1);
    EXPECT_TRUE(fs::is_fifo(File("pipe.pdf")));

    // A 16 KiB file system holds no chart of two sheets with their key.
    fs::create_directory(File("small"));
    const std::string mount =
        "mount -t tmpfs -o size=16k tmpfs '" + File("small") + "' 2>/dev/null";
    if (std::system(mount.c_str()) != 0) return; // needs root; the other cases ran
    std::ofstream(File("small/old.pdf")) << "old";
    EXPECT_EQ(Run(File("rose.tpz") + " -o " + File("small/old.pdf") + " --scale 400"), 1);
    EXPECT_NE(Read("err").find("No space"), std::string::npos) << Read("err");
    EXPECT_EQ(Read("small/old.pdf"), "old");
    EXPECT_EQ(std::system(("umount '" + File("small") + "'").c_str()), 0);
}

// The defaults: a cover, the chart sheet with its own key, the master key;
// every text real text and the symbols one embedded font.
TEST_F(ChartPdf, TheDefaultChartHasACoverSheetKeysAndTheMasterKey) {
    design_.Back(10, 10) = bsTop | bsLeft;
    ASSERT_TRUE(SaveDesign(design_, palette_, File("rose.tpz")).Ok);
    ASSERT_EQ(Run(File("rose.tpz") + " -o " + File("rose.pdf") + " --fabric 18"), 0) << Read("err");
    EXPECT_NE(Read("out").find("3 sheets (a cover, 1 chart sheet, 1 key sheet"), std::string::npos)
        << Read("out");
    const std::string text = Text(File("rose.pdf"));
    for (const char* part :
         {"Finished size on 18-count fabric", "Fabric to cut", "the design plus 5 cm (2 in)",
          "sheet 1 of 1, columns 1-40, rows 1-30", "Key of this sheet", "key, sheet 1 of 1",
          "Brand", "Number", "Back cm", "Skeins", "Back stitch, black", "761", "3712", "3328"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(text.find("The chart sheets"), std::string::npos) << "no map of a single sheet";
    ASSERT_EQ(
        std::system(("pdffonts '" + File("rose.pdf") + "' > '" + File("fonts") + "'").c_str()), 0);
    EXPECT_NE(Read("fonts").find("LindwellSymbols"), std::string::npos) << Read("fonts");
}

TEST_F(ChartPdf, ColourWithSymbolsCarriesTheSymbolOnTheColour) {
    ASSERT_EQ(Run(File("rose.tpz") + " -o " + File("rose.pdf") +
                  " --area 0,0,39,29 --mode colour-symbols --no-cover --key sheets"),
              0)
        << Read("err");
    const std::vector<TPicture> sheets = Pictures(File("rose.pdf"));
    ASSERT_EQ(sheets.size(), 1u);
    settings_.PrintColours = settings_.ColourSymbols = true;
    const TChartLayout L = Layout();
    const TPageInfo page = PdfPage(TPaperSize::A4);
    auto cell = [&](double fx, double fy) {
        return sheets[0].At(page, L.GridLeft + fx * L.Cell, L.GridTop + fy * L.Cell);
    };
    // Cell (0, 0): red, with symbol 1 (a square) in black, the ink that
    // stands out more from that red.
    EXPECT_LT(Luma(cell(0.5, 0.5)), 60);
    EXPECT_TRUE(Near(cell(0.04, 0.04), {255, 0, 0})) << std::hex << cell(0.04, 0.04);
}

// Under a memory limit the tool either prints the whole chart or says that
// memory ran short and writes nothing; it never dies on the way. (Address
// space limits do not work with the sanitizers' shadow memory.)
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(ChartPdf, AMemoryLimitRefusesCleanlyOrPrintsTheWholeChart) {
    int refused = 0, printed = 0;
    for (int mib : {90, 100, 110, 130, 160, 250}) {
        const std::string out = File("limit" + std::to_string(mib) + ".pdf");
        const std::string command = "ulimit -v " + std::to_string(mib * 1024) + "; '" + kTool +
                                    "' chart '" + File("rose.tpz") + "' -o '" + out + "' >'" +
                                    File("out") + "' 2>'" + File("err") + "'";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << mib << " MiB: ended by a signal";
        const int status = WEXITSTATUS(raw);
        if (status == 127) continue; // too little even to load the libraries
        if (status == 0) {
            ++printed;
            EXPECT_NE(Text(out).find("key, sheet 1 of 1"), std::string::npos) << mib;
        } else {
            ++refused;
            EXPECT_EQ(status, 1) << mib << " MiB: " << Read("err");
            EXPECT_NE(Read("err").find("not enough memory"), std::string::npos)
                << mib << " MiB: " << Read("err");
            EXPECT_FALSE(fs::exists(out)) << mib;
        }
    }
    EXPECT_GT(printed, 0);
}
#endif

} // namespace
} // namespace lw
