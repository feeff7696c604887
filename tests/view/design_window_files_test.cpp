// The File commands of the design window through the modal script: the close
// query's three answers with and without a real save, New, Open (sizes, the
// version question, refused files, the zoom afterwards), Save, Save As and
// Exit.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "design_window_fixture.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "platform/keys.h"
#include "view/file_commands.h"
#include "view/window_title.h"

namespace lw::test {
namespace {

const uint32_t kQuestionStyle = MB_YESNOCANCEL | MB_ICONQUESTION;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A design file of the given preset with one stitch at (x, y) in `colour`.
std::string MakeDesignFile(const TScratchDir& dir, const std::string& name, int preset, int32_t x,
                           int32_t y, uint8_t colour) {
    TDesign design;
    EXPECT_TRUE(SetDesignSize(design, preset));
    TStitchCell& c = design.Stitch(x, y);
    c.UpperColour = c.LowerColour = colour;
    c.Diagonal = 1;
    TDesignPalette palette;
    palette.SetColour(colour, {1, 2, 3});
    const std::string path = dir.File(name);
    EXPECT_TRUE(WriteDesignFile(design, palette, path).Ok);
    return path;
}

// The message a failed save or open of `path` gives (the window shows it).
std::string SaveFailure(TDesignWindow& w, const std::string& path) {
    const TFileResult result = WriteDesignFile(w.Design(), w.Palette(), path);
    EXPECT_FALSE(result.Ok);
    return result.Message;
}
std::string OpenFailure(const std::string& path) {
    TDesignFileImage image;
    const TFileResult result = ReadDesignFile(path, image, {});
    EXPECT_FALSE(result.Ok);
    return result.Message;
}
const uint32_t kFailureStyle = MB_OK | MB_ICONEXCLAMATION;

class DesignWindowFiles : public DesignWindowTest {
protected:
    TScratchDir dir_;
};

// ---- the close query ---------------------------------------------------------------

TEST_F(DesignWindowFiles, CloseQueryAsksNothingForAnUnmodifiedDesign) {
    EXPECT_TRUE(CloseQuery(W())); // the strict script would fail on any box
}

TEST_F(DesignWindowFiles, CloseQueryNoAnswersYesWithoutSaving) {
    Stitch(3, 3);
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDNO);
    bool answer = false;
    EXPECT_EQ(Scripted(script, [&] { answer = CloseQuery(W()); }), "");
    EXPECT_TRUE(answer);
    EXPECT_TRUE(D().Modified);
}

TEST_F(DesignWindowFiles, CloseQueryCancelAnswersNo) {
    Stitch(3, 3);
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDCANCEL);
    bool answer = true;
    EXPECT_EQ(Scripted(script, [&] { answer = CloseQuery(W()); }), "");
    EXPECT_FALSE(answer);
    EXPECT_TRUE(D().Modified);
}

TEST_F(DesignWindowFiles, CloseQueryYesOnAnUntitledDesignSavesThroughSaveAs) {
    Stitch(3, 3, 9);
    const std::string path = dir_.File("saved.tpz");
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDYES);
    script.SaveFile(path, "*.tpz");
    bool answer = false;
    EXPECT_EQ(Scripted(script, [&] { answer = CloseQuery(W()); }), "");
    EXPECT_TRUE(answer);
    EXPECT_FALSE(D().Modified);
    EXPECT_FALSE(D().Untitled);
    EXPECT_EQ(W().FileName, path);
    EXPECT_EQ(ReadAll(path), DesignFileBytes(D(), W().Palette()));
}

TEST_F(DesignWindowFiles, CloseQueryYesWithACancelledSaveAsAnswersNo) {
    Stitch(3, 3);
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDYES);
    script.SaveFile(std::nullopt, "*.tpz");
    bool answer = true;
    EXPECT_EQ(Scripted(script, [&] { answer = CloseQuery(W()); }), "");
    EXPECT_FALSE(answer);
    EXPECT_TRUE(D().Modified);
    EXPECT_TRUE(D().Untitled);
}

TEST_F(DesignWindowFiles, CloseQueryYesWithAFailedSaveAnswersNoAndSaysWhy) {
    Stitch(3, 3);
    D().Untitled = false;
    W().FileName = dir_.File("no-such-folder/design.tpz");
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDYES);
    script.Message(SaveFailure(W(), W().FileName), kSaveFailedCaption, kFailureStyle, IDOK);
    bool answer = true;
    EXPECT_EQ(Scripted(script, [&] { answer = CloseQuery(W()); }), "");
    EXPECT_FALSE(answer);
    EXPECT_TRUE(D().Modified);
}

TEST_F(DesignWindowFiles, CloseQueryYesWithATitledDesignSavesUnderItsName) {
    const std::string path = dir_.File("titled.tpz");
    D().Untitled = false;
    W().FileName = path;
    Stitch(8, 9, 2);
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDYES);
    bool answer = false;
    EXPECT_EQ(Scripted(script, [&] { answer = CloseQuery(W()); }), "");
    EXPECT_TRUE(answer);
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(ReadAll(path), DesignFileBytes(D(), W().Palette()));
}

// ---- New ----------------------------------------------------------------------------

TEST_F(DesignWindowFiles, NewCancelledLeavesEverythingAndNewAnsweredNoClears) {
    W().ChooseMenuItem(cmSizeFirst + 4); // 600 x 400
    Stitch(500, 300, 6);
    D().BackLines->Append(std::make_unique<TBackLine>(0, 0, 5, 5, 3));
    D().DesignObjects->Append(std::make_unique<TDesignObject>());
    V().SelectedObject = 0;
    TModalScript cancel;
    cancel.Message("Do you want to save?", IDCANCEL);
    EXPECT_EQ(Scripted(cancel, [&] { W().ChooseMenuItem(cmNew); }), "");
    EXPECT_EQ(D().Stitch(500, 300).UpperColour, 6);
    EXPECT_EQ(D().BackLines->Count(), 1);
    EXPECT_EQ(D().DesignObjects->Count(), 1);
    EXPECT_EQ(V().SelectedObject, 0);
    EXPECT_TRUE(D().Modified);

    TModalScript no;
    no.Message("Do you want to save?", IDNO);
    EXPECT_EQ(Scripted(no, [&] { W().ChooseMenuItem(cmNew); }), "");
    EXPECT_EQ(D().Stitch(500, 300).UpperColour, 0);
    EXPECT_EQ(D().BackLines->Count(), 0);
    EXPECT_EQ(D().DesignObjects->Count(), 0);
    EXPECT_EQ(V().SelectedObject, -1);
    EXPECT_FALSE(D().Modified);
    EXPECT_TRUE(D().Untitled);
    EXPECT_EQ(D().DesignWidth, 600); // the size stays
    EXPECT_TRUE(W().IsMenuItemChecked(807));
}

// ---- Open ---------------------------------------------------------------------------

TEST_F(DesignWindowFiles, OpenOfA300By200FileSwitchesSizeChecksItemAndZoomsTo300) {
    const std::string path = MakeDesignFile(dir_, "big.tpz", 2, 250, 150, 12);
    W().ChooseMenuItem(cmZoomFirst + 5);
    TModalScript script;
    script.OpenFile(path, "*.tpz");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmOpen); }), "");
    EXPECT_EQ(D().DesignWidth, 300);
    EXPECT_EQ(D().DesignHeight, 200);
    EXPECT_EQ(D().Stitch(250, 150).UpperColour, 12);
    EXPECT_TRUE(W().IsMenuItemChecked(805));
    EXPECT_FALSE(W().IsMenuItemChecked(803));
    EXPECT_EQ(W().GetScrollMax(SB_HORZ), 299);
    EXPECT_EQ(V().ZoomLevel, 2);
    EXPECT_TRUE(W().IsMenuItemChecked(202));
    EXPECT_FALSE(W().IsMenuItemChecked(205));
    EXPECT_EQ(W().FileName, path);
    EXPECT_FALSE(D().Modified);
    EXPECT_FALSE(D().Untitled);
    // The palette of the file is on the screen.
    EXPECT_EQ(DisplayColourTable().DesignEntry(12), (TDeviceRgb{1, 2, 3}));
}

TEST_F(DesignWindowFiles, UndoWithNothingToUndoLeavesANewOrJustOpenedDesignUnmodified) {
    W().SendKey('Z', MK_CONTROL);
    W().SendKey('Y', MK_CONTROL);
    EXPECT_FALSE(D().Modified) << "a new design";
    const std::string path = MakeDesignFile(dir_, "opened.tpz", 0, 5, 5, 3);
    TModalScript script;
    script.OpenFile(path, "*.tpz");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmOpen); }), "");
    W().SendKey('Z', MK_CONTROL);
    W().SendKey('Z', MK_CONTROL | MK_SHIFT);
    EXPECT_FALSE(D().Modified) << "a design just opened";
    Settle();
    EXPECT_EQ(W().Title(), DesignWindowTitle(path, false));
    EXPECT_EQ(D().Stitch(5, 5).UpperColour, 3);
    // No save question: the strict script would fail on one.
    W().ChooseMenuItem(cmNew);
    EXPECT_TRUE(D().Untitled);
}

TEST_F(DesignWindowFiles, OpenCancelledStillZoomsTo300) {
    W().ChooseMenuItem(cmZoomFirst + 0);
    Stitch(1, 1, 3);
    D().Modified = false;
    TModalScript script;
    script.OpenFile(std::nullopt, "*.tpz");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmOpen); }), "");
    EXPECT_EQ(V().ZoomLevel, 2);
    EXPECT_EQ(V().CellWidth, 6);
    EXPECT_TRUE(W().IsMenuItemChecked(202));
    EXPECT_EQ(D().Stitch(1, 1).UpperColour, 3);
    EXPECT_TRUE(D().Untitled);
}

TEST_F(DesignWindowFiles, OpenRefusedByTheCloseQueryDoesNothing) {
    W().ChooseMenuItem(cmZoomFirst + 4);
    Stitch(1, 1);
    TModalScript script;
    script.Message("Do you want to save?", IDCANCEL);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmOpen); }), "");
    EXPECT_EQ(V().ZoomLevel, 4);
}

TEST_F(DesignWindowFiles, AnUnreadableFileShowsAMessageAndChangesNothing) {
    const std::string good = MakeDesignFile(dir_, "good.tpz", 0, 1, 1, 4);
    std::vector<uint8_t> bytes = ReadAll(good);
    bytes.resize(bytes.size() / 2); // cut short
    const std::string bad = dir_.File("short.tpz");
    WriteAll(bad, bytes);
    const std::string missing = dir_.File("missing.tpz");
    // A FIFO without a writer would hang a plain open, and the window with it.
    const std::string pipe = dir_.File("pipe.tpz");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    Stitch(7, 8, 5);
    D().Modified = false;
    D().Untitled = false;
    W().FileName = "mine.tpz";
    const std::vector<uint8_t> before = DesignFileBytes(D(), W().Palette());
    for (const std::string& path : {bad, missing, pipe}) {
        TModalScript script;
        script.OpenFile(path, "*.tpz");
        script.Message(OpenFailure(path), kOpenFailedCaption, kFailureStyle, IDOK);
        EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmOpen); }), "") << path;
        EXPECT_EQ(DesignFileBytes(D(), W().Palette()), before) << path;
        EXPECT_EQ(W().FileName, "mine.tpz");
        EXPECT_FALSE(D().Modified);
        EXPECT_FALSE(D().Untitled);
    }
}

TEST_F(DesignWindowFiles, AFileOfALaterVersionAsksAndCancelKeepsTheDesign) {
    const std::string path = MakeDesignFile(dir_, "later.tpz", 2, 5, 5, 8);
    std::vector<uint8_t> bytes = ReadAll(path);
    const TSixByteReal v12 = SixByteRealFromDouble(12.0);
    std::copy(v12.Bytes.begin(), v12.Bytes.end(), bytes.begin());
    WriteAll(path, bytes);
    Stitch(1, 1, 3);
    D().Modified = false;

    TModalScript cancel;
    cancel.OpenFile(path);
    cancel.Message(kLaterVersionText, kLaterVersionCaption, MB_OKCANCEL | MB_ICONEXCLAMATION,
                   IDCANCEL);
    EXPECT_EQ(Scripted(cancel, [&] { W().ChooseMenuItem(cmOpen); }), "");
    EXPECT_EQ(D().DesignWidth, 150);
    EXPECT_EQ(D().Stitch(1, 1).UpperColour, 3);
    EXPECT_TRUE(W().FileName.empty());

    TModalScript ok;
    ok.OpenFile(path);
    ok.Message(kLaterVersionText, IDOK);
    EXPECT_EQ(Scripted(ok, [&] { W().ChooseMenuItem(cmOpen); }), "");
    EXPECT_EQ(D().DesignWidth, 300);
    EXPECT_EQ(D().Stitch(5, 5).UpperColour, 8);
    EXPECT_EQ(W().FileName, path);
}

// ---- Save, Save As, Exit ----------------------------------------------------------------

TEST_F(DesignWindowFiles, SaveAsStartsFromTheMaskThenFromTheFileName) {
    Stitch(2, 2);
    const std::string path = dir_.File("first.tpz");
    TModalScript first;
    first.SaveFile(path, "*.tpz");
    EXPECT_EQ(Scripted(first, [&] { W().ChooseMenuItem(cmSave); }), ""); // untitled: Save As
    ASSERT_EQ(first.FileDialogsSeen().size(), 1u);
    EXPECT_EQ(first.FileDialogsSeen()[0].FileName, "");
    EXPECT_EQ(W().FileName, path);
    EXPECT_FALSE(D().Untitled);

    Stitch(4, 4);
    TModalScript second;
    second.SaveFile(std::nullopt);
    EXPECT_EQ(Scripted(second, [&] { W().ChooseMenuItem(cmSaveAs); }), "");
    ASSERT_EQ(second.FileDialogsSeen().size(), 1u);
    EXPECT_EQ(second.FileDialogsSeen()[0].FileName, path);
    EXPECT_TRUE(D().Modified); // cancelled: nothing saved

    // Save of a titled design asks nothing.
    W().ChooseMenuItem(cmSave);
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(ReadAll(path), DesignFileBytes(D(), W().Palette()));
}

TEST_F(DesignWindowFiles, AFailedSaveShowsAMessageAndKeepsModifiedAndTheFileName) {
    const std::string path = dir_.File("kept.tpz");
    D().Untitled = false;
    W().FileName = path;
    Stitch(6, 6);
    // A folder where the file should be makes the save fail.
    std::filesystem::create_directory(path);
    TModalScript script;
    script.Message(SaveFailure(W(), path), kSaveFailedCaption, kFailureStyle, IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmSave); }), "");
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(W().FileName, path);
    EXPECT_TRUE(std::filesystem::is_directory(path));

    // Save As to an impossible place keeps the old name too.
    const std::string nowhere = dir_.File("missing/x.tpz");
    TModalScript as;
    as.SaveFile(nowhere);
    as.Message(SaveFailure(W(), nowhere), kSaveFailedCaption, kFailureStyle, IDOK);
    EXPECT_EQ(Scripted(as, [&] { W().ChooseMenuItem(cmSaveAs); }), "");
    EXPECT_EQ(W().FileName, path);
    EXPECT_TRUE(D().Modified);
}

TEST_F(DesignWindowFiles, ExitGoesThroughTheCloseQuery) {
    Stitch(1, 1);
    TModalScript cancel;
    cancel.Message("Do you want to save?", IDCANCEL);
    EXPECT_EQ(Scripted(cancel, [&] { W().ChooseMenuItem(cmExit); }), "");
    EXPECT_TRUE(W().IsCreated());
    TModalScript no;
    no.Message("Do you want to save?", IDNO);
    EXPECT_EQ(Scripted(no, [&] { W().ChooseMenuItem(cmExit); }), "");
    EXPECT_FALSE(W().IsCreated());
}

} // namespace
} // namespace lw::test
