// Replays the fuzzer's committed seeds and every regression input it found,
// so that `make test` keeps them fixed.
#include <gtest/gtest.h>

#include "../../fuzz/design_file_oracle.h"
#include "support/test_files.h"

namespace lw {
namespace {

using test::FilesIn;
using test::ReadBytes;

TEST(FuzzReplay, SeedsAreValidFilesOfEveryLayout) {
    const auto seeds = FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/corpus");
    ASSERT_GE(seeds.size(), 6u);
    for (const auto& path : seeds) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        bool loaded = false;
        EXPECT_TRUE(fuzz::CheckDesignFileInput(ReadBytes(path), why, &loaded)) << why;
        EXPECT_TRUE(loaded); // seeds are valid files, compact or not
        EXPECT_TRUE(fuzz::CheckDesignFileLayer(ReadBytes(path), why)) << why;
    }
}

TEST(FuzzReplay, RegressionsKeepTheProperty) {
    const auto inputs = FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/regressions");
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        bool loaded = false;
        EXPECT_TRUE(fuzz::CheckDesignFileInput(ReadBytes(path), why, &loaded)) << why;
        EXPECT_TRUE(fuzz::CheckDesignFileLayer(ReadBytes(path), why)) << why;
        // The hand-made hostile files all lie about their contents.
        if (path.filename().string().starts_with("hostile-")) {
            EXPECT_FALSE(loaded);
        }
    }
}

} // namespace
} // namespace lw
