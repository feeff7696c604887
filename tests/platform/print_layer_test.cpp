// The printing layer on Qt: jobs through the printer object and into PDF
// files, cancelled and failed jobs leaving no file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <filesystem>
#include <fstream>

#include "platform/application.h"
#include "platform/system_printer.h"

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
        Landscape = WantLandscape;
        JobPage = Page;
        return false;
    }
    bool HasNextPage(int32_t page) override { return page <= pages_; }
    void PrintPage(TPrintCanvas& canvas, int32_t page) override {
        Printed.push_back(page);
        Width = canvas.Width();
        Height = canvas.Height();
        if (page == FailAt) Failure = "The chart could not be drawn.";
        if (page == CancelAt) // as the user would, on the progress dialog
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(w)) progress->cancel();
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
    double Width = 0, Height = 0;
    TPageInfo JobPage;
    bool WantLandscape = false;
    int32_t FailAt = 0, CancelAt = 0;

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

std::string Contents(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A cancelled or failed print to a PDF file from the window's printer
// leaves the old file byte for byte, and nothing beside it.
TEST_F(PrintLayer, AStoppedPrintToAFileKeepsTheOldPdf) {
    std::ofstream(File("old.pdf")) << "an older chart";
    auto printer = NewPdfFilePrinter(File("old.pdf"));
    TTestPrintout cancelled(5);
    cancelled.CancelAt = 2;
    EXPECT_EQ(printer->Print(nullptr, cancelled).Outcome, TPrintOutcome::Cancelled);
    EXPECT_EQ(cancelled.Printed, (std::vector<int32_t>{1, 2}));
    TTestPrintout failed(5);
    failed.FailAt = 3;
    const TPrintResult r = printer->Print(nullptr, failed);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Failed);
    EXPECT_EQ(r.Message, "The chart could not be drawn.");
    EXPECT_EQ(Contents(File("old.pdf")), "an older chart");
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename(), "old.pdf") << "left behind: " << e.path();
}

// The window's printer set to a PDF file and lindwell-tool's PDF writer
// give the printout the same page and the canvas the same area, upright
// and turned.
TEST_F(PrintLayer, TheWindowAndTheToolMakeTheSamePdfPage) {
    for (bool landscape : {false, true}) {
        auto printer = NewPdfFilePrinter(File("window.pdf"));
        TPrinterSetup setup = printer->CurrentSetup();
        setup.Paper = TPaperSize::A4;
        printer->ApplySetup(setup);
        TTestPrintout window(1), tool(1);
        window.WantLandscape = tool.WantLandscape = landscape;
        ASSERT_EQ(printer->Print(nullptr, window).Outcome, TPrintOutcome::Printed);
        ASSERT_EQ(PrintToPdf(File("tool.pdf"), TPaperSize::A4, tool).Outcome,
                  TPrintOutcome::Printed);
        const TPageInfo a4 = PdfPage(TPaperSize::A4);
        for (const TTestPrintout* p : {&window, &tool}) {
            EXPECT_EQ(p->JobPage.PrintableWidth, a4.PrintableWidth) << landscape;
            EXPECT_EQ(p->JobPage.PrintableHeight, a4.PrintableHeight) << landscape;
            EXPECT_EQ(p->JobPage.PrintableLeft, a4.PrintableLeft) << landscape;
            EXPECT_NEAR(p->Width, landscape ? a4.PrintableHeight : a4.PrintableWidth, 1e-9);
            EXPECT_NEAR(p->Height, landscape ? a4.PrintableWidth : a4.PrintableHeight, 1e-9);
        }
        const TPageInfo job = printer->JobPage();
        EXPECT_EQ(job.PrintableWidth, a4.PrintableWidth);
    }
}

} // namespace
} // namespace lw
