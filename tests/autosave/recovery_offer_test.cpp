// The start-up offer of recovery files left by programs that ended without
// saving, through the modal script: open one (it comes back modified, titled
// or untitled), keep them, delete one; never a file of a running program;
// and the checks on a stored original name, which is outside input.
#include <sys/stat.h>

#include "autosave/recovery_dialog.h"
#include "autosave_fixture.h"
#include "model/design_ops.h"
#include "platform/message_box.h"
#include "resources/dialogs_autosave.h"
#include "view/file_commands.h"

namespace lw::test {
namespace {

// A recovery file as a program that has ended left it: written by a store
// that is gone without closing (its lock is free again).
struct TLeftover {
    std::string Session, DesignPath;
};

TLeftover LeaveRecoveryFile(const std::string& folder, uint8_t colour,
                            const std::string& originalName) {
    TDesign design;
    PutStitch(design, 6, 7, colour);
    TDesignPalette palette;
    TRecoveryStore ended(folder);
    EXPECT_TRUE(ended.Write(design, palette, originalName).Ok);
    return {ended.Session(), ended.DesignPath()};
}

class RecoveryOffer : public AutosaveTest {};

TEST_F(RecoveryOffer, NothingIsShownWithoutRecoveryFiles) {
    Start(); // the script has only the About box
    EXPECT_FALSE(D().Modified);
}

TEST_F(RecoveryOffer, OpenBringsAnUntitledDesignBackModified) {
    const TLeftover left = LeaveRecoveryFile(Folder, 9, "");
    std::vector<std::string> listed;
    Start([&](TModalScript& s) {
        s.Dialog("RECOVERY", IDOK, [&](TDialog& d) {
            for (int32_t i = 0; i < d.ListCount(idRecoveryList); ++i)
                listed.push_back(d.ListText(idRecoveryList, i));
        });
    });
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].rfind("Untitled (autosaved ", 0), 0u) << listed[0];
    EXPECT_EQ(D().Stitch(6, 7).UpperColour, 9);
    EXPECT_TRUE(D().Modified);
    EXPECT_TRUE(D().Untitled);
    EXPECT_EQ(W().FileName, "");
    // The file is this program's now: the next autosave replaces it.
    EXPECT_FALSE(Exists(left.DesignPath));
    EXPECT_TRUE(Exists(RecoveryFile()));
    EXPECT_EQ(RecoveryFile().find(left.Session), std::string::npos);

    // Save As then removes it, as for any design.
    TModalScript save;
    save.SaveFile(dir_.File("kept.tpz"), "*.tpz");
    EXPECT_EQ(Scripted(save, [&] { EXPECT_TRUE(SaveDesignCommand(W())); }), "");
    EXPECT_EQ(FolderNames(Folder), std::vector<std::string>{A().Store().Session() + ".lock"});
}

TEST_F(RecoveryOffer, OpenBringsATitledDesignBackUnderItsOwnName) {
    const std::string own = dir_.File("pattern.tpz");
    {
        TDesign design;
        TDesignPalette palette;
        ASSERT_TRUE(WriteDesignFile(design, palette, own).Ok);
    }
    const std::vector<uint8_t> ownBytes = ReadBytes(own);
    LeaveRecoveryFile(Folder, 4, own);
    std::string listed;
    Start([&](TModalScript& s) {
        s.Dialog("RECOVERY", IDOK, [&](TDialog& d) { listed = d.ListText(idRecoveryList, 0); });
    });
    EXPECT_EQ(listed.rfind(own + " (autosaved ", 0), 0u) << listed;
    EXPECT_EQ(D().Stitch(6, 7).UpperColour, 4);
    EXPECT_TRUE(D().Modified);
    EXPECT_FALSE(D().Untitled);
    EXPECT_EQ(W().FileName, own);
    EXPECT_EQ(ReadBytes(own), ownBytes) << "opening it does not touch the user's file";

    // Save writes it where the user meant, and the recovery file goes.
    EXPECT_TRUE(SaveDesignCommand(W()));
    EXPECT_EQ(ReadBytes(own), DesignFileBytes(D(), W().Palette()));
    EXPECT_FALSE(Exists(RecoveryFile()));
}

TEST_F(RecoveryOffer, KeepLeavesEveryFileForTheNextStart) {
    LeaveRecoveryFile(Folder, 1, "");
    LeaveRecoveryFile(Folder, 2, "");
    const std::vector<std::string> before = FolderNames(Folder);
    Start([](TModalScript& s) { s.Dialog("RECOVERY", idRecoveryKeep); });
    EXPECT_EQ(FolderNames(Folder), before);
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(D().Stitch(6, 7).UpperColour, 0);
}

TEST_F(RecoveryOffer, TheCloseBoxKeepsThemToo) {
    LeaveRecoveryFile(Folder, 1, "");
    const std::vector<std::string> before = FolderNames(Folder);
    Start([](TModalScript& s) { s.DialogActs("RECOVERY", [](TDialog& d) { d.PressEscape(); }); });
    EXPECT_EQ(FolderNames(Folder), before);
    EXPECT_FALSE(D().Modified);
}

TEST_F(RecoveryOffer, DeleteRemovesOnlyTheSelectedOne) {
    const TLeftover a = LeaveRecoveryFile(Folder, 1, "");
    const TLeftover b = LeaveRecoveryFile(Folder, 2, "");
    int32_t countAfter = -1;
    Start([&](TModalScript& s) {
        s.DialogActs("RECOVERY", [&](TDialog& d) {
            d.ChooseListItem(idRecoveryList, 0);
            d.Click(idRecoveryDelete);
            countAfter = d.ListCount(idRecoveryList);
            d.Click(idRecoveryKeep);
        });
    });
    EXPECT_EQ(countAfter, 1);
    // Exactly one of the two is gone, with its name and lock files.
    const bool aGone = !Exists(a.DesignPath);
    const bool bGone = !Exists(b.DesignPath);
    EXPECT_NE(aGone, bGone);
    const std::string gone = aGone ? a.Session : b.Session;
    for (const std::string& name : FolderNames(Folder))
        EXPECT_EQ(name.find(gone), std::string::npos) << name;
}

TEST_F(RecoveryOffer, DeletingTheLastOneClosesTheOffer) {
    const TLeftover a = LeaveRecoveryFile(Folder, 1, "");
    Start([](TModalScript& s) {
        s.DialogActs("RECOVERY", [](TDialog& d) { d.Click(idRecoveryDelete); });
    });
    EXPECT_FALSE(Exists(a.DesignPath));
    EXPECT_EQ(FolderNames(Folder), std::vector<std::string>{});
}

TEST_F(RecoveryOffer, ARunningProgramsFileIsNotOffered) {
    TDesign design;
    PutStitch(design, 1, 1, 1);
    TDesignPalette palette;
    TRecoveryStore running(Folder); // holds its lock for the whole test
    ASSERT_TRUE(running.Write(design, palette, "").Ok);
    Start(); // nothing offered
    EXPECT_TRUE(Exists(running.DesignPath()));
    EXPECT_EQ(A().Store().FindLeftovers().size(), 0u);
}

TEST_F(RecoveryOffer, ADamagedRecoveryFileIsReportedAndKept) {
    const TLeftover left = LeaveRecoveryFile(Folder, 1, "");
    WriteText(left.DesignPath, "not a design");
    TDesignFileImage image;
    const std::string why = ReadDesignFile(left.DesignPath, image, {}).Message;
    Start([&](TModalScript& s) {
        s.Dialog("RECOVERY", IDOK);
        s.Message(why, kOpenFailedCaption, MB_OK | MB_ICONEXCLAMATION, IDOK);
    });
    EXPECT_TRUE(Exists(left.DesignPath));
    EXPECT_FALSE(D().Modified);
}

TEST_F(RecoveryOffer, AnUnsafeStoredNameBringsTheDesignBackUntitled) {
    const TLeftover left = LeaveRecoveryFile(Folder, 3, "");
    WriteText(Folder + "/" + left.Session + ".name", "/etc/passwd\n");
    Start([](TModalScript& s) { s.Dialog("RECOVERY", IDOK); });
    EXPECT_EQ(D().Stitch(6, 7).UpperColour, 3);
    EXPECT_TRUE(D().Untitled);
    EXPECT_EQ(W().FileName, "");
}

TEST_F(RecoveryOffer, OnlyFilesNamedAsTheStoreNamesThemAreLookedAt) {
    std::filesystem::create_directories(Folder);
    TDesign design;
    TDesignPalette palette;
    ASSERT_TRUE(WriteDesignFile(design, palette, Folder + "/My Pattern.tpz").Ok);
    ASSERT_TRUE(WriteDesignFile(design, palette, Folder + "/12-ab.tpz.bak").Ok);
    std::filesystem::create_symlink(Folder + "/My Pattern.tpz", Folder + "/77-ab.tpz");
    Start(); // nothing offered
    EXPECT_EQ(FolderNames(Folder).size(), 3u);
}

// ---- files of the folder that are no regular files -----------------------------------

enum class TIntruder { Fifo, Folder, Link };

struct TIntruderCase {
    const char* Name;
    const char* Suffix; // the file it takes the place of
    TIntruder Kind;
};

class RecoveryIntruder : public AutosaveTest,
                         public ::testing::WithParamInterface<TIntruderCase> {};

// A FIFO with no writer would block a plain open for ever; a link could lead
// anywhere. Each is passed over as if the file were missing: a lock that is
// none is free, a name that is none brings the design back untitled, and a
// design that is none is not offered.
TEST_P(RecoveryIntruder, IsPassedOverWithoutBlocking) {
    const TIntruderCase& c = GetParam();
    const std::string own = dir_.File("pattern.tpz");
    const TLeftover left = LeaveRecoveryFile(Folder, 5, own);
    const std::string file = Folder + "/" + left.Session + c.Suffix;
    const std::string elsewhere = dir_.File("elsewhere");
    std::filesystem::rename(file, elsewhere);
    switch (c.Kind) {
    case TIntruder::Fifo:
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        break;
    case TIntruder::Folder:
        std::filesystem::create_directory(file);
        break;
    case TIntruder::Link:
        std::filesystem::create_symlink(elsewhere, file);
        break;
    }
    if (std::string(c.Suffix) == ".tpz") {
        Start(); // nothing offered
        EXPECT_FALSE(D().Modified);
        return;
    }
    Start([](TModalScript& s) { s.Dialog("RECOVERY", IDOK); });
    EXPECT_EQ(D().Stitch(6, 7).UpperColour, 5);
    EXPECT_TRUE(D().Modified);
    const bool nameReplaced = std::string(c.Suffix) == ".name";
    EXPECT_EQ(D().Untitled, nameReplaced);
    EXPECT_EQ(W().FileName, nameReplaced ? "" : own);
}

const TIntruderCase kIntruderCases[] = {
    {"FifoAsLock", ".lock", TIntruder::Fifo},     {"FolderAsLock", ".lock", TIntruder::Folder},
    {"LinkAsLock", ".lock", TIntruder::Link},     {"FifoAsName", ".name", TIntruder::Fifo},
    {"FolderAsName", ".name", TIntruder::Folder}, {"LinkAsName", ".name", TIntruder::Link},
    {"FifoAsDesign", ".tpz", TIntruder::Fifo},    {"FolderAsDesign", ".tpz", TIntruder::Folder},
    {"LinkAsDesign", ".tpz", TIntruder::Link},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RecoveryIntruder, ::testing::ValuesIn(kIntruderCases),
                         [](const ::testing::TestParamInfo<TIntruderCase>& info) {
                             return std::string(info.param.Name);
                         });

// ---- a stored original name ---------------------------------------------------------

struct TNameCase {
    const char* Name;
    std::string Text;
    bool Usable;
};

class StoredOriginalName : public ::testing::TestWithParam<TNameCase> {
protected:
    TScratchDir dir_;
};

TEST_P(StoredOriginalName, IsUsedOnlyWhenSafe) {
    const TNameCase& c = GetParam();
    const std::string folder = dir_.File("recovery");
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(dir_.File("sub.tpz"));
    WriteText(dir_.File("real.tpz"), "x");
    std::filesystem::create_symlink(dir_.File("real.tpz"), dir_.File("link.tpz"));
    std::string text = c.Text;
    for (size_t at; (at = text.find("DIR")) != std::string::npos;)
        text.replace(at, 3, dir_.Path);
    const std::string expected = c.Usable ? text.substr(0, text.find('\n')) : std::string();
    EXPECT_EQ(CheckedOriginalName(text, folder), expected) << text;
}

const TNameCase kNameCases[] = {
    {"ExistingDesign", "DIR/real.tpz\n", true},
    {"NotYetThere", "DIR/new.tpz\n", true},
    {"UpperCaseExtension", "DIR/NEW.TPZ", true},
    {"Empty", "", false},
    {"Relative", "real.tpz\n", false},
    {"ParentParts", "DIR/../etc/x.tpz\n", false},
    {"DotParts", "DIR/./real.tpz\n", false},
    {"DoubledSlash", "DIR//real.tpz\n", false},
    {"NotADesignFile", "/etc/passwd\n", false},
    {"SecondLine", "DIR/real.tpz\n/etc/passwd\n", false},
    {"ControlCharacter", "DIR/re\tal.tpz\n", false},
    {"AFolder", "DIR/sub.tpz\n", false},
    {"ALink", "DIR/link.tpz\n", false},
    {"InsideTheRecoveryFolder", "DIR/recovery/123-ab.tpz\n", false},
    {"TooLong", "/" + std::string(5000, 'a') + ".tpz", false},
};

INSTANTIATE_TEST_SUITE_P(Names, StoredOriginalName, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<TNameCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(RecoveryFolder, FollowsXdgDataHomeElseHome) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedData = oldData ? oldData : "";
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "/data/here", 1);
    ::setenv("HOME", "/home/me", 1);
    EXPECT_EQ(DefaultRecoveryFolder(), "/data/here/lindwell/recovery");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DefaultRecoveryFolder(), "/home/me/.local/share/lindwell/recovery");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultRecoveryFolder(), "/home/me/.local/share/lindwell/recovery");
    oldData ? ::setenv("XDG_DATA_HOME", savedData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
} // namespace lw::test
