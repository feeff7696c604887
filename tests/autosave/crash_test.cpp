// A crash: a child program autosaves and is killed; the recovery file it
// leaves is offered by the next start and comes back as the child had it.
// While the child runs, its file is not offered.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "autosave_fixture.h"
#include "resources/dialogs_autosave.h"

extern char** environ;

namespace lw::test {
namespace {

class Crash : public AutosaveTest {
protected:
    void TearDown() override {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        AutosaveTest::TearDown();
    }

    // Starts the child and waits for the line naming its recovery file.
    std::string SpawnChild(const std::string& title) {
        int out[2];
        if (::pipe(out) != 0) return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = LINDWELL_AUTOSAVE_CHILD;
        char* args[] = {program.data(), Folder.data(), const_cast<char*>(title.c_str()), nullptr};
        const int spawned =
            ::posix_spawn(&child_, program.c_str(), &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string line;
        if (spawned != 0) child_ = -1;
        while (spawned == 0) {
            pollfd ready{out[0], POLLIN, 0};
            if (::poll(&ready, 1, 60000) <= 0) break;
            char c;
            if (::read(out[0], &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        ::close(out[0]);
        return line;
    }

    pid_t child_ = -1;
};

TEST_F(Crash, TheNextStartOffersWhatTheKilledProgramAutosaved) {
    const std::string own = dir_.File("pattern.tpz");
    const std::string recovery = SpawnChild(own);
    ASSERT_FALSE(recovery.empty()) << "the child did not autosave";
    ASSERT_TRUE(Exists(recovery));
    {
        TRecoveryStore probe(Folder);
        EXPECT_EQ(probe.FindLeftovers().size(), 0u) << "a running program's file is offered";
    }

    ASSERT_EQ(::kill(child_, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child_, &status, 0), child_);
    child_ = -1;
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(Exists(recovery)) << "the crash took the recovery file";

    Start([](TModalScript& s) { s.Dialog("RECOVERY", IDOK); });
    EXPECT_EQ(D().Stitch(11, 12).UpperColour, 13);
    EXPECT_EQ(D().Stitch(11, 12).Diagonal, 1);
    EXPECT_TRUE(D().Modified);
    EXPECT_FALSE(D().Untitled);
    EXPECT_EQ(W().FileName, own);
    EXPECT_FALSE(Exists(recovery)); // it is this program's recovery file now
    EXPECT_TRUE(Exists(RecoveryFile()));
}

} // namespace
} // namespace lw::test
