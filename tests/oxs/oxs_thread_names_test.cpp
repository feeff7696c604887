// Thread names in OXS files: the brand and number go in `number`, the
// colour's name in `name`, and numbers with a brand prefix are read back.
#include "oxs_fixture.h"

namespace lw::test {
namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct TExportCase {
    const char* Name;
    const char* EntryName;
    const char* Attributes; // what the palette item says of the thread
};

class OxsThreadNamesExport : public testing::TestWithParam<TExportCase> {};

TEST_P(OxsThreadNamesExport, NumberAndColourNameGoInTheirAttributes) {
    TDesign d;
    ASSERT_TRUE(SetDesignSize(d, 0));
    TDesignPalette p;
    p.SetName(5, GetParam().EntryName);
    d.Stitch(0, 0) = {5, 5, 1, 0};
    std::vector<std::string> notes;
    const std::string xml = AsText(OxsDocument(d, p, notes));
    EXPECT_TRUE(
        Has(xml, std::string(R"(<palette_item index="1" )") + GetParam().Attributes + " color="))
        << xml;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, OxsThreadNamesExport,
    testing::Values(
        TExportCase{"BareDmcNumber", "321", R"(number="DMC 321" name="Red")"},
        TExportCase{"DmcPrefix", "DMC 3799", R"(number="DMC 3799" name="Pewter Gray Very Dark")"},
        TExportCase{"ChartSpelling", "WHITE", R"(number="DMC WHITE" name="White")"},
        TExportCase{"NewerThread", "B5200", R"(number="DMC B5200" name="Snow White")"},
        TExportCase{"AnchorKeepsItsBrand", "ANC 703", R"(number="ANC 703" name="703")"},
        TExportCase{"AnchorOutsideTheCatalogue", "Anchor 403", R"(number="ANC 403" name="403")"},
        TExportCase{"OwnName", "Moss", R"(name="Moss")"},
        TExportCase{"UnknownBareNumber", "9999", R"(name="9999")"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A chart from another program: brand prefixes in `number`, colour names in
// `name`, one item without its colour.
const char* const kChart = R"(<?xml version="1.0" encoding="UTF-8"?>
<chart><properties oxsversion="1.0" chartwidth="150" chartheight="100"/>
<palette>
 <palette_item index="0" number="cloth" name="cloth" color="FFFFFF"/>
 <palette_item index="1" number="DMC 321" name="Red" color="C72B3B"/>
 <palette_item index="2" number="ANC 403" name="Black" color="101010"/>
 <palette_item index="3" number="Anchor   704" name="Chartreuse"/>
 <palette_item index="4" number="dmc 01" name="White Tin" color="E3E3E6"/>
 <palette_item index="5" number="321" name="Red" color="C72B3B"/>
</palette>
<fullstitches>
 <stitch x="0" y="0" palindex="1"/><stitch x="1" y="0" palindex="2"/>
 <stitch x="2" y="0" palindex="3"/><stitch x="3" y="0" palindex="4"/>
 <stitch x="4" y="0" palindex="5"/>
</fullstitches></chart>
)";

TEST(OxsThreadNamesImport, BrandPrefixesAreRecognised) {
    TDesignFileImage image;
    const TOxsImportResult result = ParseOxsBytes(AsBytes(kChart), image);
    ASSERT_TRUE(result.Ok) << result.Message;
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(ApplyDesignFile(d, p, std::move(image)).Ok);
    EXPECT_EQ(FaceOf(p, 1).Name, "321");
    EXPECT_EQ(FaceOf(p, 2).Name, "ANC 403");
    EXPECT_EQ(p.ColourOf(2), (TRgb{0x10, 0x10, 0x10}));
    EXPECT_EQ(FaceOf(p, 3).Name, "ANC 704");
    EXPECT_EQ(p.ColourOf(3), (TRgb{95, 132, 0})) << "the catalogue's Anchor 704";
    EXPECT_EQ(FaceOf(p, 4).Name, "1") << "01 is thread 1";
    EXPECT_EQ(FaceOf(p, 5).Name, "321") << "a bare number is DMC's";
}

// Out and back in: every kind of name comes back as it was.
TEST(OxsThreadNamesRoundTrip, NamesComeBackAsTheyWere) {
    TDesign d;
    ASSERT_TRUE(SetDesignSize(d, 0));
    TDesignPalette p;
    const char* names[] = {"321", "ANC 703", "Moss", "WHITE", "B5200", "ANC 403"};
    for (int i = 0; i < 6; ++i) {
        p.SetName(i + 1, names[i]);
        d.Stitch(i, 0) = {uint8_t(i + 1), uint8_t(i + 1), 1, 0};
    }
    TTrip trip;
    Trip(d, p, trip);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TrimmedName(trip.Palette.Names[i + 1]), names[i]);
}

} // namespace
} // namespace lw::test
