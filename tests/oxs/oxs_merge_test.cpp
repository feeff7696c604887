// A chart of more colours than a design holds: refused unless merging is
// asked for; then the 219 most used stay, in the file's order, and every
// other colour goes to the kept one nearest by CIEDE2000 (not by RGB).
#include "oxs_fixture.h"

namespace lw::test {
namespace {

// 217 greys, blues A = 26 96 CB and B = 01 85 EA used twice each; then
// 28 78 C8 (nearer A in RGB, nearer B by CIEDE2000) and C8 C8 C9 once each,
// and a red in no stitch (tests/data/oxs/many-colours.oxs).
const std::string kManyColours =
    std::string(LINDWELL_SOURCE_DIR) + "/tests/data/oxs/many-colours.oxs";
constexpr TRgb kBlueA{38, 150, 203}, kBlueB{1, 133, 234};

TEST(OxsMerge, WithoutMergingTheChartIsRefusedAndTheColoursAreCounted) {
    TDesignFileImage image;
    const TOxsImportResult r = ReadOxsFile(kManyColours, image);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Colours, 222);
    EXPECT_NE(r.Message.find("The chart has 222 colours; a design holds at most 219."),
              std::string::npos)
        << r.Message;
}

TEST(OxsMerge, TheLeastUsedGoToTheNearestKeptColourByCiede2000) {
    TDesign d;
    TDesignPalette p;
    const TOxsImportResult r = LoadOxs(d, p, kManyColours, {.MergeColours = true});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Colours, 0);
    EXPECT_NE(std::find(r.Notes.begin(), r.Notes.end(),
                        "The chart has 222 colours; the 3 least used were merged into the "
                        "nearest (by CIEDE2000) of the 219 most used."),
              r.Notes.end());
    // The kept ones in the file's order.
    EXPECT_EQ(p.ColourOf(1), (TRgb{1, 1, 1}));
    EXPECT_EQ(p.ColourOf(218), kBlueA);
    EXPECT_EQ(p.ColourOf(219), kBlueB);
    EXPECT_EQ(TrimmedName(p.Names[219]), "Thread 219");
    // Stitches 438 and 439 of the file, in row 2.
    EXPECT_EQ(d.Stitch(138, 2).UpperColour, 219) << "28 78 C8 is nearer B by CIEDE2000";
    EXPECT_EQ(p.ColourOf(d.Stitch(139, 2).UpperColour), (TRgb{200, 200, 200}));
    EXPECT_EQ(d.Stitch(0, 0).UpperColour, 1) << "kept colours keep their stitches";
    EXPECT_EQ(d.Stitch(137, 2).UpperColour, 219);
}

TEST(OxsMerge, AChartTheDesignCanHoldIsNotMerged) {
    TDesign d;
    TDesignPalette p;
    TGeneratedDesign g;
    MakeRandomDesign(5, g);
    std::vector<std::string> notes;
    const std::vector<uint8_t> bytes = OxsDocument(g.Design, g.Palette, notes, nullptr, 14);
    TDesignFileImage merged, plain;
    const TOxsImportResult a = ParseOxsBytes(bytes, merged, {.MergeColours = true});
    const TOxsImportResult b = ParseOxsBytes(bytes, plain);
    ASSERT_TRUE(a.Ok && b.Ok);
    EXPECT_EQ(a.Notes, b.Notes);
    EXPECT_EQ(merged.Colours, plain.Colours);
}

} // namespace
} // namespace lw::test
