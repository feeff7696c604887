#include "palette/thread_charts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace lw {
namespace {

std::string Trimmed(const TThreadColour& row) {
    std::string s(row.Number, strnlen(row.Number, sizeof row.Number));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST(ThreadChartsTest, DmcChartHas360Rows) {
    EXPECT_EQ(DmcChart().size(), 360u);
    EXPECT_EQ(DmcColours().size(), 360u);
}

struct TellingRow {
    int Row;
    const char* Number;
    int Red, Green, Blue;
};

TEST(ThreadChartsTest, DmcTellingRows) {
    const TellingRow rows[] = {
        {0, "3713", 173, 148, 159},  {1, "761", 162, 130, 136},    {180, "704", 87, 123, 53},
        {181, "703", 86, 129, 61},   {306, "ECRU", 180, 176, 173}, {324, "WHITE", 250, 250, 250},
        {353, "415", 129, 126, 130}, {358, "3799", 41, 41, 37},    {359, "310", 11, 14, 4},
    };
    const auto dmc = DmcChart();
    for (const TellingRow& t : rows) {
        SCOPED_TRACE(t.Row);
        const TThreadColour& row = dmc[t.Row];
        EXPECT_EQ(Trimmed(row), t.Number);
        EXPECT_EQ(row.Red, t.Red);
        EXPECT_EQ(row.Green, t.Green);
        EXPECT_EQ(row.Blue, t.Blue);
    }
}

TEST(ThreadChartsTest, AnchorChartRows) {
    const auto anchor = AnchorChart();
    ASSERT_EQ(anchor.size(), 2u);
    EXPECT_EQ(Trimmed(anchor[0]), "704");
    EXPECT_EQ(anchor[0].Rgb(), (TRgb{95, 132, 0}));
    EXPECT_EQ(Trimmed(anchor[1]), "703");
    EXPECT_EQ(anchor[1].Rgb(), (TRgb{62, 120, 0}));
}

// Every number is a non-empty blank-free text padded with blanks to exactly 30
// characters and then a NUL.
void ExpectPadded(std::span<const TThreadColour> chart) {
    for (size_t r = 0; r < chart.size(); ++r) {
        SCOPED_TRACE(r);
        const char* n = chart[r].Number;
        EXPECT_EQ(n[30], '\0');
        ASSERT_EQ(strnlen(n, 31), 30u);
        const size_t body = std::string(n, 30).find(' ');
        ASSERT_NE(body, 0u);
        ASSERT_NE(body, std::string::npos) << "number fills all 30 characters";
        EXPECT_EQ(std::string(n + body, 30 - body), std::string(30 - body, ' '));
    }
}

TEST(ThreadChartsTest, NumbersArePaddedTo30CharactersAndNul) {
    ExpectPadded(DmcChart());
    ExpectPadded(AnchorChart());
}

TEST(ThreadChartsTest, DmcNumbersAreUnique) {
    std::set<std::string> seen;
    for (const TThreadColour& row : DmcChart())
        EXPECT_TRUE(seen.insert(Trimmed(row)).second) << Trimmed(row);
}

TEST(ThreadChartsTest, DmcColoursFollowTheRows) {
    const auto dmc = DmcChart();
    const auto colours = DmcColours();
    for (int r = 0; r < kDmcRows; ++r)
        EXPECT_EQ(colours[r], dmc[r].Rgb()) << r;
}

} // namespace
} // namespace lw
