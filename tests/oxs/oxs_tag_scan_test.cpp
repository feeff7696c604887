// Oversized start tags are refused from the bytes, before the XML reader
// parses them: the scan counts attributes and bytes of start tags only (not
// of comments, CDATA sections, processing instructions or quoted values),
// across the pieces the file is read in.
#include "oxs/oxs_tag_scan.h"

#include "oxs_fixture.h"

namespace lw::test {
namespace {

std::string Attributes(int n, const char* value = "1") {
    std::string a;
    for (int i = 0; i < n; ++i)
        a += " a" + std::to_string(i) + "=\"" + value + "\"";
    return a;
}

TEST(OxsTagScan, AStartTagOfTwoHundredThousandAttributesIsRefusedFromItsBytes) {
    // The element an attack used: 2.3 MB, which took the XML reader 44 s.
    const std::string text =
        "<chart>\n<properties/>\n<xsp_print" + Attributes(200000) + "/></chart>";
    ASSERT_GT(text.size(), 2000000u);
    TDesignFileImage image;
    const TOxsImportResult r = ParseOxsBytes(AsBytes(text), image);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "The start tag on line 3 has more than 1024 attributes, more than any "
                         "chart needs.");
}

struct TScanCase {
    const char* Name;
    std::string Text;
    bool Passes;
};

const TScanCase kScanCases[] = {
    {"AtTheLimit", "<a" + Attributes(1024) + "/>", true},
    {"OneAboveTheLimit", "<a" + Attributes(1025) + "/>", false},
    {"EqualsInValues", "<a b=\"" + std::string(5000, '=') + "\" c='==>'/>", true},
    {"EqualsInAComment", "<!-- <a " + std::string(5000, '=') + " --><a/>", true},
    {"EqualsInCData", "<a><![CDATA[ <b " + std::string(5000, '=') + " ]]></a>", true},
    {"EqualsInAProcessingInstruction", "<?pi " + std::string(5000, '=') + " ?><a/>", true},
    {"EqualsInText", "<a>" + std::string(5000, '=') + "</a>", true},
    {"ManyModestTags",
     [] {
         std::string t;
         for (int i = 0; i < 200; ++i)
             t += "<a" + Attributes(100) + "/>";
         return t;
     }(),
     true},
    {"AfterAComment", "<!-- -- > --><a" + Attributes(1025) + "/>", false},
    {"LongTag", "<a b=\"" + std::string(size_t(kMaxOxsTagBytes), 'x') + "\"/>", false},
};

class OxsTagScanCases : public ::testing::TestWithParam<TScanCase> {};

// In pieces of every size from 1 byte: a tag split anywhere counts the same.
TEST_P(OxsTagScanCases, CountsStartTagsOnlyAcrossPieces) {
    const std::string& text = GetParam().Text;
    for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}, text.size()}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        TOxsTagScan scan;
        bool passed = true;
        for (size_t at = 0; at < text.size() && passed; at += piece) {
            const std::string_view part = std::string_view(text).substr(at, piece);
            passed = scan.Scan({reinterpret_cast<const uint8_t*>(part.data()), part.size()});
        }
        EXPECT_EQ(passed, GetParam().Passes) << scan.Message();
        EXPECT_EQ(scan.Message().empty(), passed);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OxsTagScanCases, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(OxsTagScan, AnElementThatIsNotReadMayHaveManyAttributesButAReadOneNot) {
    TDesignFileImage image;
    EXPECT_TRUE(
        ParseOxsBytes(AsBytes("<chart><format" + Attributes(500) + "/></chart>"), image).Ok);
    TDesignFileImage refused;
    const TOxsImportResult r = ParseOxsBytes(
        AsBytes("<chart><palette><palette_item" + Attributes(65) + "/></palette></chart>"),
        refused);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "The <palette_item> element on line 1 has more than 64 attributes.");
}

} // namespace
} // namespace lw::test
