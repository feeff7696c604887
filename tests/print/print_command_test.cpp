// "&Print..." and "P&rinter setup..." of the design window, with a printer
// that records the job.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "print/chart_page.h"
#include "print/print_fixture.h"
#include "print/ui/print_command.h"
#include "print/ui/printer_setup_dialog.h"
#include "resources/dialogs_print.h"
#include "resources/dialogs_view.h"
#include "resources/menu_100.h"
#include "view/design_window_fixture.h"

namespace lw {
namespace {

class PrintCommandTest : public test::DesignWindowTest {
protected:
    void SetUp() override {
        test::DesignWindowTest::SetUp();
        auto printer = std::make_unique<test::TFakePrinter>();
        printer_ = printer.get();
        W().SetPrinter(std::move(printer));
        InstallPrinting(W());
        Stitch(0, 0, 5);
        Stitch(9, 4, 6);
        D().Modified = false;
    }
    std::string Print(TModalScript& script) {
        return test::Scripted(script, [this] { W().ChooseMenuItem(cmPrint); });
    }
    test::TFakePrinter* printer_ = nullptr;
};

TEST_F(PrintCommandTest, PrintsTheChartWithTheDefaults) {
    TModalScript script;
    script.Dialog("PRINTCON", IDOK);
    ASSERT_EQ(Print(script), "");
    ASSERT_EQ(printer_->Titles.size(), 1u);
    EXPECT_EQ(printer_->Titles[0], "LINDWELL");
    // The cover, the chart sheet, the master key.
    ASSERT_EQ(printer_->Pages.size(), 3u);
    EXPECT_TRUE(printer_->Pages[0].HasText("Fabric to cut"));
    // Auto Crop: the used area 0..9 by 0..4, centre marks at 4.5 and 2.0.
    EXPECT_TRUE(printer_->Pages[1].HasText("sheet 1 of 1, columns 1-10, rows 1-5"));
    EXPECT_TRUE(printer_->Pages[2].HasText("key, sheet 1 of 1"));
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(D().Stitch(9, 4).UpperColour, 6);
}

TEST_F(PrintCommandTest, CancelPrintsNothing) {
    TModalScript script;
    script.Dialog("PRINTCON", IDCANCEL);
    ASSERT_EQ(Print(script), "");
    EXPECT_TRUE(printer_->Titles.empty());
}

// A refused value keeps the dialog open with what was typed, the focus on
// the field at fault; once put right, the chart prints.
TEST_F(PrintCommandTest, ARefusedValueKeepsTheDialogOpenAtTheFieldAtFault) {
    TModalScript script;
    script
        .DialogActs("PRINTCON",
                    [](TDialog& d) {
                        d.Click(idPrintScaleManual); // and no percent typed: 0 %
                        d.TypeText(idPrintMarginTop, "5");
                        d.Click(IDOK);
                        EXPECT_TRUE(d.IsRunning());
                        EXPECT_EQ(d.FocusedControl(), idPrintPercent);
                        EXPECT_EQ(d.GetText(idPrintMarginTop), "5");
                        EXPECT_TRUE(d.GetCheck(idPrintScaleManual));
                        // An area past the design's right edge: the To X field.
                        d.TypeText(idPrintPercent, "100");
                        d.Click(idPrintAreaManual);
                        d.TypeText(idPrintToX, "150");
                        d.TypeText(idPrintToY, "4");
                        d.Click(IDOK);
                        EXPECT_TRUE(d.IsRunning());
                        EXPECT_EQ(d.FocusedControl(), idPrintToX);
                        d.TypeText(idPrintToX, "9");
                        d.Click(IDOK);
                    })
        .Message("The chart cannot be printed so. The scale must be more than 0 % (it is 0 %).",
                 "Print", MB_OK | MB_ICONEXCLAMATION, IDOK)
        .Message(
            "The chart cannot be printed so. The manual print area X 0 to 150, Y 0 to 4 is not "
            "part of the design. From and To must lie inside the design (X 0 to 149, Y 0 to 99), "
            "From not after To.",
            IDOK);
    ASSERT_EQ(Print(script), "");
    ASSERT_EQ(printer_->Pages.size(), 3u);
    EXPECT_TRUE(printer_->Pages[1].HasText("sheet 1 of 1, columns 1-10, rows 1-5"));
}

TEST_F(PrintCommandTest, AFailedJobIsReportedAndTheTitleStaysInTheDesign) {
    printer_->Fail = true;
    TModalScript script;
    script.Dialog("PRINTCON", IDOK, [](TDialog& d) { d.TypeText(idPrintTitle, "Spring"); })
        .Message("The chart was not printed. The printer is out of paper.", IDOK);
    ASSERT_EQ(Print(script), "");
    EXPECT_STREQ(D().DesignTitle, "Spring");
    EXPECT_TRUE(D().Modified); // the new title is to be saved
    EXPECT_EQ(D().Stitch(0, 0).UpperColour, 5);
}

TEST_F(PrintCommandTest, EachPrintStartsFromTheDefaultChoices) {
    TModalScript first;
    first.Dialog("PRINTCON", IDOK, [](TDialog& d) {
        d.Click(idPrintColour);
        d.Click(idPrintAll);
    });
    ASSERT_EQ(Print(first), "");
    TModalScript second;
    second.Dialog("PRINTCON", IDOK, [](TDialog& d) {
        EXPECT_TRUE(d.GetCheck(idPrintSymbol));
        EXPECT_TRUE(d.GetCheck(idPrintAutoCrop));
    });
    const size_t before = printer_->Pages.size();
    ASSERT_EQ(Print(second), "");
    // Then Auto Crop again: a cover, one chart sheet, the key.
    ASSERT_EQ(printer_->Pages.size(), before + 3);
    EXPECT_TRUE(printer_->Pages[before + 1].HasText("sheet 1 of 1, columns 1-10, rows 1-5"));
}

// The choices beside the Part's: no cover, sheet keys without the master
// key, portrait, colours with symbols.
TEST_F(PrintCommandTest, TheNewChoicesReachTheChart) {
    TModalScript script;
    script.Dialog("PRINTCON", IDOK, [](TDialog& d) {
        EXPECT_TRUE(d.GetCheck(idPrintCover));
        EXPECT_TRUE(d.GetCheck(idPrintOrientationAuto));
        d.Click(idPrintCover);
        d.Click(idPrintKeySheetsOnly);
        d.Click(idPrintPortrait);
        d.Click(idPrintColourSymbols);
    });
    ASSERT_EQ(Print(script), "");
    ASSERT_EQ(printer_->Pages.size(), 1u); // the chart sheet alone
    const test::TRecordingCanvas& sheet = printer_->Pages[0];
    EXPECT_LT(sheet.Width(), sheet.Height());
    EXPECT_TRUE(sheet.HasText("Key of this sheet"));
    const TRgb five = W().Palette().ColourOf(5);
    bool filled = false;
    for (const test::TDrawn* d : sheet.Of(test::TDrawn::Fill))
        filled |= d->Colour == TCanvasRgb{five.Red, five.Green, five.Blue};
    EXPECT_TRUE(filled);
    bool symbol = false;
    for (const test::TDrawn* d : sheet.Of(test::TDrawn::Glyph))
        symbol |= d->Symbol == W().Palette().SymbolOf(5) && d->Colour == SymbolInkOn(five);
    EXPECT_TRUE(symbol);
}

TEST_F(PrintCommandTest, TheFabricOfDesignInformationSetsTheCoverAndTheThreadLengths) {
    TModalScript info;
    info.Dialog("DESINFO", IDOK, [](TDialog& d) {
        d.TypeText(idInfoHpi, "18");
        d.ChooseListItem(idInfoFabricColour, 4);
        EXPECT_EQ(d.ListText(idInfoFabricColour, 4), "Ecru");
    });
    ASSERT_EQ(test::Scripted(info, [this] { W().ChooseMenuItem(503); }), "");
    EXPECT_EQ(D().Fabric, (TFabric{18, {240, 234, 218}}));
    TModalScript script;
    script.Dialog("PRINTCON", IDOK);
    ASSERT_EQ(Print(script), "");
    ASSERT_EQ(printer_->Pages.size(), 3u);
    const test::TRecordingCanvas& cover = printer_->Pages[0];
    EXPECT_TRUE(cover.HasText("on 18-count fabric"));
    EXPECT_TRUE(cover.HasText("Fabric: 18-count, ecru"));
    bool swatch = false;
    for (const test::TDrawn* d : cover.Of(test::TDrawn::Fill))
        swatch |= d->Colour == TCanvasRgb{240, 234, 218};
    EXPECT_TRUE(swatch) << "the fabric's colour beside its line and under the picture";
    EXPECT_TRUE(printer_->Pages[2].HasText("on 18-count fabric"));
}

TEST_F(PrintCommandTest, TheChartUsesTheFabricCountTheDesignWasLoadedWith) {
    D().Fabric.Count = 11;
    TModalScript script;
    script.Dialog("PRINTCON", IDOK);
    ASSERT_EQ(Print(script), "");
    ASSERT_EQ(printer_->Pages.size(), 3u);
    EXPECT_TRUE(printer_->Pages[0].HasText("Fabric: 11-count, white"));
    EXPECT_TRUE(printer_->Pages[2].HasText("on 11-count fabric"));
}

TEST_F(PrintCommandTest, PrinterSetupChoosesPrinterPaperAndOrientation) {
    TModalScript script;
    script.Dialog("PRINTSETUP", IDOK, [](TDialog& d) {
        ASSERT_EQ(d.ListCount(idSetupPrinters), 2);
        EXPECT_EQ(d.ListText(idSetupPrinters, 0), "Office laser");
        EXPECT_EQ(d.ListText(idSetupPrinters, 1), "PDF file");
        EXPECT_EQ(d.ListSelection(idSetupPrinters), 0);
        EXPECT_FALSE(d.IsControlEnabled(idSetupPdfPath));
        EXPECT_TRUE(d.GetCheck(idSetupAuto));
        d.Click(idSetupLetter);
        d.Click(idSetupLandscape);
    });
    ASSERT_EQ(test::Scripted(script, [this] { W().ChooseMenuItem(cmPrinterSetup); }), "");
    EXPECT_EQ(printer_->Setups, 1);
    EXPECT_EQ(printer_->Setup.Printer, "Office laser");
    EXPECT_EQ(printer_->Setup.Paper, TPaperSize::Letter);
    // The next Print starts from the set-up orientation.
    TModalScript print;
    print.Dialog("PRINTCON", IDOK, [](TDialog& d) { EXPECT_TRUE(d.GetCheck(idPrintLandscape)); });
    ASSERT_EQ(Print(print), "");
    ASSERT_FALSE(printer_->Pages.empty());
    EXPECT_GT(printer_->Pages[0].Width(), printer_->Pages[0].Height());
}

TEST_F(PrintCommandTest, APdfFileIsNamedAfterTheDesign) {
    W().FileName = "/home/ann/roses.tpz";
    TModalScript script;
    script.Dialog("PRINTSETUP", IDOK, [](TDialog& d) {
        d.ChooseListItem(idSetupPrinters, 1);
        EXPECT_TRUE(d.IsControlEnabled(idSetupPdfPath));
        EXPECT_EQ(d.GetText(idSetupPdfPath), "/home/ann/roses.pdf");
    });
    ASSERT_EQ(test::Scripted(script, [this] { W().ChooseMenuItem(cmPrinterSetup); }), "");
    EXPECT_EQ(printer_->Setup.Printer, "");
    EXPECT_EQ(printer_->Setup.PdfPath, "/home/ann/roses.pdf");
    EXPECT_EQ(DefaultPdfPath("", "Spring/Summer", "/tmp"), "/tmp/Spring-Summer.pdf");
    EXPECT_EQ(DefaultPdfPath("", "", "/tmp"), "/tmp/Untitled.pdf");
}

TEST_F(PrintCommandTest, APdfFileMayNotReplaceTheDesign) {
    const std::string design =
        (std::filesystem::temp_directory_path() / "lw-setup-rose.tpz").string();
    std::ofstream(design) << "design";
    W().FileName = design;
    TModalScript script;
    script
        .DialogActs("PRINTSETUP",
                    [&design](TDialog& d) {
                        d.ChooseListItem(idSetupPrinters, 1);
                        d.TypeText(idSetupPdfPath, design);
                        d.Click(IDOK);
                        EXPECT_TRUE(d.IsRunning());
                        EXPECT_EQ(d.FocusedControl(), idSetupPdfPath);
                        d.Click(IDCANCEL);
                    })
        .Message("The PDF file would replace the design itself. Choose another name.", IDOK);
    ASSERT_EQ(test::Scripted(script, [this] { W().ChooseMenuItem(cmPrinterSetup); }), "");
    EXPECT_EQ(printer_->Setups, 0);
    std::filesystem::remove(design);
}

TEST_F(PrintCommandTest, CancelledPrinterSetupKeepsThePrinter) {
    TModalScript script;
    script.Dialog("PRINTSETUP", IDCANCEL, [](TDialog& d) { d.Click(idSetupLetter); });
    ASSERT_EQ(test::Scripted(script, [this] { W().ChooseMenuItem(cmPrinterSetup); }), "");
    EXPECT_EQ(printer_->Setups, 0);
    EXPECT_EQ(printer_->Setup.Paper, TPaperSize::A4);
}

} // namespace
} // namespace lw
