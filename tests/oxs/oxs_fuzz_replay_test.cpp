// Replays the OXS fuzzer's committed seeds and every regression input it
// found through its property, so that `make test` keeps them fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../fuzz/oxs_oracle.h"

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

TEST(OxsFuzzReplay, SeedsHoldThePropertyAndAllButTheDoctypeOneImport) {
    const auto seeds = FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/oxs-corpus");
    ASSERT_GE(seeds.size(), 5u);
    for (const auto& path : seeds) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        bool imported = false;
        EXPECT_TRUE(fuzz::CheckOxsInput(Read(path), why, &imported)) << why;
        EXPECT_EQ(imported, path.filename() != "doctype.oxs");
    }
}

TEST(OxsFuzzReplay, RegressionsHoldTheProperty) {
    for (const auto& path : FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/oxs-regressions")) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        EXPECT_TRUE(fuzz::CheckOxsInput(Read(path), why)) << why;
    }
}

} // namespace
} // namespace lw
