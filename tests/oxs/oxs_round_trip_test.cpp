// tpz -> OXS -> tpz keeps every cell, mask stroke and back line that OXS can
// hold, over designs made from seeds, and through the design file as well.
#include "oxs_fixture.h"

namespace lw::test {
namespace {

TEST(OxsRoundTrip, GeneratedDesignsComeBackWithEveryStitchAndLine) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TGeneratedDesign g;
        MakeRandomDesign(seed, g);
        TTrip trip;
        Trip(g.Design, g.Palette, trip);
        EXPECT_TRUE(trip.ExportNotes.empty());
        EXPECT_EQ(trip.Imported.Notes, std::vector<std::string>{kFabricCountNote});
        ExpectSameContent(g.Design, g.Palette, trip.Design, trip.Palette);
        if (HasFailure()) break;
    }
}

TEST(OxsRoundTrip, TheLargestDesignsOfBothShapesComeBack) {
    for (const int preset : {6, 7}) {
        SCOPED_TRACE("preset " + std::to_string(preset));
        TGeneratedDesign g;
        MakeRandomDesign(100 + uint32_t(preset), g, preset);
        TTrip trip;
        Trip(g.Design, g.Palette, trip);
        ExpectSameContent(g.Design, g.Palette, trip.Design, trip.Palette);
    }
}

TEST(OxsRoundTrip, ThroughTheDesignFileToo) {
    TGeneratedDesign g;
    MakeRandomDesign(7, g);
    TTrip trip;
    Trip(g.Design, g.Palette, trip);
    TDesign reread;
    TDesignPalette rereadPalette;
    ASSERT_TRUE(
        LoadDesignBytes(reread, rereadPalette, DesignFileBytes(trip.Design, trip.Palette), {}).Ok);
    ExpectSameContent(g.Design, g.Palette, reread, rereadPalette);
}

TEST(OxsRoundTrip, EveryEntryInUseKeepsItsSymbolAndEveryEntryHasItsOwn) {
    TGeneratedDesign g;
    MakeRandomDesign(11, g);
    TTrip trip;
    Trip(g.Design, g.Palette, trip);
    std::vector<bool> seen(221);
    for (int e = 1; e < kPaletteEntries; ++e) {
        const int s = trip.Palette.ShownSymbol(e);
        ASSERT_GE(s, 1);
        EXPECT_FALSE(seen[size_t(s)]) << "symbol " << s << " twice";
        seen[size_t(s)] = true;
    }
}

TEST(OxsRoundTrip, APureBlackEntryCarriesTheMasksAndGetsNoSecondItem) {
    TGeneratedDesign g;
    ASSERT_TRUE(SetDesignSize(g.Design, 0));
    g.Palette.SetColour(9, kMaskRgb);
    g.Design.Stitch(1, 1) = {9, 9, 1, 0};
    g.Design.Back(2, 2) = bsTop | bsRise;
    TTrip trip;
    Trip(g.Design, g.Palette, trip);
    const std::string xml = AsText(trip.Bytes);
    EXPECT_EQ(xml.find("palette_item index=\"2\""), std::string::npos) << xml;
    ExpectSameContent(g.Design, g.Palette, trip.Design, trip.Palette);
}

TEST(OxsRoundTrip, SymbolCharactersAreDistinctAndLeadBack) {
    for (int s = 1; s <= 220; ++s) {
        const char32_t c = OxsSymbolCharacter(s);
        ASSERT_NE(c, 0u) << s;
        EXPECT_EQ(OxsSymbolOfCharacter(c), s) << "symbol " << s << " shares its character";
    }
    EXPECT_EQ(OxsSymbolCharacter(0), 0u);
    EXPECT_EQ(OxsSymbolCharacter(221), 0u);
}

} // namespace
} // namespace lw::test
