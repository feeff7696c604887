// Where the program looks for its help file: beside itself in a build tree,
// in share/lindwell when installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "view/help_path.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary tree shaped like an installation, with bin for the program and
// share/lindwell for its data.
class FindHelpPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs a string it may change;
        // afterwards pattern holds the real folder.
        std::string pattern = (fs::temp_directory_path() / "lw-help-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "share" / "lindwell");
    }
    void TearDown() override { fs::remove_all(root_); }
    void Touch(const fs::path& p) { std::ofstream(p) << "help\n"; }
    std::string Program() const { return (root_ / "bin" / "lindwell").string(); }
    fs::path root_;
};

TEST_F(FindHelpPathTest, BesideTheProgramComesFirst) {
    Touch(root_ / "bin" / "Lindwell.hlp");
    Touch(root_ / "share" / "lindwell" / "Lindwell.hlp");
    EXPECT_EQ(FindHelpPath(Program()), (root_ / "bin" / "Lindwell.hlp").string());
}

TEST_F(FindHelpPathTest, AnInstalledProgramFindsItInItsDataFolder) {
    Touch(root_ / "share" / "lindwell" / "Lindwell.hlp");
    // The comparison is by file and not by spelling, so a path that goes through ".." is accepted.
    EXPECT_TRUE(
        fs::equivalent(FindHelpPath(Program()), root_ / "share" / "lindwell" / "Lindwell.hlp"));
}

TEST_F(FindHelpPathTest, WithoutAnyTheViewerIsToldThePlaceBesideTheProgram) {
    EXPECT_EQ(FindHelpPath(Program()), (root_ / "bin" / "Lindwell.hlp").string());
    // A folder of that name is no help file.
    fs::create_directories(root_ / "share" / "lindwell" / "Lindwell.hlp");
    EXPECT_EQ(FindHelpPath(Program()), (root_ / "bin" / "Lindwell.hlp").string());
}

} // namespace
} // namespace lw
