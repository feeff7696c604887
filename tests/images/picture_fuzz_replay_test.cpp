// Replays the picture fuzzer's committed seeds and every regression input it
// found, so that `make test` keeps them fixed.
#include <gtest/gtest.h>

#include "../../fuzz/picture_oracle.h"
#include "support/test_files.h"

namespace lw {
namespace {

using test::FilesIn;
using test::ReadBytes;

TEST(PictureFuzzReplay, SeedsArePicturesOfEveryFormat) {
    const auto seeds = FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/picture-corpus");
    ASSERT_GE(seeds.size(), 12u);
    for (const auto& path : seeds) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        bool decoded = false;
        EXPECT_TRUE(fuzz::CheckPictureInput(ReadBytes(path), why, &decoded)) << why;
        EXPECT_TRUE(decoded);
    }
}

TEST(PictureFuzzReplay, RegressionsKeepTheProperty) {
    for (const auto& path :
         FilesIn(std::string(LINDWELL_SOURCE_DIR) + "/fuzz/picture-regressions")) {
        SCOPED_TRACE(path.filename().string());
        std::string why;
        EXPECT_TRUE(fuzz::CheckPictureInput(ReadBytes(path), why)) << why;
    }
}

} // namespace
} // namespace lw
