// File / Export OXS and Import OXS through the design window and the modal
// script: the dialogs' masks and names, the file written, the notes shown,
// the save question before an import, and refusals that change nothing.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "design_window_fixture.h"
#include "oxs/oxs_export.h"
#include "platform/core/text_rasteriser.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/raster/colour_table.h"

namespace lw::test {
namespace {

const uint32_t kQuestionStyle = MB_YESNOCANCEL | MB_ICONQUESTION;
const uint32_t kNoteStyle = MB_OK | MB_ICONINFORMATION;
const uint32_t kFailureStyle = MB_OK | MB_ICONEXCLAMATION;

std::string AsText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 200 x 300 chart (design size 200 x 300) with one stitch of a new colour.
const char* const kChart = R"(<?xml version="1.0"?>
<chart><properties chartwidth="200" chartheight="300" charttitle="Iris"/>
<palette><palette_item index="0" color="FFFFFF"/>
<palette_item index="1" number="DMC 310" color="0A0B0C"/></palette>
<fullstitches><stitch x="150" y="250" palindex="1"/></fullstitches>
<commentboxes><commentbox boxwords="hi"/></commentboxes>
</chart>
)";

class OxsCommands : public DesignWindowTest {
protected:
    std::string WriteChart(const std::string& name, const std::string& text) {
        const std::string path = dir_.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TScratchDir dir_;
};

TEST_F(OxsCommands, ExportWritesTheDesignAndLeavesItAsItWas) {
    Stitch(3, 4, 9);
    W().FileName = dir_.File("rose.tpz");
    W().FabricCount = 18;
    D().Untitled = false;
    const std::string path = dir_.File("rose.oxs");
    TModalScript script;
    script.SaveFile(path, "*.oxs");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmExportOxs); }), "");
    ASSERT_EQ(script.FileDialogsSeen().size(), 1u);
    EXPECT_EQ(script.FileDialogsSeen()[0].FileName, path) << "the design's name with .oxs";
    std::vector<std::string> notes;
    EXPECT_EQ(ReadAll(path), OxsDocument(D(), W().Palette(), notes, nullptr, 18));
    EXPECT_NE(AsText(ReadAll(path)).find(" stitchesperinch=\"18\" stitchesperinch_y=\"18\""),
              std::string::npos)
        << "the window's fabric count";
    EXPECT_TRUE(D().Modified) << "an export is no save";
    EXPECT_FALSE(D().Untitled);
    EXPECT_EQ(W().FileName, dir_.File("rose.tpz"));
}

TEST_F(OxsCommands, ExportCancelledWritesNothing) {
    TModalScript script;
    script.SaveFile(std::nullopt, "*.oxs");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmExportOxs); }), "");
    ASSERT_EQ(script.FileDialogsSeen().size(), 1u);
    EXPECT_EQ(script.FileDialogsSeen()[0].FileName, "") << "untitled";
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path));
}

TEST_F(OxsCommands, ExportTellsThatObjectsWereLaidIn) {
    auto* picture = new TDesignObject;
    picture->Kind = kObjectBitmap;
    picture->X = 5, picture->Y = 6, picture->W = 1, picture->H = 1;
    picture->Image = std::make_unique<TBitmap>(1, 1, DesignPixel(3));
    D().DesignObjects->Insert(picture);
    const std::string path = dir_.File("with-object.oxs");
    TModalScript script;
    script.SaveFile(path, "*.oxs");
    script.Message("1 picture object was laid into the chart as full crosses: OXS holds no "
                   "objects.\nThe design has no fabric count of its own: the file says 14 "
                   "stitches per inch.",
                   "Export OXS", kNoteStyle, IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmExportOxs); }), "");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(D().Stitch(5, 6).UpperColour, 0) << "only the file has the object's stitches";
    EXPECT_EQ(D().DesignObjects->Count(), 1);
}

TEST_F(OxsCommands, AFailedExportSaysWhy) {
    const std::string path = dir_.File("no/such/folder/a.oxs");
    TModalScript script;
    script.SaveFile(path, "*.oxs");
    script.Message(ExportOxs(D(), W().Palette(), PlatformTextSource(), path).Message,
                   "Cannot Export OXS", kFailureStyle, IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmExportOxs); }), "");
}

TEST_F(OxsCommands, ImportAsksToSaveAModifiedDesignFirst) {
    Stitch(1, 1, 5);
    const std::string path = WriteChart("iris.oxs", kChart);
    TModalScript cancel;
    cancel.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDCANCEL);
    EXPECT_EQ(Scripted(cancel, [&] { W().ChooseMenuItem(cmImportOxs); }), "");
    EXPECT_EQ(D().Stitch(1, 1).UpperColour, 5);

    TModalScript no;
    no.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDNO);
    no.OpenFile(path, "*.oxs");
    // The chart is exactly a design size: the only note is the comment box.
    no.Message("1 comment box was dropped: a design holds none.", "Import OXS", kNoteStyle, IDOK);
    EXPECT_EQ(Scripted(no, [&] { W().ChooseMenuItem(cmImportOxs); }), "");
    EXPECT_EQ(D().DesignWidth, 200);
    EXPECT_EQ(D().DesignHeight, 300);
    EXPECT_EQ(D().Stitch(1, 1).UpperColour, 0);
    EXPECT_EQ(D().Stitch(150, 250).UpperColour, 1);
    EXPECT_STREQ(D().DesignTitle, "Iris");
    EXPECT_TRUE(D().Modified) << "not saved as a design yet";
    EXPECT_TRUE(D().Untitled);
    EXPECT_EQ(W().FileName, "");
    EXPECT_TRUE(W().IsMenuItemChecked(cmSizeFirst + 3));
    EXPECT_FALSE(W().IsMenuItemChecked(cmSizeFirst + 0));
    EXPECT_EQ(W().GetScrollMax(SB_VERT), 299);
    EXPECT_EQ(DisplayColourTable().DesignEntry(1), (TDeviceRgb{10, 11, 12}));
}

TEST_F(OxsCommands, ARefusedImportShowsWhyAndChangesNothing) {
    Stitch(2, 2, 7);
    W().FileName = dir_.File("mine.tpz");
    const TRgb before = W().Palette().ColourOf(1);
    const std::string path = WriteChart("bad.oxs", "<chart><fullstitches>");
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDNO);
    script.OpenFile(path, "*.oxs");
    script.Message("\"" + path +
                       "\" cannot be imported. The file is no well-formed OXS chart (line 1: the "
                       "file ends inside an element).",
                   "Cannot Import OXS", kFailureStyle, IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImportOxs); }), "");
    EXPECT_EQ(D().Stitch(2, 2).UpperColour, 7);
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(W().FileName, dir_.File("mine.tpz"));
    EXPECT_EQ(W().Palette().ColourOf(1), before);
    EXPECT_EQ(D().DesignWidth, 150);
}

TEST_F(OxsCommands, AChartOfTooManyColoursIsMergedOnlyWhenTheAnswerIsYes) {
    const std::string path = std::string(LINDWELL_SOURCE_DIR) + "/tests/data/oxs/many-colours.oxs";
    const std::string question =
        "The chart has 222 colours; a design holds at most 219.\n\nKeep the 219 most used and "
        "merge each of the other 3 into the nearest of them?";
    Stitch(100, 50, 7); // a cell the chart leaves empty
    D().Modified = false;
    TModalScript no;
    no.OpenFile(path, "*.oxs");
    no.Message(question, "Import OXS", MB_YESNO | MB_ICONQUESTION, IDNO);
    EXPECT_EQ(Scripted(no, [&] { W().ChooseMenuItem(cmImportOxs); }), "");
    EXPECT_EQ(D().Stitch(100, 50).UpperColour, 7) << "No leaves the design as it was";
    EXPECT_FALSE(D().Modified);

    TModalScript yes;
    yes.OpenFile(path, "*.oxs");
    yes.Message(question, "Import OXS", MB_YESNO | MB_ICONQUESTION, IDYES);
    yes.Message("The chart has 222 colours; the 3 least used were merged into the nearest (by "
                "CIEDE2000) of the 219 most used.",
                "Import OXS", kNoteStyle, IDOK);
    EXPECT_EQ(Scripted(yes, [&] { W().ChooseMenuItem(cmImportOxs); }), "");
    EXPECT_EQ(D().Stitch(100, 50).UpperColour, 0);
    EXPECT_EQ(D().Stitch(138, 2).UpperColour, 219);
    EXPECT_TRUE(D().Modified);
}

TEST_F(OxsCommands, ImportCancelledInTheDialogChangesNothing) {
    Stitch(2, 2, 7);
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDNO);
    script.OpenFile(std::nullopt, "*.oxs");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImportOxs); }), "");
    EXPECT_EQ(D().Stitch(2, 2).UpperColour, 7);
}

} // namespace
} // namespace lw::test
