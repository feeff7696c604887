// The format table: every format is found by its extension and its name,
// writes a design and reads it back through the interface alone, and
// refuses a file that is not one of its own without changing the design.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "formats/file_formats.h"
#include "support/fake_text_source.h"

namespace lw {
namespace {

std::string RowName(const ::testing::TestParamInfo<size_t>& info) {
    return FormatRows()[info.param].Format.Name();
}

class FileFormats : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lindwell-formats-" + std::to_string(::getpid()) + "-" + RowName({GetParam(), 0}));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    const TFormatRow& Row() const { return FormatRows()[GetParam()]; }
    const TFileFormat& Format() const { return Row().Format; }
    std::string File(const std::string& stem) const {
        return (dir_ / (stem + "." + Format().Extensions().front())).string();
    }

    std::filesystem::path dir_;
};

TEST_P(FileFormats, IsFoundByEveryExtensionAndByName) {
    ASSERT_FALSE(Format().Extensions().empty());
    for (const std::string& extension : Format().Extensions()) {
        EXPECT_EQ(FormatOfPath("/some/where/rose." + extension), &Row()) << extension;
        std::string upper = extension;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(FormatOfPath("ROSE." + upper), &Row()) << "the case is ignored";
        EXPECT_EQ(FormatOfPath("rose." + extension + ".tpz"), nullptr);
        EXPECT_EQ(FormatOfPath("dir." + extension + "/rose"), nullptr) << "a folder's dot";
        EXPECT_NE(FormatFileMask(Format()).find("*." + extension), std::string::npos);
    }
    EXPECT_EQ(FormatNamed(Format().Name()), &Row());
    EXPECT_TRUE(Row().ExportCommand || Row().ImportCommand) << "a row the menu shows";
}

TEST_P(FileFormats, WritesAndReadsBackThroughTheInterface) {
    TDesign design;
    TDesignPalette palette;
    ASSERT_TRUE(design.IsValid());
    design.Stitch(3, 4) = {9, 9, 1, 0};
    std::strncpy(design.DesignTitle, "Iris", sizeof design.DesignTitle);
    test::TFakeTextSource text;
    const std::string path = File("iris");
    const TFormatResult written = Format().Write(design, palette, text, path);
    ASSERT_TRUE(written.Ok) << written.Message;
    EXPECT_EQ(design.Stitch(3, 4).UpperColour, 9) << "the design is left as it was";

    TDesign read;
    TDesignPalette readPalette;
    const TFormatResult imported = ImportDesign(Format(), read, readPalette, path);
    ASSERT_TRUE(imported.Ok) << imported.Message;
    EXPECT_TRUE(read.Modified);
    EXPECT_TRUE(read.Untitled);
    EXPECT_EQ(read.DesignWidth, design.DesignWidth);
    EXPECT_EQ(std::string(read.DesignTitle), "Iris");
    const TStitchCell cell = read.Stitch(3, 4);
    EXPECT_EQ(cell.UpperColour, cell.LowerColour) << "a full cross";
    ASSERT_NE(cell.UpperColour, 0);
    EXPECT_EQ(readPalette.ColourOf(cell.UpperColour), palette.ColourOf(9));
}

TEST_P(FileFormats, RefusesAFileThatIsNotItsOwnAndChangesNothing) {
    const std::string path = File("noise");
    std::ofstream(path, std::ios::binary) << "\x01\x02 this is no design at all \xff";
    TDesign design;
    TDesignPalette palette;
    design.Stitch(1, 1) = {5, 5, 1, 0};
    const TFormatResult result = ImportDesign(Format(), design, palette, path);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Message.empty());
    EXPECT_EQ(design.Stitch(1, 1).UpperColour, 5);
    EXPECT_FALSE(design.Modified);
    TDesignFileImage image;
    EXPECT_FALSE(Format().Read((dir_ / "missing").string(), image).Ok);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, FileFormats, ::testing::Range(size_t{0}, FormatRows().size()),
                         RowName);

TEST(FormatTable, NamesNoFormatForTheDesignFileOrNoExtension) {
    EXPECT_EQ(FormatOfPath("rose.tpz"), nullptr);
    EXPECT_EQ(FormatOfPath("rose"), nullptr);
    EXPECT_EQ(FormatOfPath(""), nullptr);
    EXPECT_EQ(FormatNamed("tpz"), nullptr);
}

} // namespace
} // namespace lw
