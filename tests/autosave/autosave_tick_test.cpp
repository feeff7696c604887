// The autosave tick through the manual clock: the interval counted in short
// ticks, only a modified design written, the recovery file equal to a Save of
// the same design and never the user's own file, a failure shown once and
// retried, and ticks that wait for a drag or a dialog. Then the recovery
// file going away after Save, Save As, New, Open and the window's close.
#include <sys/stat.h>

#include "autosave_fixture.h"
#include "model/design_ops.h"
#include "platform/message_box.h"
#include "platform/timer.h"
#include "resources/dialogs_autosave.h"
#include "resources/menu_100.h"
#include "view/file_commands.h"

namespace lw::test {
namespace {

constexpr int32_t kMinute = 60000;

class AutosaveTick : public AutosaveTest {
protected:
    void SetUp() override {
        AutosaveTest::SetUp();
        Start();
        clock_ = std::make_unique<TManualTimerClock>();
    }
    void TearDown() override {
        clock_.reset();
        AutosaveTest::TearDown();
    }
    // A titled design whose own file holds an older state.
    std::string MakeTitled() {
        const std::string own = dir_.File("mine.tpz");
        EXPECT_TRUE(SaveDesign(D(), W().Palette(), own).Ok);
        W().FileName = own;
        return own;
    }

    std::unique_ptr<TManualTimerClock> clock_;
};

TEST_F(AutosaveTick, WritesOnceTheIntervalHasPassed) {
    A().SetInterval(2);
    PutStitch(D(), 4, 5, 3);
    clock_->Advance(2 * kMinute - kAutosaveTickMs);
    EXPECT_FALSE(Exists(RecoveryFile()));
    clock_->Advance(kAutosaveTickMs);
    ASSERT_TRUE(Exists(RecoveryFile()));

    // The next one comes a whole interval after the last.
    std::filesystem::remove(RecoveryFile());
    clock_->Advance(2 * kMinute - kAutosaveTickMs);
    EXPECT_FALSE(Exists(RecoveryFile()));
    clock_->Advance(kAutosaveTickMs);
    EXPECT_TRUE(Exists(RecoveryFile()));
}

TEST_F(AutosaveTick, WritesNothingWhileTheDesignIsUnmodified) {
    A().SetInterval(1);
    clock_->Advance(3 * kMinute);
    EXPECT_FALSE(Exists(RecoveryFile()));
    EXPECT_EQ(FolderNames(Folder), std::vector<std::string>{});
}

TEST_F(AutosaveTick, TheRecoveryFileIsWhatSaveWouldWriteAndModifiedStays) {
    PutStitch(D(), 0, 0, 7);
    D().Back(2, 3) = bsTop | bsFall;
    W().Palette().SetColour(7, {10, 20, 30});
    A().SetInterval(1);
    clock_->Advance(kMinute);
    EXPECT_EQ(ReadBytes(RecoveryFile()), DesignFileBytes(D(), W().Palette()));
    EXPECT_TRUE(D().Modified);
    EXPECT_TRUE(D().Untitled);
    // Untitled: no name is kept beside it.
    EXPECT_FALSE(Exists(A().Store().NamePath()));
}

TEST_F(AutosaveTick, ATitledDesignKeepsItsOwnFileAndNamesItBeside) {
    const std::string own = MakeTitled();
    const std::vector<uint8_t> kept = ReadBytes(own);
    PutStitch(D(), 8, 9, 2);
    A().SetInterval(1);
    clock_->Advance(kMinute);
    EXPECT_EQ(ReadBytes(own), kept) << "an autosave never replaces the user's file";
    EXPECT_EQ(ReadBytes(RecoveryFile()), DesignFileBytes(D(), W().Palette()));
    const std::string line = own + "\n";
    EXPECT_EQ(ReadBytes(A().Store().NamePath()), std::vector<uint8_t>(line.begin(), line.end()));
    EXPECT_EQ(W().FileName, own);
    EXPECT_TRUE(D().Modified);
    EXPECT_FALSE(D().Untitled);
}

TEST_F(AutosaveTick, AFailureIsShownOnceAndRetriedAtTheNextInterval) {
    // A file where the folder should be: no recovery file can be written.
    WriteText(Folder, "in the way");
    PutStitch(D(), 1, 1, 1);
    std::string reason;
    {
        TRecoveryStore probe(Folder);
        reason = probe.Write(D(), W().Palette(), "").Message;
    }
    ASSERT_FALSE(reason.empty());
    A().SetInterval(1);

    TModalScript once;
    once.Message(AutosaveFailedText(reason), kAutosaveFailedCaption, MB_OK | MB_ICONEXCLAMATION,
                 IDOK);
    EXPECT_EQ(Scripted(once, [&] { clock_->Advance(kMinute); }), "");
    // Failing again says nothing (the strict script fails on any box).
    clock_->Advance(3 * kMinute);
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(D().Stitch(1, 1).UpperColour, 1);

    // The way is free again: the next interval writes.
    std::filesystem::remove(Folder);
    clock_->Advance(kMinute - kAutosaveTickMs);
    EXPECT_FALSE(Exists(RecoveryFile()));
    clock_->Advance(kAutosaveTickMs);
    EXPECT_EQ(ReadBytes(RecoveryFile()), DesignFileBytes(D(), W().Palette()));

    // A new run of failures is reported again.
    std::filesystem::remove_all(Folder);
    WriteText(Folder, "in the way again");
    PutStitch(D(), 1, 2, 1);
    TModalScript again;
    again.Message(AutosaveFailedText(reason), kAutosaveFailedCaption, MB_OK | MB_ICONEXCLAMATION,
                  IDOK);
    EXPECT_EQ(Scripted(again, [&] { clock_->Advance(kMinute); }), "");
}

TEST_F(AutosaveTick, AnExistingFolderKeepsTheModeTheUserGaveIt) {
    std::filesystem::create_directories(Folder);
    ASSERT_EQ(::chmod(Folder.c_str(), 0750), 0);
    PutStitch(D(), 1, 1, 1);
    A().SetInterval(1);
    clock_->Advance(kMinute);
    EXPECT_TRUE(Exists(RecoveryFile()));
    struct stat st {};
    ASSERT_EQ(::stat(Folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST_F(AutosaveTick, AFolderMadeReadOnlyIsNotWrittenAndSaidOnce) {
    std::filesystem::create_directories(Folder);
    ASSERT_EQ(::chmod(Folder.c_str(), 0500), 0);
    PutStitch(D(), 1, 1, 1);
    std::string reason;
    {
        TRecoveryStore probe(Folder);
        reason = probe.Write(D(), W().Palette(), "").Message;
    }
    EXPECT_NE(reason.find("cannot be written"), std::string::npos) << reason;
    A().SetInterval(1);
    TModalScript once;
    once.Message(AutosaveFailedText(reason), kAutosaveFailedCaption, MB_OK | MB_ICONEXCLAMATION,
                 IDOK);
    EXPECT_EQ(Scripted(once, [&] { clock_->Advance(kMinute); }), "");
    clock_->Advance(3 * kMinute); // the strict script fails on a second box
    struct stat st {};
    ASSERT_EQ(::stat(Folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0500u);
    EXPECT_EQ(FolderNames(Folder), std::vector<std::string>{});
    ::chmod(Folder.c_str(), 0700); // for the scratch folder's removal
}

TEST_F(AutosaveTick, ATickDuringADragWaitsForTheRelease) {
    A().SetInterval(1);
    PutStitch(D(), 2, 2, 4);
    W().SetCapture();
    ASSERT_TRUE(W().HasCapture());
    clock_->Advance(3 * kMinute);
    EXPECT_FALSE(Exists(RecoveryFile()));
    W().ReleaseCapture();
    clock_->Advance(kAutosaveTickMs);
    EXPECT_TRUE(Exists(RecoveryFile()));
}

TEST_F(AutosaveTick, ATickWhileADialogIsOpenWaitsForItToClose) {
    A().SetInterval(1);
    PutStitch(D(), 2, 2, 4);
    bool writtenInside = true;
    TModalScript script;
    script.DialogActs("AUTOSAVE", [&](TDialog& d) {
        clock_->Advance(2 * kMinute);
        writtenInside = Exists(RecoveryFile());
        d.PressEscape();
    });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmAutoSave); }), "");
    EXPECT_FALSE(writtenInside);
    clock_->Advance(kAutosaveTickMs);
    EXPECT_TRUE(Exists(RecoveryFile()));
}

TEST_F(AutosaveTick, TurningAutosaveOffStopsTheTicks) {
    A().SetInterval(1);
    PutStitch(D(), 2, 2, 4);
    A().SetInterval(-5);
    EXPECT_FALSE(W().HasTimer(kAutosaveTimerId));
    clock_->Advance(5 * kMinute);
    EXPECT_FALSE(Exists(RecoveryFile()));
}

// ---- the recovery file goes when it is not needed any more ----------------------

class AutosaveRemoval : public AutosaveTick {
protected:
    // Modifies the design and lets autosave write it.
    void Autosaved() {
        A().SetInterval(1);
        PutStitch(D(), 3, 3, 5);
        clock_->Advance(kMinute);
        ASSERT_TRUE(Exists(RecoveryFile()));
    }
    const uint32_t kQuestion = MB_YESNOCANCEL | MB_ICONQUESTION;
};

TEST_F(AutosaveRemoval, AfterSave) {
    MakeTitled();
    Autosaved();
    ASSERT_TRUE(Exists(A().Store().NamePath()));
    EXPECT_TRUE(SaveDesignCommand(W()));
    EXPECT_FALSE(Exists(RecoveryFile()));
    EXPECT_FALSE(Exists(A().Store().NamePath()));
    // Unmodified now: the next interval writes nothing.
    clock_->Advance(kMinute);
    EXPECT_FALSE(Exists(RecoveryFile()));
}

TEST_F(AutosaveRemoval, AfterSaveAs) {
    Autosaved();
    TModalScript script;
    script.SaveFile(dir_.File("new.tpz"), "*.tpz");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmSave); }), "");
    EXPECT_FALSE(Exists(RecoveryFile()));
}

TEST_F(AutosaveRemoval, NotAfterAFailedSave) {
    Autosaved();
    const std::string path = dir_.File("missing-folder/x.tpz");
    const std::string why = WriteDesignFile(D(), W().Palette(), path).Message;
    TModalScript script;
    script.SaveFile(path, "*.tpz");
    script.Message(why, kSaveFailedCaption, MB_OK | MB_ICONEXCLAMATION, IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmSaveAs); }), "");
    EXPECT_TRUE(Exists(RecoveryFile()));
}

TEST_F(AutosaveRemoval, AfterNew) {
    Autosaved();
    TModalScript script;
    script.Message(kSaveQuestion, kSaveQuestionCaption, kQuestion, IDNO);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmNew); }), "");
    EXPECT_FALSE(Exists(RecoveryFile()));
}

TEST_F(AutosaveRemoval, NotWhenNewIsCancelled) {
    Autosaved();
    TModalScript script;
    script.Message(kSaveQuestion, kSaveQuestionCaption, kQuestion, IDCANCEL);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmNew); }), "");
    EXPECT_TRUE(Exists(RecoveryFile()));
}

TEST_F(AutosaveRemoval, AfterOpen) {
    TDesign other;
    TDesignPalette palette;
    const std::string path = dir_.File("other.tpz");
    ASSERT_TRUE(WriteDesignFile(other, palette, path).Ok);
    Autosaved();
    TModalScript script;
    script.Message(kSaveQuestion, kSaveQuestionCaption, kQuestion, IDNO);
    script.OpenFile(path, "*.tpz");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmOpen); }), "");
    EXPECT_FALSE(Exists(RecoveryFile()));
}

TEST_F(AutosaveRemoval, AfterTheWindowCloses) {
    Autosaved();
    TModalScript script;
    script.Message(kSaveQuestion, kSaveQuestionCaption, kQuestion, IDNO);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmExit); }), "");
    ASSERT_FALSE(W().IsCreated());
    window_.reset();
    // Nothing of this program is left: no design, name or lock.
    EXPECT_EQ(FolderNames(Folder), std::vector<std::string>{});
}

} // namespace
} // namespace lw::test
