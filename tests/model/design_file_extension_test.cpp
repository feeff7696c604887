// The extension block after the classic layout: the round trips of the
// fabric, part stitches, knots and beads, unknown records skipped, the
// refusals of damaged records, and files without a block unchanged.
#include "model/design_file_extension.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/design_file.h"
#include "model/design_file_fixture.h"
#include "model/design_ops.h"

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
    EXPECT_EQ(ExtensionBlockSize(d), 0u);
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
    Record(tail, 12, 0);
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

// ---- Part stitches, French knots and beads --------------------------------

// A 150 x 100 design with every kind of part stitch and point: quarters,
// petites, both tents, knots at corners, edge midpoints and centres, beads
// with and without a size, on the design's edges too.
void AddEveryExtra(TDesign& d) {
    ASSERT_TRUE(d.EnsurePartGrid());
    TPartCell* c0 = d.PartColumn(0);
    c0[0].SetSlot(qTopLeft, 1, false);    // a quarter in the first cell
    c0[0].SetSlot(qBottomRight, 2, true); // and a petite
    c0[7].SetSlot(psTentFall, 3, false);  // a tent alone
    TPartCell* c5 = d.PartColumn(5);
    c5[2].SetSlot(psTentFall, 4, false); // both tents
    c5[2].SetSlot(psTentRise, 5, false);
    for (int q = 0; q < 4; ++q) // four petites
        c5[3].SetSlot(uint8_t(q), uint8_t(10 + q), true);
    TPartCell* last = d.PartColumn(149);
    last[99].SetSlot(qTopRight, 219, false); // the last cell, the last colour
    last[99].SetSlot(qBottomLeft, 218, true);
    for (const TPointStitch k :
         {TPointStitch{0, 0, 6, 0}, TPointStitch{0, 1, 7, 0}, TPointStitch{1, 0, 8, 0},
          TPointStitch{3, 3, 9, 0}, TPointStitch{300, 200, 219, 0}, TPointStitch{300, 199, 1, 0}})
        ASSERT_TRUE(d.Knots.Set(k));
    for (const TPointStitch b : {TPointStitch{1, 1, 20, 25}, TPointStitch{2, 4, 21, 0},
                                 TPointStitch{299, 199, 22, 255}, TPointStitch{300, 0, 23, 30}})
        ASSERT_TRUE(d.Beads.Set(b));
}

TBytes& PartEntry(TBytes& b, int16_t x, int16_t y, std::initializer_list<uint8_t> quarters,
                  uint8_t petite, uint8_t fall, uint8_t rise) {
    b.I16(x).I16(y).Raw(quarters);
    return b.U8(petite).U8(fall).U8(rise);
}

TEST(DesignFileExtension, EveryPartStitchKnotAndBeadIsWrittenAsLaidOutAndReadBack) {
    TDesign d;
    TDesignPalette p;
    test::MakeTestPalette(p);
    d.Stitch(4, 5) = {7, 7, 1, 0};
    const std::vector<uint8_t> classic = DesignFileBytes(d, p);
    AddEveryExtra(d);
    const std::vector<uint8_t> bytes = DesignFileBytes(d, p);
    EXPECT_EQ(bytes.size(), DesignFileSize(d));
    ASSERT_GT(bytes.size(), classic.size());
    EXPECT_TRUE(std::equal(classic.begin(), classic.end(), bytes.begin()));

    // The default fabric writes no fabric record; the records follow in kind
    // order, cells column by column, points by x then y.
    TBytes want = Block();
    Record(want, 2, 4 + 5 * 11).I32(5);
    PartEntry(want, 0, 0, {1, 0, 0, 2}, 8, 0, 0);
    PartEntry(want, 0, 7, {0, 0, 0, 0}, 0, 3, 0);
    PartEntry(want, 5, 2, {0, 0, 0, 0}, 0, 4, 5);
    PartEntry(want, 5, 3, {10, 11, 12, 13}, 15, 0, 0);
    PartEntry(want, 149, 99, {0, 219, 218, 0}, 4, 0, 0);
    Record(want, 3, 4 + 6 * 5).I32(6);
    want.I16(0).I16(0).U8(6).I16(0).I16(1).U8(7).I16(1).I16(0).U8(8);
    want.I16(3).I16(3).U8(9).I16(300).I16(199).U8(1).I16(300).I16(200).U8(219);
    Record(want, 4, 4 + 4 * 6).I32(4);
    want.I16(1).I16(1).U8(20).U8(25).I16(2).I16(4).U8(21).U8(0);
    want.I16(299).I16(199).U8(22).U8(255).I16(300).I16(0).U8(23).U8(30);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(classic.size()), bytes.end()),
              want.Bytes);

    TDesign back;
    TDesignPalette backPalette;
    const TFileResult r = LoadDesignBytes(back, backPalette, bytes, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Repaired, 0);
    ASSERT_NE(back.PartGrid, nullptr);
    for (int32_t x = 0; x < 150; ++x)
        for (int32_t y = 0; y < 100; ++y)
            ASSERT_EQ(back.Part(x, y), d.Part(x, y)) << x << ", " << y;
    EXPECT_EQ(back.Knots, d.Knots);
    EXPECT_EQ(back.Beads, d.Beads);
    EXPECT_EQ(CountExtraStitches(back), CountExtraStitches(d));
    EXPECT_EQ(DesignFileBytes(back, backPalette), bytes) << "saved again, byte for byte";
}

TEST(DesignFileExtension, TheFabricRecordComesBeforeTheStitches) {
    TDesign d;
    TDesignPalette p;
    d.Fabric = {16, {1, 2, 3}};
    ASSERT_TRUE(d.Beads.Set({1, 1, 5, 0}));
    const std::vector<uint8_t> bytes = DesignFileBytes(d, p);
    TBytes want = Block();
    Record(want, 1, 5).I16(1600).Raw({1, 2, 3});
    Record(want, 4, 10).I32(1).I16(1).I16(1).U8(5).U8(0);
    ASSERT_GT(bytes.size(), want.Size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - std::ptrdiff_t(want.Size()), bytes.end()),
              want.Bytes);
    TDesign back;
    TDesignPalette backPalette;
    ASSERT_TRUE(LoadDesignBytes(back, backPalette, bytes, {}).Ok);
    EXPECT_EQ(back.Fabric, d.Fabric);
    EXPECT_EQ(back.Beads, d.Beads);
    EXPECT_EQ(back.PartGrid, nullptr) << "no part stitches, no grid";
}

TEST(DesignFileExtension, ADesignWhoseExtrasWereAllErasedWritesTheClassicLayout) {
    TDesign d;
    TDesignPalette p;
    const std::vector<uint8_t> classic = DesignFileBytes(d, p);
    ASSERT_TRUE(d.EnsurePartGrid());
    d.PartColumn(3)[3].SetSlot(qTopLeft, 4, true);
    ASSERT_TRUE(d.Knots.Set({2, 2, 4, 0}));
    d.PartColumn(3)[3].SetSlot(qTopLeft, 0, false);
    ASSERT_TRUE(d.Knots.Erase(2, 2));
    EXPECT_EQ(DesignFileBytes(d, p), classic);
    EXPECT_EQ(DesignFileSize(d), classic.size());
}

TEST(DesignFileExtension, TheWriterStoresOnlyWhatTheReaderTakes) {
    // Nothing in the program makes these, but a saved file must always read
    // back: a petite bit without a colour, a knot outside the design and a
    // bead on an edge midpoint are not stored.
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(d.EnsurePartGrid());
    d.PartColumn(1)[1] = {{0, 5, 0, 0}, 0x0F, 0, 0, 0};
    d.PartColumn(2)[2] = {{0, 0, 0, 0}, 0x01, 0, 0, 0}; // a petite bit alone: no stitch
    ASSERT_TRUE(d.Knots.Set({3, 3, 4, 0}));
    ASSERT_TRUE(d.Knots.Set({301, 0, 4, 0}));
    ASSERT_TRUE(d.Beads.Set({1, 2, 6, 0}));
    const std::vector<uint8_t> bytes = DesignFileBytes(d, p);
    EXPECT_EQ(bytes.size(), DesignFileSize(d));
    TDesign back;
    TDesignPalette backPalette;
    const TFileResult r = LoadDesignBytes(back, backPalette, bytes, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(back.Part(1, 1), (TPartCell{{0, 5, 0, 0}, 0x02, 0, 0, 0}));
    EXPECT_TRUE(back.Part(2, 2).IsEmpty());
    EXPECT_EQ(std::vector<TPointStitch>(back.Knots.All().begin(), back.Knots.All().end()),
              (std::vector<TPointStitch>{{3, 3, 4, 0}}));
    EXPECT_TRUE(back.Beads.Empty());
}

TEST(DesignFileExtension, AFileWithoutStitchRecordsClearsTheDesignsOwn) {
    TDesign d;
    TDesignPalette p;
    AddEveryExtra(d);
    test::TCurrentFile f;
    const std::vector<uint8_t> bytes = f.Build();
    ASSERT_TRUE(LoadDesignBytes(d, p, bytes, {}).Ok);
    EXPECT_EQ(d.PartGrid, nullptr);
    EXPECT_TRUE(d.Knots.Empty());
    EXPECT_TRUE(d.Beads.Empty());
    EXPECT_EQ(DesignFileBytes(d, p), bytes) << "an old file saves as read";
}

TEST(DesignFileExtension, UnknownRecordsBetweenTheStitchRecordsAndLaterFieldsAreSkipped) {
    TBytes tail = Block();
    Record(tail, 40, 3).Fill(3, 0xAB);
    Record(tail, 2, 4 + 11 + 2).I32(1);
    PartEntry(tail, 4, 4, {0, 9, 0, 0}, 2, 0, 0).Raw({0xEE, 0xEE}); // 2 later bytes
    Record(tail, 41, 0);
    Record(tail, 3, 4 + 5 + 1).I32(1).I16(8).I16(9).U8(3).U8(0xEE);
    Record(tail, 4, 4 + 6).I32(1).I16(9).I16(9).U8(4).U8(12);
    Record(tail, 500, 1).U8(1);
    TDesignFileImage image;
    const TFileResult r = ParseDesignBytes(FileWithTail(tail), image, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    ASSERT_NE(image.PartGrid, nullptr);
    const TPartCell cell = *reinterpret_cast<const TPartCell*>(image.PartGrid->At(4, 4));
    EXPECT_TRUE(cell.IsPetite(qTopRight));
    EXPECT_EQ(cell.Quarter[qTopRight], 9);
    ASSERT_EQ(image.Knots.Count(), 1);
    EXPECT_EQ(image.Knots.All()[0], (TPointStitch{8, 9, 3, 0}));
    ASSERT_EQ(image.Beads.Count(), 1);
    EXPECT_EQ(image.Beads.All()[0], (TPointStitch{9, 9, 4, 12}));
}

TEST(DesignFileExtension, RecordsLargerThanTheReadBufferRoundTripThroughAFile) {
    // A tenth of the largest design's cells and points: each record spans
    // more than one read buffer.
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(SetDesignSize(d, 6));
    ASSERT_TRUE(d.EnsurePartGrid());
    TPointStitches::TItems knots, beads;
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = x % 10; y < d.DesignHeight; y += 10) {
            d.PartColumn(x)[y].SetSlot(uint8_t((x + y) % 6), uint8_t(1 + (x + y) % 219),
                                       y % 3 == 0);
            for (int k = 0; k < 3; ++k) // a corner, an edge midpoint, the next corner
                knots.push_back({int16_t(2 * x), int16_t(2 * y + k), uint8_t(1 + x % 219), 0});
            beads.push_back(
                {int16_t(2 * x + 1), int16_t(2 * y + 1), uint8_t(1 + y % 219), uint8_t(x % 40)});
        }
    d.Knots.Assign(std::move(knots));
    d.Beads.Assign(std::move(beads));
    ASSERT_GT(uint64_t(d.Knots.Count()) * kKnotEntryBytes, kStreamBuffer);
    test::TScratchFolder folder;
    const std::string path = folder.File("large.tpz");
    ASSERT_TRUE(SaveDesign(d, p, path, {.Sync = false}).Ok);
    TDesign back;
    TDesignPalette backPalette;
    const TFileResult r = LoadDesign(back, backPalette, path, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(back.Knots, d.Knots);
    EXPECT_EQ(back.Beads, d.Beads);
    EXPECT_EQ(CountExtraStitches(back), CountExtraStitches(d));
    EXPECT_EQ(DesignFileBytes(back, backPalette), test::ReadBytes(path));
}

// Damaged stitch records refuse the file and leave the design as it was.
struct TStitchRefusal {
    const char* Name;
    TBytes Tail;
    const char* Reason; // a fragment of the message
};

TBytes PartRecord(std::initializer_list<std::array<uint8_t, 11>> cells) {
    TBytes b = Block();
    Record(b, 2, int32_t(4 + 11 * cells.size())).I32(int32_t(cells.size()));
    for (const auto& c : cells)
        b.Raw(c.data(), c.size());
    return b;
}
TBytes PointRecord(int16_t kind, std::initializer_list<std::array<uint8_t, 6>> points) {
    const size_t entry = kind == 4 ? 6 : 5;
    TBytes b = Block();
    Record(b, kind, int32_t(4 + entry * points.size())).I32(int32_t(points.size()));
    for (const auto& pt : points)
        b.Raw(pt.data(), entry);
    return b;
}
// x and y little-endian, as a stored entry starts.
constexpr uint8_t kX1 = 1, kY2 = 2;

std::vector<TStitchRefusal> StitchRefusals() {
    TBytes twice = PartRecord({{kX1, 0, kY2, 0, 3, 0, 0, 0, 0, 0, 0}});
    Record(twice, 2, 4 + 11).I32(1).Raw({kX1, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0});
    TBytes beadsTwice = PointRecord(4, {{1, 0, 1, 0, 5, 0}});
    Record(beadsTwice, 4, 4 + 6).I32(1).Raw({3, 0, 3, 0, 5, 0});
    TBytes cut = PartRecord({{kX1, 0, kY2, 0, 3, 0, 0, 0, 0, 0, 0}});
    cut.Bytes.resize(cut.Bytes.size() - 3);
    TBytes shortCount = Block();
    Record(shortCount, 3, 2).I16(0);
    TBytes countBeyond = Block();
    Record(countBeyond, 2, 4 + 11).I32(2).Raw({kX1, 0, kY2, 0, 3, 0, 0, 0, 0, 0, 0});
    TBytes countMax = Block();
    Record(countMax, 3, 4 + 5).I32(-1).Raw({1, 0, 1, 0, 5});
    return {
        {"BlockCutInAPartCell", cut, "more than the rest of the file"},
        {"RecordTooShortForItsCount", shortCount,
         "extension record 1 (the French knots) is 2 bytes long, too short for its count"},
        {"MorePartCellsThanTheRecordHolds", countBeyond, "gives 2 part stitches in 11 bytes"},
        {"KnotCountOfTwoToThe32", countMax, "gives 4294967295 French knots in 5 bytes"},
        {"PartCellRightOfTheDesign", PartRecord({{150, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0}}),
         "part-stitch cell 1 (at 150, 0) is outside the design"},
        {"PartCellBelowTheDesign", PartRecord({{0, 0, 100, 0, 0, 0, 0, 0, 0, 3, 0}}),
         "(at 0, 100) is outside the design"},
        {"PartCellsOutOfOrder",
         PartRecord({{2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0}, {1, 0, 5, 0, 3, 0, 0, 0, 0, 0, 0}}),
         "part-stitch cell 2 (at 1, 5) is out of order"},
        {"PartCellTwice",
         PartRecord({{2, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0}, {2, 0, 3, 0, 0, 4, 0, 0, 0, 0, 0}}),
         "(at 2, 3) is given twice"},
        {"QuarterColourAbove219", PartRecord({{1, 0, 1, 0, 0, 220, 0, 0, 0, 0, 0}}),
         "has colour 220, above 219"},
        {"TentColour255", PartRecord({{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 255}}),
         "has colour 255, above 219"},
        {"EmptyPartCell", PartRecord({{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}}), "holds no stitch"},
        {"PetiteWithoutColour", PartRecord({{1, 0, 1, 0, 3, 0, 0, 0, 2, 0, 0}}),
         "marks a petite stitch without a colour"},
        {"PetiteBitOfNoQuarter", PartRecord({{1, 0, 1, 0, 3, 3, 3, 3, 16, 0, 0}}),
         "marks a petite stitch without a colour"},
        {"PartStitchesTwice", twice, "gives the part stitches twice"},
        {"KnotRightOfTheDesign", PointRecord(3, {{45, 1, 0, 0, 5, 0}}),
         "French knot 1 (at 301, 0) is outside the design"},
        {"KnotBelowTheDesign", PointRecord(3, {{0, 0, 201, 0, 5, 0}}),
         "(at 0, 201) is outside the design"},
        {"KnotOfColour0", PointRecord(3, {{1, 0, 1, 0, 0, 0}}), "has colour 0, not 1 to 219"},
        {"KnotOfColour220", PointRecord(3, {{1, 0, 1, 0, 220, 0}}), "has colour 220, not 1 to 219"},
        {"KnotsOutOfOrder", PointRecord(3, {{2, 0, 5, 0, 5, 0}, {2, 0, 4, 0, 5, 0}}),
         "French knot 2 (at 2, 4) is out of order"},
        {"KnotsColumnsOutOfOrder", PointRecord(3, {{3, 0, 0, 0, 5, 0}, {2, 0, 9, 0, 5, 0}}),
         "(at 2, 9) is out of order"},
        {"KnotTwice", PointRecord(3, {{2, 0, 5, 0, 5, 0}, {2, 0, 5, 0, 6, 0}}),
         "is at the same point as the one before"},
        {"BeadOnAnEdgeMidpoint", PointRecord(4, {{1, 0, 2, 0, 5, 0}}),
         "bead 1 (at 1, 2) is neither on a cell corner nor on a cell centre"},
        {"BeadOfColour0", PointRecord(4, {{1, 0, 1, 0, 0, 25}}), "bead 1 (at 1, 1) has colour 0"},
        {"BeadOutsideTheDesign", PointRecord(4, {{45, 1, 201, 0, 5, 0}}),
         "(at 301, 201) is outside the design"},
        {"BeadsTwice", beadsTwice, "gives the beads twice"},
    };
}

class StitchRecordRefusal : public ::testing::TestWithParam<TStitchRefusal> {};

TEST_P(StitchRecordRefusal, RefusesTheFileAndChangesNothing) {
    TDesign d;
    TDesignPalette p;
    test::MakeEditedDesign(d, p);
    const test::TSnapshot before = test::Snap(d, p);
    const TFileResult r = LoadDesignBytes(d, p, FileWithTail(GetParam().Tail), {});
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find(GetParam().Reason), std::string::npos) << r.Message;
    EXPECT_NE(r.Message.find("not a usable design file"), std::string::npos) << r.Message;
    EXPECT_EQ(test::Snap(d, p), before);
    EXPECT_EQ(CountExtraStitches(d).Total(), 4);
}

INSTANTIATE_TEST_SUITE_P(Damaged, StitchRecordRefusal, ::testing::ValuesIn(StitchRefusals()),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lw
