// What real OXS files of other writers hold, each in a small file of
// tests/data/oxs: elements of many attributes the importer does not read,
// empty placeholders, numbers and colours as other writers spell them,
// stitches beyond the chart, and a wrapper element around the chart.
#include "oxs_fixture.h"
#include "support/test_files.h"

namespace lw::test {
namespace {

struct TImportedFile {
    TOxsImportResult Result;
    TDesign Design;
    TDesignPalette Palette;
};

void ImportFile(const std::string& name, TImportedFile& out) {
    const std::string path = std::string(LINDWELL_SOURCE_DIR) + "/tests/data/oxs/" + name;
    TDesignFileImage image;
    out.Result = ReadOxsFile(path, image);
    ASSERT_TRUE(out.Result.Ok) << out.Result.Message;
    ASSERT_TRUE(ApplyDesignFile(out.Design, out.Palette, std::move(image)).Ok);
}

std::vector<std::string> NotesBut(const TOxsImportResult& r, const std::string& skipped) {
    std::vector<std::string> notes;
    for (const std::string& n : r.Notes)
        if (n.find(skipped) == std::string::npos) notes.push_back(n);
    return notes;
}

TEST(OxsRealFiles, AnElementOfManyAttributesThatIsNotReadIsPassedOver) {
    TImportedFile in;
    ImportFile("print-settings.oxs", in);
    EXPECT_EQ(in.Design.Stitch(3, 4).UpperColour, 1);
    EXPECT_EQ(TrimmedName(in.Palette.Names[1]), "321");
    EXPECT_EQ(int(in.Design.Back(3, 4)), bsTop);
    EXPECT_STREQ(in.Design.DesignTitle, "Tulips");
}

TEST(OxsRealFiles, EmptyPlaceholdersAreSkipped) {
    TImportedFile in;
    ImportFile("placeholders.oxs", in);
    EXPECT_EQ(in.Design.Stitch(1, 2).UpperColour, 1);
    EXPECT_EQ(in.Design.BackLines->Count(), 0);
    int stitched = 0;
    for (int32_t y = 0; y < in.Design.DesignHeight; ++y)
        for (int32_t x = 0; x < in.Design.DesignWidth; ++x)
            stitched += !in.Design.Stitch(x, y).IsEmpty() || in.Design.Back(x, y);
    EXPECT_EQ(stitched, 1);
    // Nothing to say but the size: an empty ornament is no ornament.
    EXPECT_EQ(NotesBut(in.Result, "it was placed in a design of"), std::vector<std::string>{});
}

TEST(OxsRealFiles, NilColoursCommaDecimalsAndExponentsAreRead) {
    TImportedFile in;
    ImportFile("numbers.oxs", in);
    EXPECT_EQ(in.Design.DesignWidth, 100) << "chartwidth 1e2";
    EXPECT_EQ(in.Design.DesignHeight, 150) << "chartheight 1.5E2";
    // DMC 310 without a colour takes the chart's.
    EXPECT_EQ(in.Palette.ColourOf(1), DmcChart()[size_t(DmcRowOfNumber("310"))].Rgb());
    EXPECT_EQ(in.Design.Stitch(1, 2).UpperColour, 2) << "x 1e0, y 2.0";
    ASSERT_EQ(in.Design.BackLines->Count(), 2);
    const auto& a = *static_cast<const TBackLine*>(in.Design.BackLines->Item(0));
    EXPECT_EQ(std::tuple(a.X1, a.Y1, a.X2, a.Y2), std::tuple(2, 2, 4, 2)) << "1,5 is 1.5";
    const auto& b = *static_cast<const TBackLine*>(in.Design.BackLines->Item(1));
    EXPECT_EQ(std::tuple(b.X1, b.Y1, b.X2, b.Y2), std::tuple(5, 5, 6, 6));
    EXPECT_NE(std::find(in.Result.Notes.begin(), in.Result.Notes.end(),
                        "1 palette item has no colour: given the DMC chart's colour of the "
                        "number, or else magenta."),
              in.Result.Notes.end());
}

TEST(OxsRealFiles, StitchesOutsideTheChartAreDroppedAndCounted) {
    TImportedFile in;
    ImportFile("outside.oxs", in);
    EXPECT_EQ(in.Design.Stitch(19, 9).UpperColour, 1);
    EXPECT_TRUE(in.Design.Stitch(5, 9).IsEmpty());
    ASSERT_EQ(in.Design.BackLines->Count(), 1);
    EXPECT_EQ(NotesBut(in.Result, "it was placed in a design of"),
              (std::vector<std::string>{
                  "3 stitches lay outside the chart of 20 x 10 stitches and were dropped.",
                  "1 back stitch reached outside the chart of 20 x 10 stitches and was dropped."}));
}

TEST(OxsRealFiles, OneElementAroundTheChartIsAccepted) {
    TImportedFile in;
    ImportFile("wrapped.oxs", in);
    EXPECT_STREQ(in.Design.DesignTitle, "Wrapped");
    EXPECT_EQ(in.Design.Stitch(9, 9).UpperColour, 1);
}

// What stays refused in files like these.
struct TStillRefused {
    const char* Name;
    std::string Text;
    const char* Says;
};

std::string ManyAttributes(const char* element, int n) {
    std::string e = "<" + std::string(element);
    for (int i = 0; i < n; ++i)
        e += " a" + std::to_string(i) + "=\"1\"";
    return e + "/>";
}

const TStillRefused kStillRefused[] = {
    {"ReadElementOfManyAttributes",
     "<chart><fullstitches>" + ManyAttributes("stitch", 65) + "</fullstitches></chart>",
     "The <stitch> element on line 1 has more than 64 attributes."},
    {"PartStitchWithoutCoordinate",
     "<chart><partstitches><partstitch palindex1=\"1\" direction=\"1\"/></partstitches></chart>",
     "<partstitch> element on line 1 has no x"},
    {"BackStitchWithoutCoordinate",
     "<chart><backstitches><backstitch x1=\"1\" y1=\"1\" x2=\"2\" palindex=\"0\"/>"
     "</backstitches></chart>",
     "has no y2"},
    {"CommaInAWholeNumber",
     "<chart><fullstitches><stitch x=\"1,5\" y=\"1\" palindex=\"0\"/></fullstitches></chart>",
     "x=\"1,5\", which is no whole number"},
    {"TwoCommas",
     "<chart><backstitches><backstitch x1=\"1,5,0\" y1=\"1\" x2=\"2\" y2=\"1\" palindex=\"0\"/>"
     "</backstitches></chart>",
     "x1=\"1,5,0\", which is no number"},
    {"NilAsANumber",
     "<chart><fullstitches><stitch x=\"nil\" y=\"1\" palindex=\"0\"/></fullstitches></chart>",
     "x=\"nil\", which is no whole number"},
    {"TwoWrappers", "<a><b><chart/></b></a>",
     "root element is <a>, not <chart>, and it holds no <chart>"},
    {"WrapperWithoutChart", "<root><properties/></root>",
     "root element is <root>, not <chart>, and it holds no <chart>"},
};

class OxsStillRefused : public ::testing::TestWithParam<TStillRefused> {};

TEST_P(OxsStillRefused, IsRefusedWithItsReason) {
    TDesignFileImage image;
    const TOxsImportResult r = ParseOxsBytes(AsBytes(GetParam().Text), image);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find(GetParam().Says), std::string::npos) << r.Message;
}

INSTANTIATE_TEST_SUITE_P(Table, OxsStillRefused, ::testing::ValuesIn(kStillRefused),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lw::test
