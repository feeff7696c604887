// The printout frame: objects laid into the grid for the job, the grid
// restored from the temporary file afterwards whatever the job did.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "images/lay_objects.h"
#include "model/memory.h"
#include "print/pattern_printout.h"
#include "print/print_fixture.h"
#include "print/print_job.h"
#include "render/object_font.h"
#include "support/fake_text_source.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lw-print-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        temp_ = (dir_ / "~~lindwell.tmp").string();
        test::Cross(design_, 2, 2, 5);
        test::Cross(design_, 12, 6, 7);
        design_.Stitch(3, 3) = {0, 9, 0, 0};
        design_.Back(4, 4) = bsFall;
        settings_.AreaAll = true;
        before_.assign(design_.StitchGrid->Data(),
                       design_.StitchGrid->Data() + design_.StitchGrid->ByteSize());
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    bool GridAsBefore() const {
        return std::memcmp(design_.StitchGrid->Data(), before_.data(), before_.size()) == 0;
    }
    // Lays a 3 x 2 block of colour 11 at (20, 10) as an object would be.
    TPrintJob Job() {
        return {design_,
                palette_,
                settings_,
                0,
                [this](TDesign& d) {
                    ++laid_;
                    for (int32_t y = 10; y < 12; ++y)
                        for (int32_t x = 20; x < 23; ++x)
                            d.Stitch(x, y) = {11, 11, d.Stitch(x, y).Diagonal, 0};
                },
                temp_};
    }
    TPrintResult Run(test::TFakePrinter& printer) {
        return RunPrintJob(Job(), [&](TPrintout& p) { return printer.Print(nullptr, p); });
    }

    fs::path dir_;
    std::string temp_;
    TDesign design_;
    TDesignPalette palette_;
    TPrintSettings settings_;
    std::vector<uint8_t> before_;
    int laid_ = 0;
};

TEST_F(PrintJobTest, TheJobSeesTheObjectsAsStitchesAndTheGridComesBack) {
    test::TFakePrinter printer;
    bool checked = false;
    printer.DuringJob = [&] {
        // Between saving and restoring, the grid holds the object's cells.
        EXPECT_EQ(design_.Stitch(21, 11).UpperColour, 11);
        EXPECT_TRUE(fs::exists(temp_));
        checked = true;
    };
    const TPrintResult r = Run(printer);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Message;
    EXPECT_TRUE(checked);
    EXPECT_EQ(laid_, 1);
    ASSERT_EQ(printer.Titles.size(), 1u);
    EXPECT_EQ(printer.Titles[0], "LINDWELL");
    EXPECT_GE(printer.Pages.size(), 1u);
    EXPECT_TRUE(GridAsBefore());
    EXPECT_FALSE(fs::exists(temp_));
    EXPECT_EQ(design_.Back(4, 4), bsFall);
}

TEST_F(PrintJobTest, TheKeyCountsTheLaidInObjects) {
    TPatternPrintout printout(design_, palette_, settings_, 0, Job().LayObjects);
    printout.SetPrintParams(PdfPage(TPaperSize::A4));
    int32_t pages = -1;
    EXPECT_FALSE(printout.GetDialogInfo(pages)); // no page-range dialog
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(printout.Banding);
    EXPECT_TRUE(printout.UsedColours()[11]);
    // 5, 7, 9, the object's 11, and the row of the grid's back stitch.
    ASSERT_EQ(printout.Key().size(), 5u);
    auto entry = [&](int32_t colour) {
        for (const TKeyEntry& e : printout.Key())
            if (e.Colour == colour) return e;
        ADD_FAILURE() << "no key row for " << colour;
        return TKeyEntry{};
    };
    EXPECT_EQ(entry(11).Full, 6);
    EXPECT_EQ(entry(9).Half, 1);
    EXPECT_GT(entry(kBackStitchColour).BackCells, 0);
}

TEST_F(PrintJobTest, AFailedJobRestoresTheGrid) {
    test::TFakePrinter printer;
    printer.Fail = true;
    const TPrintResult r = Run(printer);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Failed);
    EXPECT_EQ(r.Message, "The printer is out of paper.");
    EXPECT_TRUE(GridAsBefore());
    EXPECT_FALSE(fs::exists(temp_));
}

TEST_F(PrintJobTest, ACancelledJobRestoresTheGrid) {
    test::TFakePrinter printer;
    printer.CancelAt = 1;
    const TPrintResult r = Run(printer);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Cancelled);
    EXPECT_TRUE(printer.Pages.empty());
    EXPECT_TRUE(GridAsBefore());
    EXPECT_FALSE(fs::exists(temp_));
}

TEST_F(PrintJobTest, SettingsNoPageCanUseEndTheJobBeforeAnyPage) {
    settings_.AreaAll = false;
    settings_.AreaManual = true;
    settings_.FromX = 10, settings_.ToX = 5;
    test::TFakePrinter printer;
    const TPrintResult r = Run(printer);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Failed);
    EXPECT_NE(r.Message.find("From not after To"), std::string::npos) << r.Message;
    EXPECT_TRUE(printer.Pages.empty());
    EXPECT_TRUE(GridAsBefore());
}

TEST_F(PrintJobTest, AnUnwritableTemporaryFilePrintsNothing) {
    if (::geteuid() == 0) {
        // root writes anywhere: use a folder that does not exist instead.
        temp_ = (dir_ / "missing" / "~~lindwell.tmp").string();
    } else {
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    }
    bool ran = false;
    const TPrintResult r = RunPrintJob(Job(), [&](TPrintout&) {
        ran = true;
        return TPrintResult{TPrintOutcome::Printed, {}, 1};
    });
    EXPECT_FALSE(ran);
    EXPECT_EQ(laid_, 0);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Failed);
    EXPECT_NE(r.Message.find("temporary grid file"), std::string::npos) << r.Message;
    EXPECT_TRUE(GridAsBefore());
}

TEST_F(PrintJobTest, ALostTemporaryFileStillRestoresTheGrid) {
    test::TFakePrinter printer;
    printer.DuringJob = [&] { fs::remove(temp_); };
    Run(printer);
    EXPECT_TRUE(GridAsBefore());
}

TEST_F(PrintJobTest, ATextObjectPrintsAsStitchesAndStaysAnObject) {
    auto object = std::make_unique<TDesignObject>();
    object->Kind = kObjectText;
    object->Font = DefaultTextFont();
    object->Font.lfHeight = 4;
    object->X = 30, object->Y = 20, object->W = 4, object->H = 4;
    object->Colour = 12;
    std::strcpy(object->Text, "AB");
    design_.DesignObjects->Insert(object.release());
    test::Cross(design_, 30, 21, 3); // under the text's ink
    before_.assign(design_.StitchGrid->Data(),
                   design_.StitchGrid->Data() + design_.StitchGrid->ByteSize());
    test::TFakeTextSource text;
    TPrintJob job = Job();
    job.LayObjects = [&](TDesign& d) { LayObjectsIntoGrid(d, palette_, text); };
    test::TFakePrinter printer;
    printer.DuringJob = [&] { EXPECT_EQ(design_.Stitch(30, 21).UpperColour, 12); };
    const TPrintResult r =
        RunPrintJob(job, [&](TPrintout& p) { return printer.Print(nullptr, p); });
    EXPECT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Message;
    // The key had the text's colour; the design is as it was.
    bool keyed = false;
    for (const test::TRecordingCanvas& page : printer.Pages)
        keyed |= page.HasText(ThreadLabel(palette_, 12));
    EXPECT_TRUE(keyed);
    EXPECT_TRUE(GridAsBefore());
    EXPECT_EQ(design_.Stitch(30, 21).UpperColour, 3);
    EXPECT_EQ(design_.DesignObjects->Count(), 1);
    EXPECT_FALSE(design_.Modified);
}

// Memory a job cannot have refuses it with the out-of-memory message
// before anything is laid in or drawn: no page, no PDF file, the grid as
// it was.
TEST_F(PrintJobTest, AMemoryShortageRefusesThePrintBeforeAnyPage) {
    test::TFakePrinter printer;
    FailNextAllocations(1); // the job's headroom
    TPatternPrintout printout(design_, palette_, settings_, 0, Job().LayObjects);
    const TPrintResult r = printer.Print(nullptr, printout);
    ClearAllocationFailures();
    EXPECT_EQ(r.Outcome, TPrintOutcome::Failed);
    EXPECT_EQ(r.Message, kPrintOutOfMemory);
    EXPECT_TRUE(printer.Pages.empty());
    EXPECT_EQ(laid_, 0);
    EXPECT_TRUE(GridAsBefore());

    const std::string pdf = (dir_ / "chart.pdf").string();
    TPatternPrintout again(design_, palette_, settings_, 0, {});
    FailNextAllocations(1);
    const TPrintResult written = PrintToPdf(pdf, TPaperSize::A4, again);
    ClearAllocationFailures();
    EXPECT_EQ(written.Outcome, TPrintOutcome::Failed);
    EXPECT_EQ(written.Message, kPrintOutOfMemory);
    EXPECT_FALSE(fs::exists(pdf));
}

} // namespace
} // namespace lw
