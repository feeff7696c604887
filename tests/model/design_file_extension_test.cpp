// The extension block after the classic layout: the fabric's round trip,
// unknown records skipped, and files without a block unchanged.
#include "model/design_file_extension.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/design_file.h"
#include "model/design_file_fixture.h"

namespace lw {
namespace {

using test::TBytes;

// The block a test builds by hand: magic, version 1, then the records.
TBytes Block() {
    TBytes b;
    b.Raw({'L', 'W', 'X', 'B'}).I16(1);
    return b;
}
TBytes& Record(TBytes& b, int16_t kind, int32_t length) {
    return b.I16(kind).I32(length);
}

std::vector<uint8_t> FileWithTail(const TBytes& tail) {
    test::TCurrentFile f;
    f.Tail = tail;
    return f.Build();
}

struct TFabricCase {
    const char* Name;
    TFabric Fabric;
};

class FabricRoundTrip : public ::testing::TestWithParam<TFabricCase> {};

TEST_P(FabricRoundTrip, IsWrittenAfterTheSymbolsAndReadBack) {
    const TFabric fabric = GetParam().Fabric;
    TDesign d;
    TDesignPalette p;
    test::MakeTestPalette(p);
    d.Stitch(4, 5) = {7, 7, 1, 0};
    const std::vector<uint8_t> classic = DesignFileBytes(d, p);
    d.Fabric = fabric;
    const std::vector<uint8_t> bytes = DesignFileBytes(d, p);
    EXPECT_EQ(bytes.size(), DesignFileSize(d));
    ASSERT_EQ(bytes.size(), classic.size() + 17);
    EXPECT_TRUE(std::equal(classic.begin(), classic.end(), bytes.begin()))
        << "the classic layout comes first, unchanged";
    TBytes want = Block();
    Record(want, 1, 5)
        .I16(int16_t(std::lround(fabric.Count * 100)))
        .Raw({fabric.Colour.Red, fabric.Colour.Green, fabric.Colour.Blue});
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(classic.size()), bytes.end()),
              want.Bytes);

    TDesign back;
    TDesignPalette backPalette;
    const TFileResult r = LoadDesignBytes(back, backPalette, bytes, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Repaired, 0);
    EXPECT_EQ(back.Fabric, fabric);
    EXPECT_EQ(back.Stitch(4, 5).UpperColour, 7);
    EXPECT_EQ(DesignFileBytes(back, backPalette), bytes);
}

const TFabricCase kFabricCases[] = {
    {"EighteenEcru", {18, {240, 234, 218}}},
    {"HalfCountBlack", {12.5, {0, 0, 0}}},
    {"DefaultCountOtherColour", {14, {10, 20, 30}}},
    {"OtherCountWhite", {28, {255, 255, 255}}},
    {"Finest", {100, {1, 2, 3}}},
    {"Coarsest", {1, {255, 255, 254}}},
};
INSTANTIATE_TEST_SUITE_P(Fabrics, FabricRoundTrip, ::testing::ValuesIn(kFabricCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DesignFileExtension, TheDefaultFabricWritesTheClassicLayoutAlone) {
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(SetDesignSize(d, 2));
    test::MakeTestPalette(p);
    d.Fabric = {18, {0, 0, 0}};
    d.Fabric = TFabric{};
    const std::vector<uint8_t> bytes = DesignFileBytes(d, p);
    // The classic layout's own size: nothing follows the symbols.
    EXPECT_EQ(bytes.size(), 45u + 880 + 219 * 31 + 300 * 200 * 4 + 4 + 4 + 219 * 2);
    EXPECT_EQ(ExtensionBlock(TFabric{}).size(), 0u);
}

TEST(DesignFileExtension, AFileWithoutABlockGivesTheDefaultFabric) {
    TDesign d;
    TDesignPalette p;
    d.Fabric = {18, {240, 234, 218}};
    test::TCurrentFile f;
    const std::vector<uint8_t> bytes = f.Build();
    ASSERT_TRUE(LoadDesignBytes(d, p, bytes, {}).Ok);
    EXPECT_EQ(d.Fabric, TFabric{});
    EXPECT_EQ(DesignFileBytes(d, p), bytes) << "saved as read, byte for byte";
}

TEST(DesignFileExtension, UnknownRecordsAndLaterFieldsAreSkipped) {
    TBytes tail = Block();
    Record(tail, 90, 4).Raw({'n', 'e', 'x', 't'});
    Record(tail, 2, 0);
    Record(tail, 1, 8).I16(1600).Raw({9, 8, 7}).Raw({0xAA, 0xBB, 0xCC}); // 3 later bytes
    Record(tail, -1, 1).U8(0);
    TDesign d;
    TDesignPalette p;
    TDesignFileImage image;
    const TFileResult r = ParseDesignBytes(FileWithTail(tail), image, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_TRUE(image.HasExtension);
    EXPECT_EQ(image.TrailingBytes, 0u);
    EXPECT_EQ(image.Fabric, (TFabric{16, {9, 8, 7}}));
    ASSERT_TRUE(ApplyDesignFile(d, p, std::move(image)).Ok);
    EXPECT_EQ(d.Fabric, (TFabric{16, {9, 8, 7}}));
}

TEST(DesignFileExtension, RecordsUpToTheLimitAndRecordsLargerThanTheBufferLoad) {
    // As many records as a file may hold, and an unknown one of 3 MiB (read
    // past in pieces) before the fabric, from a file as well as from memory.
    TBytes tail = Block();
    Record(tail, 60, int32_t(3 << 20)).Fill(size_t(3) << 20, 0x5A);
    Record(tail, 1, 5).I16(2500).Raw({4, 5, 6});
    for (int32_t i = 2; i < kMaxExtensionRecords; ++i)
        Record(tail, 61, 0);
    const std::vector<uint8_t> bytes = FileWithTail(tail);
    test::TScratchFolder folder;
    const std::string path = folder.File("many.tpz");
    test::WriteBytes(path, bytes);
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        TDesignFileImage image;
        const TFileResult r =
            fromFile ? ReadDesignFile(path, image, {}) : ParseDesignBytes(bytes, image, {});
        ASSERT_TRUE(r.Ok) << r.Message;
        EXPECT_EQ(image.Fabric, (TFabric{25, {4, 5, 6}}));
    }
}

TEST(DesignFileExtension, ABlockOfUnknownRecordsAloneLeavesTheDefault) {
    TBytes tail = Block();
    Record(tail, 7, 3).Fill(3);
    TDesignFileImage image;
    ASSERT_TRUE(ParseDesignBytes(FileWithTail(tail), image, {}).Ok);
    EXPECT_TRUE(image.HasExtension);
    EXPECT_EQ(image.Fabric, TFabric{});
}

TEST(DesignFileExtension, BytesThatAreNoBlockAreIgnoredAsBefore) {
    // Older files may carry anything after the symbols; only the magic
    // makes it a block.
    for (const TBytes& tail : {TBytes().Raw({'L', 'W', 'X'}), TBytes().Raw({'L', 'W', 'X', 'C'}),
                               TBytes().Fill(40, 0xEE)}) {
        TDesignFileImage image;
        const TFileResult r = ParseDesignBytes(FileWithTail(tail), image, {});
        ASSERT_TRUE(r.Ok) << r.Message;
        EXPECT_FALSE(image.HasExtension);
        EXPECT_EQ(image.TrailingBytes, tail.Size());
        EXPECT_EQ(image.Fabric, TFabric{});
    }
}

TEST(DesignFileExtension, AnOldLayoutFileNeverReadsABlock) {
    // The block belongs to the current layout; after old cells it is
    // trailing bytes like any other.
    TBytes b;
    b.Real(SixByteRealFromDouble(9.5)).Fill(64, 1).Fill(15 * 31).Fill(60000);
    TBytes tail = Block();
    Record(tail, 1, 5).I16(1800).Raw({1, 2, 3});
    b.Append(tail);
    TDesignFileImage image;
    ASSERT_TRUE(ParseDesignBytes(b.Bytes, image, {}).Ok);
    EXPECT_FALSE(image.HasExtension);
    EXPECT_EQ(image.TrailingBytes, tail.Size());
}

TEST(DesignFileExtension, TheFabricSurvivesASaveToAFile) {
    test::TScratchFolder folder;
    TDesign d;
    TDesignPalette p;
    d.Fabric = {22, {250, 235, 215}};
    const std::string path = folder.File("fabric.tpz");
    ASSERT_TRUE(SaveDesign(d, p, path, {.Sync = false}).Ok);
    TDesign back;
    TDesignPalette backPalette;
    ASSERT_TRUE(LoadDesign(back, backPalette, path, {}).Ok);
    EXPECT_EQ(back.Fabric, d.Fabric);
}

} // namespace
} // namespace lw
