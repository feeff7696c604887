// The design named on the command line (good, refused and missing files),
// the command line itself, and the window title in every state.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "design_window_fixture.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "view/command_line.h"
#include "view/file_commands.h"
#include "view/window_title.h"

namespace lw::test {
namespace {

// ---- the command line ---------------------------------------------------------------

struct TLineCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string File;
    bool Problem;
};

class CommandLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(CommandLine, NamesOneDesignOrSaysWhatIsWrong) {
    const TCommandLine line = ParseCommandLine(GetParam().Args);
    EXPECT_EQ(line.File, GetParam().File);
    EXPECT_EQ(!line.Problem.empty(), GetParam().Problem) << line.Problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(TLineCase{"Nothing", {}, "", false},
                      TLineCase{"OneFile", {"heart.tpz"}, "heart.tpz", false},
                      TLineCase{"DashAlone", {"-"}, "-", false},
                      TLineCase{"FileAfterDoubleDash", {"--", "-odd.tpz"}, "-odd.tpz", false},
                      TLineCase{"UnknownOption", {"--frobnicate"}, "", true},
                      TLineCase{"TwoFiles", {"a.tpz", "b.tpz"}, "a.tpz", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CommandLineInfo, HelpAndVersionAnswerBeforeAnyWindow) {
    std::ostringstream out;
    EXPECT_EQ(AnswerInfoOptions({"--version"}, out), 0);
    EXPECT_EQ(out.str(), "Lindwell 2.0\n");
    out.str("");
    EXPECT_EQ(AnswerInfoOptions({"x.tpz", "-h"}, out), 0);
    EXPECT_NE(out.str().find("usage: lindwell [FILE.tpz]"), std::string::npos);
    out.str("");
    EXPECT_EQ(AnswerInfoOptions({"x.tpz"}, out), std::nullopt);
    EXPECT_EQ(AnswerInfoOptions({"--", "--help"}, out), std::nullopt) << "a file named --help";
    EXPECT_EQ(out.str(), "");
}

// ---- opening the design of the command line ------------------------------------------

class StartupFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(EnsureGuiApplication()); }
    void TearDown() override {
        if (window_) window_->Design().Modified = false;
        window_.reset();
        ProcessPendingEvents();
    }

    // Starts a design window with `path` on its command line; `failure` is
    // the message expected after the About box, if any.
    std::string Start(const std::string& path, const std::string& failure = {}) {
        TModalScript all;
        all.Dialog("ABOUTBOXB", IDOK);
        if (!failure.empty())
            all.Message(failure, kOpenFailedCaption, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return Scripted(all, [&] {
            window_ = std::make_unique<TDesignWindow>();
            window_->StartupFile = path;
            ASSERT_TRUE(window_->Create());
            window_->UpdateWindow();
            ProcessPendingEvents();
        });
    }

    std::string MakeFile(const std::string& name) {
        TDesign design;
        EXPECT_TRUE(SetDesignSize(design, 2)); // 300 x 200
        design.Stitch(4, 5) = {7, 7, 1, 0};
        const std::string path = dir_.File(name);
        EXPECT_TRUE(WriteDesignFile(design, TDesignPalette(), path).Ok);
        return path;
    }

    std::string OpenFailure(const std::string& path) {
        TDesignFileImage image;
        return ReadDesignFile(path, image, {}).Message;
    }

    TScratchDir dir_;
    std::unique_ptr<TDesignWindow> window_;
};

TEST_F(StartupFile, AGoodFileIsOpenedAfterTheAboutBox) {
    const std::string path = MakeFile("heart.tpz");
    ASSERT_EQ(Start(path), "");
    TDesignWindow& w = *window_;
    EXPECT_EQ(w.Design().DesignWidth, 300);
    EXPECT_EQ(w.Design().Stitch(4, 5).UpperColour, 7);
    EXPECT_TRUE(w.IsMenuItemChecked(cmSizeFirst + 2));
    EXPECT_TRUE(std::filesystem::equivalent(w.FileName, path));
    EXPECT_FALSE(w.Design().Untitled);
    EXPECT_FALSE(w.Design().Modified);
    EXPECT_EQ(w.Title(), "Lindwell - heart.tpz");
}

// As lindwell(1) says: nothing is drawn beneath the About box, and the file
// is opened once it is closed.
TEST_F(StartupFile, TheFileIsOpenedOnlyOnceTheAboutBoxIsClosed) {
    const std::string path = MakeFile("later.tpz");
    TModalScript script;
    bool emptyUnderAbout = false;
    script.Dialog("ABOUTBOXB", IDOK, [&](TDialog&) {
        ProcessPendingEvents(); // the posted open must wait for the box as well
        emptyUnderAbout = window_->Design().DesignWidth == 150 && window_->FileName.empty() &&
                          window_->Design().Stitch(4, 5).IsEmpty();
    });
    ASSERT_EQ(Scripted(script,
                       [&] {
                           window_ = std::make_unique<TDesignWindow>();
                           window_->StartupFile = path;
                           ASSERT_TRUE(window_->Create());
                           window_->UpdateWindow();
                           ProcessPendingEvents();
                       }),
              "");
    EXPECT_TRUE(emptyUnderAbout);
    EXPECT_EQ(window_->Design().Stitch(4, 5).UpperColour, 7);
}

TEST_F(StartupFile, ARelativeNameIsKeptAsAFullPathForSaving) {
    const std::string path = MakeFile("rel.tpz");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path);
    const std::string report = Start("rel.tpz");
    std::filesystem::current_path(before);
    ASSERT_EQ(report, "");
    EXPECT_EQ(window_->FileName, std::filesystem::path(path).lexically_normal().string());
}

TEST_F(StartupFile, RefusedAndMissingFilesShowOpensMessageAndLeaveAnEmptyDesign) {
    const std::string good = MakeFile("good.tpz");
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = dir_.File("cut.tpz");
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const std::string missing = dir_.File("missing.tpz");
    for (const std::string& path : {cut, missing}) {
        ASSERT_EQ(Start(path, OpenFailure(path)), "") << path;
        TDesignWindow& w = *window_;
        EXPECT_EQ(w.Design().DesignWidth, 150) << path;
        EXPECT_TRUE(w.Design().Stitch(4, 5).IsEmpty()) << path;
        EXPECT_TRUE(w.Design().Untitled) << path;
        EXPECT_EQ(w.FileName, "") << path;
        EXPECT_EQ(w.Title(), "Lindwell - Untitled") << path;
        window_.reset();
        ProcessPendingEvents();
    }
}

// A design with changes (one brought back by the autosave's recovery offer)
// is not given up for the command line's file without the close query.
using StartupFileOverChanges = DesignWindowTest;

TEST_F(StartupFileOverChanges, AsksFirstAndCancelKeepsTheDesign) {
    TScratchDir dir;
    TDesign other;
    other.Stitch(9, 9) = {4, 4, 1, 0};
    const std::string path = dir.File("other.tpz");
    ASSERT_TRUE(WriteDesignFile(other, TDesignPalette(), path).Ok);
    Stitch(2, 2, 5);
    const uint32_t style = MB_YESNOCANCEL | MB_ICONQUESTION;
    TModalScript cancel;
    cancel.Message(kSaveQuestion, kSaveQuestionCaption, style, IDCANCEL);
    EXPECT_EQ(Scripted(cancel, [&] { OpenStartupFile(W(), path); }), "");
    EXPECT_EQ(D().Stitch(2, 2).UpperColour, 5);
    EXPECT_TRUE(D().Modified);
    TModalScript no;
    no.Message(kSaveQuestion, kSaveQuestionCaption, style, IDNO);
    EXPECT_EQ(Scripted(no, [&] { OpenStartupFile(W(), path); }), "");
    EXPECT_EQ(D().Stitch(9, 9).UpperColour, 4);
    EXPECT_TRUE(D().Stitch(2, 2).IsEmpty());
}

// ---- the title ----------------------------------------------------------------------

TEST(DesignWindowTitle, NamesTheFileWithoutItsFolderAndMarksChanges) {
    EXPECT_EQ(DesignWindowTitle("", false), "Lindwell - Untitled");
    EXPECT_EQ(DesignWindowTitle("", true), "Lindwell - Untitled *");
    EXPECT_EQ(DesignWindowTitle("/home/a/Heart.tpz", false), "Lindwell - Heart.tpz");
    EXPECT_EQ(DesignWindowTitle("Heart.tpz", true), "Lindwell - Heart.tpz *");
}

class WindowTitle : public DesignWindowTest {
protected:
    // The test changes the design directly; any handled message then lets
    // the window bring its title up to date, as after every real handler.
    void AfterAHandler() {
        W().SendMessage(WM_USER + 999, 0, 0);
        ProcessPendingEvents();
    }
    TScratchDir dir_;
};

TEST_F(WindowTitle, FollowsTheDesignThroughSaveEditNewAndOutOfMemory) {
    EXPECT_EQ(W().Title(), "Lindwell - Untitled");
    Stitch(3, 3, 5); // as the cross tool does: Modified
    EXPECT_EQ(W().Title(), "Lindwell - Untitled") << "not before a handler has run";
    AfterAHandler();
    EXPECT_EQ(W().Title(), "Lindwell - Untitled *");

    const std::string path = dir_.File("Heart.tpz");
    TModalScript save;
    save.SaveFile(path, "*.tpz");
    EXPECT_EQ(Scripted(save, [&] { W().ChooseMenuItem(cmSave); }), "");
    Settle();
    EXPECT_EQ(W().Title(), "Lindwell - Heart.tpz");

    Stitch(4, 4, 6);
    AfterAHandler();
    EXPECT_EQ(W().Title(), "Lindwell - Heart.tpz *");

    // The out-of-memory text holds the title until the next paint, which
    // gives the design's title back.
    W().ShowOutOfMemory();
    AfterAHandler(); // no paint was asked for
    EXPECT_EQ(W().Title(), kOutOfMemoryTitle);
    W().Invalidate(TRect{30, 30, 40, 40}, false);
    Settle();
    EXPECT_EQ(W().Title(), "Lindwell - Heart.tpz *");

    TModalScript no;
    no.Message(kSaveQuestion, kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
    EXPECT_EQ(Scripted(no, [&] { W().ChooseMenuItem(cmNew); }), "");
    Settle();
    EXPECT_EQ(W().Title(), "Lindwell - Untitled");
}

} // namespace
} // namespace lw::test
