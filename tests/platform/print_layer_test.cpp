// The printing layer on Qt: jobs through the printer object and into PDF
// files, cancelled and failed jobs leaving no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/application.h"
#include "platform/printer.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// `pages` pages, each with a line, a filled triangle, text and a symbol.
class TTestPrintout final : public TPrintout {
public:
    explicit TTestPrintout(int32_t pages) : TPrintout("LINDWELL"), pages_(pages) {
        TSymbolOutline square;
        square.Side = 4;
        square.Contours = {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}};
        outlines_ = {square};
    }
    bool GetDialogInfo(int32_t& count) override {
        ++DialogInfo;
        count = 0;
        return false;
    }
    bool HasNextPage(int32_t page) override { return page <= pages_; }
    void PrintPage(TPrintCanvas& canvas, int32_t page) override {
        Printed.push_back(page);
        Width = canvas.Width();
        canvas.DefineSymbols(outlines_);
        canvas.Line({0, 0}, {100, 100}, 1, {0, 0, 0});
        const TCanvasPoint tri[3] = {{10, 10}, {50, 10}, {10, 50}};
        canvas.FillPolygon(tri, {200, 0, 0});
        canvas.Text(20, 200, "page " + std::to_string(page), 12, true, TCanvasAlign::Left, {});
        for (int i = 0; i < 50; ++i)
            canvas.Symbol(1, 10 + i * 8, 300, 7, {0, 0, 0});
    }
    int DialogInfo = 0;
    std::vector<int32_t> Printed;
    double Width = 0;

private:
    int32_t pages_;
    std::vector<TSymbolOutline> outlines_;
};

class PrintLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        std::string pattern = (fs::temp_directory_path() / "lw-printlayer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(PrintLayer, PdfFileGetsEveryPageOfThePrintableArea) {
    TTestPrintout printout(3);
    const TPrintResult r = PrintToPdf(File("out.pdf"), TPaperSize::A4, printout);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Message;
    EXPECT_EQ(r.Pages, 3);
    EXPECT_EQ(printout.DialogInfo, 1);
    EXPECT_EQ(printout.Printed, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_NEAR(printout.Width, 595 - 36, 1); // a quarter inch kept at each side
    ASSERT_TRUE(fs::exists(File("out.pdf")));
    std::ifstream in(File("out.pdf"));
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
}

TEST_F(PrintLayer, ACancelledPdfLeavesNoFileAndKeepsAnOldOne) {
    std::ofstream(File("old.pdf")) << "old";
    TTestPrintout printout(3);
    const TPrintResult r = PrintToPdf(File("old.pdf"), TPaperSize::Letter, printout,
                                      [](int32_t page) { return page < 2; });
    EXPECT_EQ(r.Outcome, TPrintOutcome::Cancelled);
    EXPECT_EQ(printout.Printed, (std::vector<int32_t>{1}));
    std::ifstream in(File("old.pdf"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename(), "old.pdf") << "left behind: " << e.path();
}

TEST_F(PrintLayer, AnUnwritableFolderFailsWithAMessage) {
    TTestPrintout printout(1);
    const TPrintResult r = PrintToPdf(File("missing/out.pdf"), TPaperSize::A4, printout);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Failed);
    EXPECT_NE(r.Message.find("could not be written"), std::string::npos) << r.Message;
    EXPECT_TRUE(printout.Printed.empty());
}

TEST_F(PrintLayer, APrintoutThatFailsEndsTheJobWithItsMessage) {
    class TRefusing final : public TPrintout {
    public:
        TRefusing() : TPrintout("LINDWELL") {}
        bool GetDialogInfo(int32_t&) override {
            Failure = "Margins cannot be negative.";
            return false;
        }
        bool HasNextPage(int32_t) override { return true; }
        void PrintPage(TPrintCanvas&, int32_t) override { ADD_FAILURE() << "printed"; }
    } printout;
    const TPrintResult r = PrintToPdf(File("out.pdf"), TPaperSize::A4, printout);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Failed);
    EXPECT_EQ(r.Message, "Margins cannot be negative.");
    EXPECT_FALSE(fs::exists(File("out.pdf")));
}

TEST_F(PrintLayer, ThePrinterObjectPrintsWithItsProgressDialog) {
    auto printer = NewPdfFilePrinter(File("printed.pdf"));
    TTestPrintout printout(2);
    const TPrintResult r = printer->Print(nullptr, printout);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Message;
    EXPECT_EQ(r.Pages, 2);
    EXPECT_TRUE(fs::exists(File("printed.pdf")));
    EXPECT_GT(printout.Width, 300);
}

} // namespace
} // namespace lw
