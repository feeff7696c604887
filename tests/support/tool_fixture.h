#pragma once
// A fixture for tests that run the built lindwell-tool: a fresh temporary
// folder for each test, and one way to run the tool and collect its exit
// status and output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lw::test {

// Tests that limit the tool's address space skip under AddressSanitizer,
// whose shadow memory needs it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

inline const std::string kToolPath = std::string(LINDWELL_BINARY_DIR) + "/src/cli/lindwell-tool";

struct TToolRun {
    int Status = -1; // the exit status, -1 when the tool did not exit normally
    std::string Out, Err;
};

class TToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kToolPath)) << kToolPath;
        std::string pattern = (std::filesystem::temp_directory_path() / "lw-tool-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string File(const std::string& name) const { return dir_ + "/" + name; }

    // Runs "lindwell-tool ARGUMENTS"; `shell` runs first in the same shell
    // (limits for the tool).
    TToolRun RunTool(const std::string& arguments, const std::string& shell = {}) const {
        const std::string out = File(".stdout"), err = File(".stderr");
        const std::string command =
            shell + "'" + kToolPath + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        TToolRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Text(out), Text(err)};
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return r;
    }

    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        const std::string s = Text(path);
        return {s.begin(), s.end()};
    }

    std::string dir_;
};

} // namespace lw::test
