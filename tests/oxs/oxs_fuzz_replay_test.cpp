// Replays the OXS fuzzer's committed seeds and every regression input it
// found through its property, so that `make test` keeps them fixed.
#include <gtest/gtest.h>

#include "../../fuzz/oxs_oracle.h"
#include "support/test_files.h"

namespace lw {
namespace {

TEST(OxsFuzzReplay, SeedsHoldThePropertyAndAllButTheDoctypeOneImport) {
    const auto seeds = test::FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/oxs-corpus");
    ASSERT_GE(seeds.size(), 5u);
    for (const auto& path : seeds) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        bool imported = false;
        EXPECT_TRUE(fuzz::CheckOxsInput(test::ReadBytes(path), why, &imported)) << why;
        EXPECT_EQ(imported, path.filename() != "doctype.oxs");
    }
}

TEST(OxsFuzzReplay, RegressionsHoldTheProperty) {
    for (const auto& path :
         test::FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/oxs-regressions")) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        EXPECT_TRUE(fuzz::CheckOxsInput(test::ReadBytes(path), why)) << why;
    }
}

} // namespace
} // namespace lw
