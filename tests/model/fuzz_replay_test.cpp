// Replays the fuzzer's committed seeds and every regression input it found,
// so that `make test` keeps them fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../fuzz/design_file_oracle.h"

namespace lw {
namespace {

std::vector<std::filesystem::path> FilesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FuzzReplay, SeedsAreValidFilesOfEveryLayout) {
    const auto seeds = FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/corpus");
    ASSERT_GE(seeds.size(), 6u);
    for (const auto& path : seeds) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        bool loaded = false;
        EXPECT_TRUE(fuzz::CheckDesignFileInput(Read(path), why, &loaded)) << why;
        EXPECT_TRUE(loaded); // seeds are valid files, compact or not
        EXPECT_TRUE(fuzz::CheckDesignFileLayer(Read(path), why)) << why;
    }
}

TEST(FuzzReplay, RegressionsKeepTheProperty) {
    const auto inputs = FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/regressions");
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        bool loaded = false;
        EXPECT_TRUE(fuzz::CheckDesignFileInput(Read(path), why, &loaded)) << why;
        EXPECT_TRUE(fuzz::CheckDesignFileLayer(Read(path), why)) << why;
        // The hand-made hostile files all lie about their contents.
        if (path.filename().string().starts_with("hostile-")) {
            EXPECT_FALSE(loaded);
        }
    }
}

} // namespace
} // namespace lw
