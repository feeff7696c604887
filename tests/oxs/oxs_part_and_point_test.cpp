// Quarters, petites, tents, French knots and beads through OXS: where each
// form of the file puts them, the ones moved or dropped and their notes, the
// elements the export writes, and round trips that keep every one of them.
#include "oxs_fixture.h"

namespace lw {
// Readable failures; found by the tests' matchers through the types' namespace.
void PrintTo(const TPointStitch& s, std::ostream* o) {
    *o << "(" << s.X << ", " << s.Y << " colour " << int(s.Colour) << " size " << int(s.Size)
       << ")";
}
void PrintTo(const TPartCell& c, std::ostream* o) {
    *o << "quarters " << int(c.Quarter[0]) << " " << int(c.Quarter[1]) << " " << int(c.Quarter[2])
       << " " << int(c.Quarter[3]) << " petite " << int(c.Petite) << " fall " << int(c.TentFall)
       << " rise " << int(c.TentRise);
}
} // namespace lw

namespace lw::test {
namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A 10 x 8 chart of four threads (entries 1..4 on import) with `body`.
std::string Chart(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<chart>
<properties oxsversion="1.0" chartwidth="10" chartheight="8" stitchesperinch="16"/>
<palette>
 <palette_item index="0" number="cloth" name="cloth" color="FFFFFF"/>
 <palette_item index="1" number="DMC 310" name="Black" color="2C3225"/>
 <palette_item index="2" number="DMC 321" name="Red" color="C72B3B"/>
 <palette_item index="3" number="DMC 3713" name="Salmon" color="FFE2E2"/>
 <palette_item index="4" number="Mill Hill 00557" name="Gold" color="F0C060"/>
</palette>
)" + body + "</chart>\n";
}

// Every kind in each of its forms and places.
const char* const kEveryKind = R"(<fullstitches><stitch x="2" y="2" palindex="1"/></fullstitches>
<partstitches>
 <partstitch x="2" y="2" palindex1="2" palindex2="0" direction="3"/>
 <partstitch x="3" y="2" palindex1="0" palindex2="3" direction="4"/>
</partstitches>
<ornaments_inc_knots_and_beads>
 <object x1="1" y1="1" palindex="1" objecttype="quarter" petit="false"/>
 <object x1="1.5" y1="1" palindex="2" objecttype="quarter" petit="false"/>
 <object x1="1" y1="1.5" palindex="3" objecttype="quarter" petit="FALSE"/>
 <object x1="1.5" y1="1.5" palindex="4" objecttype="quarter" petit="false"/>
 <object x1="4.5" y1="3" palindex="2" objecttype="quarter" petit="true"/>
 <object x1="4" y1="3.5" palindex="3" objecttype="quarter"/>
 <object x1="5" y1="5" palindex="1" objecttype="tent" direction="1"/>
 <object x1="6" y1="5" palindex="2" objecttype="tent" direction="2"/>
 <object x1="7" y1="5" palindex="3" objecttype="tent" direction="1"/>
 <object x1="7" y1="5" palindex="4" objecttype="tent" direction="2"/>
 <object x1="2" y1="3" palindex="1" objecttype="knot"/>
 <object x1="3.5" y1="4" palindex="2" objecttype="knot" rotated="false"/>
 <object x1="6.5" y1="0.5" palindex="3" objecttype="knot"/>
 <object x1="10" y1="8" palindex="1" objecttype="knot"/>
 <object x1="1.5" y1="6.5" palindex="4" objecttype="bead"/>
 <object x1="8" y1="6" palindex="4" objecttype="bead2.5mm"/>
 <object x1="9.5" y1="7.5" palindex="2" objecttype="bead12mm"/>
 <object x1="0" y1="0" palindex="3" objecttype="bead1mm"/>
</ornaments_inc_knots_and_beads>
)";

TPartCell PartCell(std::initializer_list<uint8_t> quarters, uint8_t petite = 0, uint8_t fall = 0,
                   uint8_t rise = 0) {
    TPartCell c{};
    std::copy(quarters.begin(), quarters.end(), c.Quarter);
    c.Petite = petite;
    c.TentFall = fall;
    c.TentRise = rise;
    return c;
}

TEST(OxsPartAndPointImport, EveryKindLandsInItsQuarterCellOrPointWithItsColour) {
    TImported in;
    Import(Chart(kEveryKind), in);
    const TDesign& d = in.Design;
    ASSERT_EQ(TrimmedName(in.Palette.Names[1]), "310");
    ASSERT_EQ(TrimmedName(in.Palette.Names[4]), "Mill Hill 00557");
    EXPECT_EQ(d.Fabric.Count, 16);

    EXPECT_EQ(d.Part(1, 1), PartCell({1, 2, 3, 4})) << "a quarter stitch in each corner";
    // petit="true", and Ursa's "quarter" without petit: its miniature cross.
    EXPECT_EQ(d.Part(4, 3), PartCell({0, 2, 3, 0}, 0b0110));
    EXPECT_EQ(d.Part(5, 5), PartCell({}, 0, 1, 0)) << "tent direction 1: top-left down";
    EXPECT_EQ(d.Part(6, 5), PartCell({}, 0, 0, 2)) << "tent direction 2: bottom-left up";
    EXPECT_EQ(d.Part(7, 5), PartCell({}, 0, 3, 4)) << "both diagonals cross";
    EXPECT_EQ(d.Part(2, 2), PartCell({}, 0, 0, 2)) << "partstitch direction 3";
    EXPECT_EQ(d.Part(3, 2), PartCell({}, 0, 3, 0)) << "direction 4, palindex2 when 1 is cloth";
    EXPECT_EQ(d.Stitch(2, 2).UpperColour, 1) << "the full cross stays under the tent";
    EXPECT_EQ(d.Stitch(2, 2).LowerColour, 1);
    EXPECT_TRUE(d.Stitch(3, 2).IsEmpty()) << "a tent is no longer read as a full cross";

    const std::vector<TPointStitch> knots(d.Knots.All().begin(), d.Knots.All().end());
    EXPECT_EQ(knots, (std::vector<TPointStitch>{{4, 6, 1, 0},     // corner (2, 3)
                                                {7, 8, 2, 0},     // midpoint of an edge
                                                {13, 1, 3, 0},    // centre of cell (6, 0)
                                                {20, 16, 1, 0}})) // the chart's far corner
        << "sorted by column";
    const std::vector<TPointStitch> beads(d.Beads.All().begin(), d.Beads.All().end());
    EXPECT_EQ(beads, (std::vector<TPointStitch>{
                         {0, 0, 3, 10}, {3, 13, 4, 0}, {16, 12, 4, 25}, {19, 15, 2, 120}}));
    // Only the chart's size is worth a note: everything was kept as written.
    ASSERT_EQ(in.Result.Notes.size(), 1u) << ::testing::PrintToString(in.Result.Notes);
    EXPECT_TRUE(HasNote(in.Result, "it was placed in a design of 150 x 100"));
}

// Ornaments off their places, of kinds a design lacks, beyond the chart, in
// the cloth, and on one place twice: what is kept and what is said.
struct TOddCase {
    const char* Name;
    const char* Objects;
    std::vector<TPointStitch> Knots, Beads;
    TPartCell Cell;   // of cell (2, 1)
    const char* Note; // a part of the one note besides the size's; nullptr: none
};

class OxsPartAndPointOdd : public ::testing::TestWithParam<TOddCase> {};

TEST_P(OxsPartAndPointOdd, IsKeptMovedOrDroppedAndSaid) {
    const TOddCase& c = GetParam();
    TImported in;
    Import(Chart(std::string("<ornaments_inc_knots_and_beads>") + c.Objects +
                 "</ornaments_inc_knots_and_beads>\n"),
           in);
    EXPECT_EQ(std::vector<TPointStitch>(in.Design.Knots.All().begin(), in.Design.Knots.All().end()),
              c.Knots);
    EXPECT_EQ(std::vector<TPointStitch>(in.Design.Beads.All().begin(), in.Design.Beads.All().end()),
              c.Beads);
    EXPECT_EQ(in.Design.Part(2, 1), c.Cell);
    std::vector<std::string> notes;
    for (const std::string& n : in.Result.Notes)
        if (!Has(n, "it was placed in a design of")) notes.push_back(n);
    if (c.Note == nullptr) {
        EXPECT_EQ(notes, std::vector<std::string>{});
    } else {
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_TRUE(Has(notes[0], c.Note)) << notes[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OxsPartAndPointOdd,
    ::testing::Values(
        TOddCase{"KnotBetweenPointsMovesToTheNearest",
                 R"(<object x1="2.3" y1="1" palindex="1" objecttype="knot"/>)",
                 {{5, 2, 1, 0}},
                 {},
                 {},
                 "1 knot or bead lies between the points it can take"},
        TOddCase{"BeadOnAnEdgeMidpointMovesToACentre",
                 R"(<object x1="2" y1="1.5" palindex="1" objecttype="bead"/>)",
                 {},
                 {{3, 3, 1, 0}},
                 {},
                 "moved to the nearest one"},
        TOddCase{"BeadAtSixteenthsMovesToTheNearestCentre",
                 R"(<object x1="1.6875" y1="1.3125" palindex="2" objecttype="bead"/>)",
                 {},
                 {{3, 3, 2, 0}},
                 {},
                 "moved to the nearest one"},
        TOddCase{"QuarterOffItsCornerGoesToTheQuarterItLiesIn",
                 R"(<object x1="2.8" y1="1.2" palindex="3" objecttype="quarter"/>)",
                 {},
                 {},
                 PartCell({0, 3}, 0b10),
                 "1 quarter, petite or tent stitch lies off the corner"},
        TOddCase{"TentOffItsCornerGoesToTheCellItLiesIn",
                 R"(<object x1="2.5" y1="1.5" palindex="1" objecttype="tent" direction="1"/>)",
                 {},
                 {},
                 PartCell({}, 0, 1),
                 "put in the quarter or cell the corner lies in"},
        TOddCase{"KindsADesignLacksAreDroppedAndCounted",
                 R"(<object x1="2" y1="1" palindex="1" objecttype="fullcross"/>
                    <object x1="2" y1="1" palindex="1" objecttype="3x2"/>
                    <object x1="2" y1="1" palindex="1" objecttype="tent"/>)",
                 {},
                 {},
                 {},
                 "3 ornaments of kinds a design does not hold"},
        TOddCase{"BeadSizeThatCannotBeReadIsLeftOut",
                 R"(<object x1="2.5" y1="1.5" palindex="1" objecttype="beadlarge"/>
                    <object x1="3.5" y1="1.5" palindex="1" objecttype="bead30mm"/>)",
                 {},
                 {{5, 3, 1, 0}, {7, 3, 1, 0}},
                 {},
                 "2 beads have a size that cannot be read"},
        TOddCase{"BeyondTheChartIsDropped",
                 R"(<object x1="10.5" y1="1" palindex="1" objecttype="knot"/>
                    <object x1="10" y1="1" palindex="1" objecttype="quarter"/>
                    <object x1="10" y1="8" palindex="1" objecttype="bead"/>)",
                 {},
                 {{20, 16, 1, 0}},
                 {},
                 "2 stitches lay outside the chart"},
        TOddCase{"TheClothIsNoStitch",
                 R"(<object x1="2" y1="1" palindex="0" objecttype="knot"/>
                    <object x1="2" y1="1" palindex="0" objecttype="quarter"/>)",
                 {},
                 {},
                 {},
                 nullptr},
        TOddCase{"ALaterOneOnAPlaceReplacesTheEarlier",
                 R"(<object x1="2" y1="1" palindex="1" objecttype="knot"/>
                    <object x1="2" y1="1" palindex="2" objecttype="knot"/>
                    <object x1="2" y1="1" palindex="1" objecttype="quarter" petit="false"/>
                    <object x1="2" y1="1" palindex="3" objecttype="quarter"/>
                    <object x1="2" y1="1" palindex="4" objecttype="tent" direction="2"/>)",
                 {{4, 2, 2, 0}},
                 {},
                 PartCell({3}, 0b1, 0, 4),
                 nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(OxsPartAndPointImport, AnOrnamentOfAnItemThePaletteLacksIsRefused) {
    TDesignFileImage image;
    const TOxsImportResult r = ParseOxsBytes(AsBytes(Chart(R"(<ornaments_inc_knots_and_beads>
<object x1="2" y1="1" palindex="9" objecttype="knot"/></ornaments_inc_knots_and_beads>)")),
                                             image);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message,
              "An ornament at (2, 1) names palette item 9, which the palette does not hold.");
}

TEST(OxsPartAndPointImport, AKnotWithoutAPlaceIsRefused) {
    TDesignFileImage image;
    const TOxsImportResult r = ParseOxsBytes(AsBytes(Chart(R"(<ornaments_inc_knots_and_beads>
<object y1="1" palindex="1" objecttype="knot"/></ornaments_inc_knots_and_beads>)")),
                                             image);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(Has(r.Message, "has no x1")) << r.Message;
}

TEST(OxsPartAndPointImport, TheImportedChartReplacesTheDesignsEarlierOnes) {
    TImported in;
    ASSERT_TRUE(in.Design.EnsurePartGrid());
    in.Design.PartColumn(1)[1] = PartCell({5});
    ASSERT_TRUE(in.Design.Knots.Set({2, 2, 5, 0}));
    ASSERT_TRUE(in.Design.Beads.Set({1, 1, 5, 20}));
    Import(Chart(R"(<ornaments_inc_knots_and_beads>
<object x1="3" y1="3" palindex="1" objecttype="knot"/></ornaments_inc_knots_and_beads>)"),
           in);
    EXPECT_EQ(in.Design.PartGrid, nullptr) << "the chart has no part stitches";
    ASSERT_EQ(in.Design.Knots.Count(), 1);
    EXPECT_EQ(in.Design.Knots.All()[0], (TPointStitch{6, 6, 1, 0}));
    EXPECT_TRUE(in.Design.Beads.Empty());
}

// ---- export ----------------------------------------------------------------------------

class OxsPartAndPointExport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetDesignSize(d, 0)); }
    std::string Document() {
        notes.clear();
        return AsText(OxsDocument(d, p, notes, nullptr, 14));
    }
    TDesign d;
    TDesignPalette p;
    std::vector<std::string> notes;
};

TEST_F(OxsPartAndPointExport, EachStitchIsWrittenInTheFormThatReadsBack) {
    ASSERT_TRUE(d.EnsurePartGrid());
    // Entries 5, 9, 12 in use: items 1, 2, 3.
    d.PartColumn(1)[2] = PartCell({5, 9, 12, 5}, 0b0100); // bottom-left a petite
    d.PartColumn(3)[4] = PartCell({}, 0, 9, 12);
    ASSERT_TRUE(d.Knots.Set({7, 8, 12, 0}));
    ASSERT_TRUE(d.Knots.Set({0, 0, 5, 0}));
    ASSERT_TRUE(d.Beads.Set({3, 13, 9, 0}));
    ASSERT_TRUE(d.Beads.Set({16, 12, 5, 25}));
    ASSERT_TRUE(d.Beads.Set({19, 15, 12, 120}));
    const std::string xml = Document();
    for (const char* element : {
             R"(<object x1="1" y1="2" palindex="1" objecttype="quarter" petit="false"/>)",
             R"(<object x1="1.5" y1="2" palindex="2" objecttype="quarter" petit="false"/>)",
             R"(<object x1="1" y1="2.5" palindex="3" objecttype="quarter" petit="true"/>)",
             R"(<object x1="1.5" y1="2.5" palindex="1" objecttype="quarter" petit="false"/>)",
             R"(<partstitch x="3" y="4" palindex1="3" palindex2="0" direction="3"/>)",
             R"(<partstitch x="3" y="4" palindex1="2" palindex2="0" direction="4"/>)",
             R"(<object x1="0" y1="0" palindex="1" objecttype="knot"/>)",
             R"(<object x1="3.5" y1="4" palindex="3" objecttype="knot"/>)",
             R"(<object x1="1.5" y1="6.5" palindex="2" objecttype="bead"/>)",
             R"(<object x1="8" y1="6" palindex="1" objecttype="bead2.5mm"/>)",
             R"(<object x1="9.5" y1="7.5" palindex="3" objecttype="bead12mm"/>)",
         })
        EXPECT_TRUE(Has(xml, element)) << element << "\n" << xml;
    // The ornaments after the back stitches, as the format orders its sections.
    EXPECT_LT(xml.find("<backstitches"), xml.find("<ornaments_inc_knots_and_beads>"));
    EXPECT_TRUE(notes.empty());
}

TEST_F(OxsPartAndPointExport, ADesignWithoutThemWritesNoOrnamentsAndNoItemsForThem) {
    d.Stitch(0, 0) = {5, 5, 1, 0};
    ASSERT_TRUE(d.EnsurePartGrid()); // a grid that is empty again
    const std::string xml = Document();
    EXPECT_FALSE(Has(xml, "ornaments")) << xml;
    EXPECT_FALSE(Has(xml, "direction=\"3\"")) << xml;
    EXPECT_TRUE(Has(xml, R"(palettecount="1")"));
}

// ---- round trips -----------------------------------------------------------------------

TEST(OxsPartAndPointRoundTrip, TheHandMadeChartImportsTheSameFromItsOwnExport) {
    TImported first;
    Import(Chart(kEveryKind), first);
    TTrip trip;
    Trip(first.Design, first.Palette, trip);
    EXPECT_TRUE(trip.ExportNotes.empty());
    EXPECT_TRUE(trip.Imported.Notes.empty()) << ::testing::PrintToString(trip.Imported.Notes);
    ExpectSameContent(first.Design, first.Palette, trip.Design, trip.Palette);
    // All four items are in use, so even the entries keep their numbers.
    EXPECT_EQ(trip.Design.Knots, first.Design.Knots);
    EXPECT_EQ(trip.Design.Beads, first.Design.Beads);
    for (int32_t x = 0; x < first.Design.DesignWidth; ++x)
        for (int32_t y = 0; y < first.Design.DesignHeight; ++y)
            ASSERT_EQ(trip.Design.Part(x, y), first.Design.Part(x, y)) << x << ", " << y;
}

TEST(OxsPartAndPointRoundTrip, GeneratedDesignsKeepEveryQuarterTentKnotAndBead) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TGeneratedDesign g;
        MakeRandomDesign(seed, g);
        AddRandomExtras(seed, g);
        ASSERT_TRUE(g.Design.HasExtraStitches());
        TTrip trip;
        Trip(g.Design, g.Palette, trip);
        EXPECT_TRUE(trip.ExportNotes.empty());
        EXPECT_TRUE(trip.Imported.Notes.empty());
        ExpectSameContent(g.Design, g.Palette, trip.Design, trip.Palette);
        if (HasFailure()) break;
    }
}

} // namespace
} // namespace lw::test
