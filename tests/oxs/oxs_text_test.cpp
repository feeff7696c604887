// The design's texts are 8-bit (Windows-1252, as the program's design files
// hold them); OXS files are UTF-8. Export converts one way, import the
// other, replacing what the design cannot hold, and names lose their blanks.
#include "oxs_fixture.h"

namespace lw::test {
namespace {

std::string ChartWithTexts(const std::string& title, const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chart><properties chartwidth=\"150\" "
           "chartheight=\"100\" charttitle=\"" +
           title +
           "\"/><palette><palette_item index=\"0\" color=\"FFFFFF\"/><palette_item index=\"1\" "
           "name=\"" +
           name +
           "\" color=\"123456\"/></palette><fullstitches><stitch x=\"0\" y=\"0\" "
           "palindex=\"1\"/></fullstitches></chart>";
}

struct TTextCase {
    const char* Name;
    std::string FileTitle, FileName; // UTF-8 in the file
    std::string Title, Thread;       // 8-bit in the design
    int Replaced;
};

const TTextCase kTextCases[] = {
    {"Latin", "Café naïve €", "Crème “brûlée”", "Caf\xE9 na\xEFve \x80",
     "Cr\xE8me \x93"
     "br\xFBl\xE9"
     "e\x94",
     0},
    {"Ascii", "Roses", "Moss &amp; &lt;green&gt;", "Roses", "Moss & <green>", 0},
    {"OutsideTheCodePage", "Ω and 日本", "Łódź", "? and ??",
     "?\xF3"
     "d?",
     5},
    {"PaddedName", "Tulips", "Sky blue" + std::string(22, ' '), "Tulips", "Sky blue", 0},
    {"LongTitle", std::string(40, 'e') + "é", "n", std::string(30, 'e'), "n", 0},
};

class OxsText : public ::testing::TestWithParam<TTextCase> {};

TEST_P(OxsText, ImportGivesTheDesignsEightBitTextAndExportTheSameCharactersBack) {
    const TTextCase& c = GetParam();
    TDesignFileImage image;
    const TOxsImportResult r =
        ParseOxsBytes(AsBytes(ChartWithTexts(c.FileTitle, c.FileName)), image);
    ASSERT_TRUE(r.Ok) << r.Message;
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(ApplyDesignFile(d, p, std::move(image)).Ok);
    EXPECT_EQ(std::string(d.DesignTitle), c.Title);
    EXPECT_EQ(TrimmedName(p.Names[1]), c.Thread);
    const std::string note = std::to_string(c.Replaced) +
                             " characters of the title or the "
                             "thread names cannot be held in a design's text (Windows-1252) and "
                             "were replaced by \"?\".";
    EXPECT_EQ(std::count(r.Notes.begin(), r.Notes.end(), note), c.Replaced ? 1 : 0);

    // Out again: the 8-bit text as UTF-8, the name without its blanks.
    std::vector<std::string> notes;
    const std::string xml = AsText(OxsDocument(d, p, notes, nullptr, 14));
    TDesignFileImage again;
    ASSERT_TRUE(ParseOxsBytes(AsBytes(xml), again).Ok);
    EXPECT_EQ(std::string(again.Title), c.Title);
    EXPECT_EQ(TrimmedName(again.Names[1]), c.Thread);
    if (!c.Replaced && c.FileTitle.size() <= 30) {
        EXPECT_NE(xml.find("charttitle=\"" + c.FileTitle + "\""), std::string::npos) << xml;
    }
    EXPECT_EQ(xml.find(std::string("name=\"") + c.Thread + " "), std::string::npos) << "no padding";
}

INSTANTIATE_TEST_SUITE_P(Table, OxsText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Texts the dialogs wrote in UTF-8 are read as UTF-8 (the program reads a
// design's text so where it is valid UTF-8) and come back as 8-bit text.
TEST(OxsText, UtfEightTextInTheDesignGoesOutAsItsCharacters) {
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(SetDesignSize(d, 0));
    std::strcpy(d.DesignTitle, "Caf\xC3\xA9");
    d.Stitch(0, 0) = {1, 1, 1, 0};
    std::vector<std::string> notes;
    const std::string xml = AsText(OxsDocument(d, p, notes, nullptr, 14));
    EXPECT_NE(xml.find("charttitle=\"Café\""), std::string::npos) << xml;
    TDesignFileImage image;
    ASSERT_TRUE(ParseOxsBytes(AsBytes(xml), image).Ok);
    EXPECT_STREQ(image.Title, "Caf\xE9");
}

} // namespace
} // namespace lw::test
