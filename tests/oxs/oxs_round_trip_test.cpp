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
        EXPECT_TRUE(trip.Imported.Notes.empty());
        ExpectSameContent(g.Design, g.Palette, trip.Design, trip.Palette);
        if (HasFailure()) break;
    }
}

// Every entry in use (so the mask strokes need a 220th item), names and a
// title of 30 8-bit characters, every mask combination and every kind of
// cell.
TEST(OxsRoundTrip, ADesignWithEverythingComesBack) {
    TGeneratedDesign g;
    TDesign& d = g.Design;
    TDesignPalette& p = g.Palette;
    ASSERT_TRUE(SetDesignSize(d, 2));
    const std::string title =
        "\xC0 la fa\xE7on de \x80 \xAB\xBB \xFF\xDF\x8C\x9F\xA9 \x85 \xB5\xB0!";
    ASSERT_EQ(title.size(), 30u);
    std::memcpy(d.DesignTitle, title.c_str(), title.size() + 1);
    p.SetColour(0, {250, 240, 230});
    for (int e = 1; e < kPaletteEntries; ++e) {
        p.SetColour(e, {uint8_t(e), uint8_t(255 - e), uint8_t(e * 7)});
        p.SetSymbol(e, int16_t(221 - e));
        const std::string name =
            e % 3 ? "\xC9" + std::string(28, char(0xE0 + e % 20)) + "\xFC" : DmcNumberText(e);
        p.SetName(e, name.c_str());
    }
    int e = 1;
    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const auto a = uint8_t(e), b = uint8_t(e % 219 + 1);
            e = e % 219 + 1;
            switch ((x + 3 * y) % 6) {
            case 0:
                d.Stitch(x, y) = {a, a, 1, 0};
                break;
            case 1:
                d.Stitch(x, y) = {a, 0, 0, 0};
                break;
            case 2:
                d.Stitch(x, y) = {0, a, 3, 0};
                break;
            case 3:
                d.Stitch(x, y) = {a, b, 0, 0};
                break;
            case 4:
                d.Stitch(x, y) = {a, b, 1, 0};
                break;
            default:
                break;
            }
            d.Back(x, y) = uint8_t((x * 7 + y) % 16);
        }
    for (int i = 0; i < 500; ++i)
        d.BackLines->Insert(new TBackLine(int16_t(i % 301), int16_t(i % 201), int16_t(300 - i % 7),
                                          int16_t(i % 13), uint8_t(i % 220)));
    TTrip trip;
    Trip(d, p, trip);
    EXPECT_TRUE(trip.Imported.Notes.empty());
    ExpectSameContent(d, p, trip.Design, trip.Palette);
    for (int entry = 1; entry < kPaletteEntries; ++entry)
        EXPECT_EQ(FaceOf(trip.Palette, uint8_t(entry)), FaceOf(p, uint8_t(entry))) << entry;
}

TEST(OxsRoundTrip, TheFabricCountAndColourComeBack) {
    for (const TFabric fabric :
         {TFabric{}, TFabric{18, {240, 234, 218}}, TFabric{12.5, {0, 0, 0}}}) {
        SCOPED_TRACE(fabric.Count);
        TGeneratedDesign g;
        MakeRandomDesign(3, g);
        g.Design.Fabric = fabric;
        TTrip trip;
        Trip(g.Design, g.Palette, trip);
        EXPECT_EQ(trip.Design.Fabric, fabric);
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
