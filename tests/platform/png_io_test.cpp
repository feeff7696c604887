#include "platform/core/png_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lw {
namespace {

namespace fs = std::filesystem;

class PngIo : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lw_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(PngIo, WritesAndReadsBackEveryPixel) {
    const int w = 7, h = 3;
    std::vector<uint32_t> pixels(w * h);
    for (int i = 0; i < w * h; ++i)
        pixels[i] = static_cast<uint32_t>(i * 0x030507 + 0x102030);
    const std::string path = (dir_ / "a.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(path, w, h, pixels.data(), &error)) << error;
    int rw = 0, rh = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(ReadPng(path, &rw, &rh, &back, &error)) << error;
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    for (auto& p : pixels)
        p &= 0xFFFFFF;
    EXPECT_EQ(back, pixels);
    // Nothing else is left beside the picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PngIo, AMissingFolderFailsWithAMessageAndLeavesNoFile) {
    const uint32_t pixel = 0xFFFFFF;
    std::string error;
    const fs::path path = dir_ / "missing" / "a.png";
    EXPECT_FALSE(WritePng(path.string(), 1, 1, &pixel, &error));
    EXPECT_NE(error.find("a.png"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(PngIo, AFailedWriteLeavesAnExistingFileUntouched) {
    const fs::path path = dir_ / "keep.png";
    { std::ofstream(path) << "old"; }
    std::string error;
    EXPECT_FALSE(WritePng(path.string(), 0, 5, nullptr, &error));
    EXPECT_FALSE(error.empty());
    std::ifstream in(path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

TEST_F(PngIo, ReadingSomethingThatIsNoPngFails) {
    const fs::path path = dir_ / "bad.png";
    { std::ofstream(path) << "this is not a picture"; }
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    std::string error;
    EXPECT_FALSE(ReadPng(path.string(), &w, &h, &pixels, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadPng((dir_ / "none.png").string(), &w, &h, &pixels, &error));
}

} // namespace
} // namespace lw
