#include "palette/thread_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "palette/design_palette.h"

namespace lw {
namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The numbers the data README lists between its missing-rows markers.
std::set<std::string> ListedMissingRows() {
    std::ifstream in(LINDWELL_SOURCE_DIR "/data/threads/README.md");
    EXPECT_TRUE(in) << "data/threads/README.md";
    std::set<std::string> listed;
    std::string line;
    bool inside = false, closed = false;
    while (std::getline(in, line)) {
        if (line == "<!-- missing-chart-rows -->")
            inside = true;
        else if (line == "<!-- end -->" && inside)
            inside = false, closed = true;
        else if (inside && !line.empty())
            listed.insert(Upper(line));
    }
    EXPECT_TRUE(closed) << "the README's missing-rows markers";
    return listed;
}

bool IsLettered(std::string_view number) {
    return !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; });
}

class CatalogueFactsTest : public testing::TestWithParam<EThreadBrand> {};

TEST_P(CatalogueFactsTest, NumbersAreUniqueAndWellFormed) {
    std::set<std::string> seen;
    for (const TCatalogueThread& thread : CatalogueThreads(GetParam())) {
        EXPECT_FALSE(thread.Number.empty());
        EXPECT_TRUE(seen.insert(Upper(thread.Number)).second) << "duplicate " << thread.Number;
        // A number with a leading zero could never be found: look-ups drop it.
        EXPECT_FALSE(thread.Number.size() > 1 && thread.Number[0] == '0') << thread.Number;
    }
}

TEST_P(CatalogueFactsTest, LetteredThreadsComeFirstThenNumbersAscend) {
    const auto threads = CatalogueThreads(GetParam());
    long previous = -1;
    bool numbered = false;
    for (const TCatalogueThread& thread : threads) {
        if (IsLettered(thread.Number)) {
            EXPECT_FALSE(numbered) << thread.Number << " after the numbered threads";
            continue;
        }
        numbered = true;
        const long value = std::stol(std::string(thread.Number));
        EXPECT_GT(value, previous) << thread.Number;
        previous = value;
    }
}

TEST_P(CatalogueFactsTest, EveryThreadIsFoundByItsOwnNumber) {
    for (const TCatalogueThread& thread : CatalogueThreads(GetParam()))
        EXPECT_EQ(FindThread(GetParam(), thread.Number), &thread) << thread.Number;
}

INSTANTIATE_TEST_SUITE_P(Brands, CatalogueFactsTest,
                         testing::Values(EThreadBrand::Dmc, EThreadBrand::Anchor),
                         [](const auto& info) {
                             return std::string(info.param == EThreadBrand::Dmc ? "Dmc" : "Anchor");
                         });

TEST(DmcCatalogueTest, HoldsTheCurrentRangeWithNames) {
    const auto threads = CatalogueThreads(EThreadBrand::Dmc);
    EXPECT_GE(threads.size(), 480u);
    for (const TCatalogueThread& thread : threads)
        EXPECT_FALSE(thread.Name.empty()) << thread.Number;
    for (const char* number : {"Blanc", "B5200", "Ecru", "1", "35", "150", "168", "3865"})
        EXPECT_NE(FindThread(EThreadBrand::Dmc, number), nullptr) << number;
}

TEST(DmcCatalogueTest, PublishedColoursAndNames) {
    struct Fact {
        const char* Number;
        const char* Name;
        TRgb Colour;
    };
    const Fact facts[] = {
        {"762", "Pearl Gray Very Light", {236, 236, 236}},
        {"444", "Lemon Dark", {255, 214, 0}},
        {"321", "Red", {199, 43, 59}},
        {"310", "Black", {0, 0, 0}},
        {"Blanc", "White", {252, 251, 248}},
    };
    for (const Fact& fact : facts) {
        const TCatalogueThread* thread = FindThread(EThreadBrand::Dmc, fact.Number);
        ASSERT_NE(thread, nullptr) << fact.Number;
        EXPECT_EQ(thread->Name, fact.Name);
        EXPECT_EQ(thread->Colour, fact.Colour) << fact.Number;
    }
}

TEST(DmcCatalogueTest, EveryChartRowIsInTheCatalogueOrListedAsMissing) {
    const std::set<std::string> missing = ListedMissingRows();
    for (const TThreadColour& row : DmcChart()) {
        const std::string number = TrimmedName(PaddedName(row.Number));
        const bool found = FindThread(EThreadBrand::Dmc, number) != nullptr;
        EXPECT_NE(found, missing.contains(Upper(number)))
            << number << (found ? " is listed as missing but in the catalogue" : " is missing");
    }
}

// ---- look-up and references ----

struct FindCase {
    const char* Name;
    EThreadBrand Brand;
    const char* Query;
    const char* Found; // nullptr: no thread
};

class FindThreadTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindThreadTest, FindsByNumber) {
    const FindCase& c = GetParam();
    const TCatalogueThread* thread = FindThread(c.Brand, c.Query);
    if (c.Found == nullptr) {
        EXPECT_EQ(thread, nullptr);
        return;
    }
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->Number, c.Found);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, FindThreadTest,
    testing::Values(FindCase{"Plain", EThreadBrand::Dmc, "321", "321"},
                    FindCase{"PaddedWithBlanks", EThreadBrand::Dmc, " 321        ", "321"},
                    FindCase{"LeadingZero", EThreadBrand::Dmc, "01", "1"},
                    FindCase{"ChartWhiteIsBlanc", EThreadBrand::Dmc, "WHITE", "Blanc"},
                    FindCase{"ChartEcru", EThreadBrand::Dmc, "ECRU", "Ecru"},
                    FindCase{"LowerCaseLetters", EThreadBrand::Dmc, "b5200", "B5200"},
                    FindCase{"Unknown", EThreadBrand::Dmc, "9999", nullptr},
                    FindCase{"Empty", EThreadBrand::Dmc, "   ", nullptr},
                    FindCase{"OnlyZeros", EThreadBrand::Dmc, "000", nullptr},
                    FindCase{"AnchorRow", EThreadBrand::Anchor, "704", "704"},
                    FindCase{"WhiteIsNoAnchorNumber", EThreadBrand::Anchor, "White", nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

struct ReferenceCase {
    const char* Name;
    const char* Text;
    EThreadBrand Brand;
    const char* Number;
    bool Prefixed = true;
};

class ThreadReferenceTest : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ThreadReferenceTest, SplitsBrandAndNumber) {
    const ReferenceCase& c = GetParam();
    const TThreadReference reference = ParseThreadReference(c.Text);
    EXPECT_EQ(reference.Brand, c.Brand);
    EXPECT_EQ(reference.Number, c.Number);
    EXPECT_EQ(reference.Prefixed, c.Prefixed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ThreadReferenceTest,
    testing::Values(
        ReferenceCase{"DmcPrefix", "DMC 321", EThreadBrand::Dmc, "321"},
        ReferenceCase{"AncPrefix", "ANC 403", EThreadBrand::Anchor, "403"},
        ReferenceCase{"AnchorWord", "Anchor 403", EThreadBrand::Anchor, "403"},
        ReferenceCase{"LowerCasePrefixManyBlanks", "dmc   310 ", EThreadBrand::Dmc, "310"},
        ReferenceCase{"BareNumberIsDmc", "  3799 ", EThreadBrand::Dmc, "3799", false},
        ReferenceCase{"PrefixWithoutBlankIsANumber", "ANC403", EThreadBrand::Dmc, "ANC403", false},
        ReferenceCase{"PrefixAlone", "DMC", EThreadBrand::Dmc, "DMC", false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct RowTextCase {
    const char* Name;
    EThreadBrand Brand;
    const char* Number;
    const char* Text;
};

class NumberAndNameTest : public testing::TestWithParam<RowTextCase> {};

TEST_P(NumberAndNameTest, ShowsTheRowsNumberAndTheCataloguesName) {
    EXPECT_EQ(NumberAndName(GetParam().Brand, GetParam().Number), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NumberAndNameTest,
    testing::Values(
        RowTextCase{"Numbered", EThreadBrand::Dmc, "321", "321 Red"},
        RowTextCase{"Padded", EThreadBrand::Dmc, "3799      ", "3799 Pewter Gray Very Dark"},
        RowTextCase{"ChartSpellingKept", EThreadBrand::Dmc, "B5200", "B5200 Snow White"},
        RowTextCase{"NameSameAsNumber", EThreadBrand::Dmc, "ECRU", "ECRU"},
        RowTextCase{"ChartWhite", EThreadBrand::Dmc, "WHITE", "WHITE"},
        RowTextCase{"Unknown", EThreadBrand::Dmc, "9999", "9999"},
        RowTextCase{"AnchorWithoutName", EThreadBrand::Anchor, "704", "704"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct LabelCase {
    const char* Name;
    const char* Reference;
    const char* Label;
};

class ThreadLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(ThreadLabelTest, NamesBrandNumberAndColour) {
    EXPECT_EQ(ThreadLabel(GetParam().Reference), GetParam().Label);
}

INSTANTIATE_TEST_SUITE_P(
    References, ThreadLabelTest,
    testing::Values(LabelCase{"BareDmcNumber", "321", "DMC 321 Red"},
                    LabelCase{"PaddedChartName", "3799                          ",
                              "DMC 3799 Pewter Gray Very Dark"},
                    LabelCase{"ChartWhite", "WHITE", "DMC Blanc White"},
                    LabelCase{"NameSameAsNumber", "ECRU", "DMC Ecru"},
                    LabelCase{"AnchorWithoutName", "ANC 704", "ANC 704"},
                    LabelCase{"UnknownAnchor", "ANC 403", "ANC 403"},
                    LabelCase{"UnknownDmcNumber", "3880", "DMC 3880"},
                    LabelCase{"OwnNameStandsAsWritten", "sky blue", "sky blue"},
                    LabelCase{"OwnNameWithBrand", "DMC sky", "DMC sky"},
                    LabelCase{"Empty", "   ", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lw
