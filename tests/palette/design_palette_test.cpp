#include "palette/design_palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace lw {
namespace {

std::string NameOf(const TDesignPalette& p, int entry) {
    return TrimmedName(p.Names[entry]);
}

bool SameBytes(const TThreadName& name, const char (&number)[31]) {
    return std::memcmp(name.data(), number, 31) == 0;
}

// ---- default palette ----

struct DefaultCase {
    int Entry;
    int Row;
    const char* Name;
};

TEST(DefaultPaletteTest, EntriesTakeSpreadDmcRows) {
    const DefaultCase cases[] = {
        {1, 1, "761"}, {2, 3, "3712"}, {3, 4, "3328"}, {11, 18, "819"}, {218, 356, "317"},
    };
    const TDesignPalette p;
    const auto dmc = DmcChart();
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.Entry);
        EXPECT_EQ(NameOf(p, c.Entry), c.Name);
        EXPECT_TRUE(SameBytes(p.Names[c.Entry], dmc[c.Row].Number));
        EXPECT_EQ(p.ColourOf(c.Entry), dmc[c.Row].Rgb());
        EXPECT_EQ(p.Symbols[c.Entry], c.Entry);
        EXPECT_EQ(p.Colours[c.Entry].Flags, 1);
    }
}

TEST(DefaultPaletteTest, Entry219IsGreyNamed3799) {
    const TDesignPalette p;
    EXPECT_EQ(p.Colours[219], (TPaletteEntry{127, 127, 127, 1}));
    EXPECT_TRUE(SameBytes(p.Names[219], DmcChart()[358].Number));
    EXPECT_EQ(NameOf(p, 219), "3799");
    EXPECT_EQ(p.Symbols[219], 219);
}

TEST(DefaultPaletteTest, Entry0IsWhiteFabricWithEmptyName) {
    const TDesignPalette p;
    EXPECT_EQ(p.Colours[0], (TPaletteEntry{255, 255, 255, 1}));
    EXPECT_EQ(p.Names[0], TThreadName{});
    EXPECT_EQ(p.Symbols[0], 0);
    EXPECT_EQ(p.CurrentColour, 1);
}

// Every entry 1..219 names a DMC row, each row at most once, in rising row
// order, with symbol i, flags 1 and (except the grey 219) the row's colour.
TEST(DefaultPaletteTest, EntriesAreDistinctRisingRows) {
    const TDesignPalette p;
    const auto dmc = DmcChart();
    int lastRow = -1;
    std::set<int> rows;
    for (int i = 1; i < kPaletteEntries; ++i) {
        SCOPED_TRACE(i);
        int row = -1;
        for (int r = 0; r < kDmcRows; ++r)
            if (SameBytes(p.Names[i], dmc[r].Number)) row = r;
        ASSERT_GE(row, 0) << "name is no DMC number";
        EXPECT_GT(row, lastRow);
        EXPECT_TRUE(rows.insert(row).second);
        lastRow = row;
        if (i != 219) {
            EXPECT_EQ(p.ColourOf(i), dmc[row].Rgb());
        }
        EXPECT_EQ(p.Symbols[i], i);
        EXPECT_EQ(p.Colours[i].Flags, 1);
    }
    EXPECT_EQ(rows.size(), 219u);
}

// ---- names ----

TEST(NameTest, PaddedNameTable) {
    const std::string thirty(30, 'x');
    struct Case {
        const char* Text;
        std::string Body;
    } cases[] = {
        {"", ""},
        {nullptr, ""},
        {"310", "310"},
        {"A B", "A B"},
        {thirty.c_str(), thirty},
        {"0123456789012345678901234567890123456789", "012345678901234567890123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body);
        const TThreadName n = PaddedName(c.Text);
        EXPECT_EQ(n[30], '\0');
        EXPECT_EQ(std::string(n.data(), 30), c.Body + std::string(30 - c.Body.size(), ' '));
    }
}

TEST(NameTest, TrimmedNameTable) {
    auto raw = [](const char* bytes, size_t count) {
        TThreadName n{};
        std::memcpy(n.data(), bytes, count);
        return n;
    };
    struct Case {
        TThreadName Name;
        std::string Expected;
    } cases[] = {
        {PaddedName("310"), "310"},
        {PaddedName("A B"), "A B"},
        {PaddedName(""), ""},
        {TThreadName{}, ""},
        {raw(" 12 ", 4), " 12"},
        // A name read from a damaged file may lack its NUL: all 31 bytes count.
        {raw("0123456789012345678901234567890", 31), "0123456789012345678901234567890"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimmedName(c.Name), c.Expected);
}

TEST(NameTest, SetNamePadsAndCuts) {
    TDesignPalette p;
    p.SetName(5, "ECRU");
    EXPECT_EQ(p.Names[5], PaddedName("ECRU"));
    p.SetName(6, "a name that is much longer than thirty characters");
    EXPECT_EQ(NameOf(p, 6), "a name that is much longer tha");
    EXPECT_EQ(p.Names[6][30], '\0');
}

// ---- entry access ----

TEST(EntryAccessTest, SetColourKeepsFlags) {
    TDesignPalette p;
    p.Colours[7].Flags = 5;
    p.SetColour(7, {1, 2, 3});
    EXPECT_EQ(p.Colours[7], (TPaletteEntry{1, 2, 3, 5}));
    p.SetSymbol(7, 200);
    EXPECT_EQ(p.SymbolOf(7), 200);
}

TEST(EntryAccessTest, OutOfRangeIndicesAreHarmless) {
    TDesignPalette p;
    const TDesignPalette before = p;
    for (int entry : {-1, 220, 1000, -32768}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(p.ColourOf(entry), (TRgb{0, 0, 0}));
        EXPECT_EQ(p.SymbolOf(entry), 0);
        p.SetColour(entry, {9, 9, 9});
        p.SetName(entry, "x");
        p.SetSymbol(entry, 9);
        p.TakeChartRow(entry, DmcChart()[0]);
    }
    EXPECT_EQ(p.Colours, before.Colours);
    EXPECT_EQ(p.Names, before.Names);
    EXPECT_EQ(p.Symbols, before.Symbols);
}

TEST(EntryAccessTest, TakeChartRowCopiesColourAndNumberOnly) {
    TDesignPalette p;
    p.Colours[9].Flags = 3;
    p.Symbols[9] = 77;
    p.TakeChartRow(9, AnchorChart()[1]);
    EXPECT_EQ(p.Colours[9], (TPaletteEntry{62, 120, 0, 3}));
    EXPECT_TRUE(SameBytes(p.Names[9], AnchorChart()[1].Number));
    EXPECT_EQ(p.Symbols[9], 77);
}

TEST(EntryAccessTest, CopyTakesContentsButNotSubscriptions) {
    TDesignPalette a;
    int calls = 0;
    a.Subscribe([&](const void*) { ++calls; });
    a.SetColour(3, {1, 1, 1});
    a.CurrentColour = 9;

    TDesignPalette b = a;
    EXPECT_EQ(b.Colours, a.Colours);
    EXPECT_EQ(b.CurrentColour, 9);
    b.AnnounceChange(nullptr);
    EXPECT_EQ(calls, 0);

    TDesignPalette c;
    c = b;
    a = c; // a keeps its own listener
    a.AnnounceChange(nullptr);
    EXPECT_EQ(calls, 1);
}

// ---- nearest colour ----

struct NearestCase {
    const char* What;
    std::vector<TRgb> Candidates;
    TRgb Colour;
    int Expected;
};

TEST(NearestColourTest, Table) {
    const NearestCase cases[] = {
        {"no candidates", {}, {1, 2, 3}, -1},
        {"single", {{200, 0, 0}}, {0, 255, 0}, 0},
        {"exact match beats a closer-looking earlier one",
         {{10, 10, 11}, {10, 10, 10}},
         {10, 10, 10},
         1},
        {"equal candidates: lowest index", {{0, 0, 0}, {5, 5, 5}, {5, 5, 5}}, {5, 5, 5}, 1},
        {"tie at equal distance: lowest index", {{0, 0, 0}, {4, 0, 0}, {2, 2, 0}}, {2, 0, 0}, 0},
        // squared 300 vs 289: not the largest channel difference (10 vs 17)
        {"squared, not Chebyshev", {{10, 10, 10}, {0, 0, 17}}, {0, 0, 0}, 1},
        // squared 108 vs 121: not the channel sum (18 vs 11)
        {"squared, not Manhattan", {{6, 6, 6}, {0, 0, 11}}, {0, 0, 0}, 0},
        {"extremes do not overflow", {{0, 0, 0}, {255, 255, 254}}, {255, 255, 255}, 1},
        {"extremes do not overflow", {{255, 255, 255}, {1, 0, 0}}, {0, 0, 0}, 1},
    };
    for (const NearestCase& c : cases)
        EXPECT_EQ(NearestColourIndex(c.Candidates, c.Colour), c.Expected) << c.What;
}

TEST(NearestColourTest, ChartRowsNearKnownColours) {
    struct Case {
        TRgb Colour;
        const char* Number;
    } cases[] = {
        // Exact catalogue colours, and colours between threads.
        {{255, 255, 255}, "B5200"}, {{0, 0, 0}, "310"},   {{199, 43, 59}, "321"},
        {{127, 127, 127}, "169"},   {{128, 0, 0}, "814"}, {{87, 123, 53}, "937"},
    };
    for (const Case& c : cases) {
        const int row = NearestChartRow(DmcChart(), c.Colour);
        ASSERT_GE(row, 0);
        EXPECT_EQ(PaddedName(c.Number), PaddedName(DmcChart()[row].Number));
        EXPECT_EQ(NearestColourIndex(DmcColours(), c.Colour), row);
    }
    EXPECT_EQ(NearestChartRow({}, {0, 0, 0}), -1);
    EXPECT_EQ(NearestChartRow(AnchorChart(), {60, 110, 0}), 1);
}

TEST(NearestColourTest, NearestEntryFindsEveryEntryItself) {
    TDesignPalette p;
    for (int i = 0; i < kPaletteEntries; ++i)
        EXPECT_EQ(p.NearestEntry(p.ColourOf(i)), i) << i;
}

TEST(NearestColourTest, NearestEntryDuplicatesAndFlagsIgnored) {
    TDesignPalette p;
    p.SetColour(50, {1, 2, 3});
    p.SetColour(40, {1, 2, 3});
    p.Colours[40].Flags = 0;
    EXPECT_EQ(p.NearestEntry({1, 2, 3}), 40);
    EXPECT_EQ(p.NearestEntry({1, 2, 4}), 40);
    EXPECT_EQ(p.NearestEntry({254, 255, 255}), 0); // the fabric
}

// ---- MatchToChart ----

TEST(MatchToChartTest, MatchesEntries1ToNOnly) {
    TDesignPalette p;
    const TRgb offChart[] = {
        {255, 255, 255}, {0, 0, 0}, {127, 127, 127}, {128, 0, 0}, {87, 123, 53}};
    const char* expected[] = {"B5200", "310", "169", "814", "937"};
    for (int i = 1; i <= 5; ++i) {
        p.SetColour(i, offChart[i - 1]);
        p.SetName(i, "mine");
        p.Symbols[i] = static_cast<int16_t>(100 + i);
        p.Colours[i].Flags = static_cast<uint8_t>(i);
    }
    p.SetColour(6, {0, 0, 0});
    p.SetName(6, "mine");
    p.SetColour(0, {1, 2, 3});
    p.CurrentColour = 4;
    const TDesignPalette before = p;

    p.MatchToChart(5);

    const auto dmc = DmcChart();
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(NameOf(p, i), expected[i - 1]);
        const int row = NearestChartRow(dmc, p.ColourOf(i));
        EXPECT_EQ(p.ColourOf(i), dmc[row].Rgb()); // exactly a row colour
        EXPECT_TRUE(SameBytes(p.Names[i], dmc[row].Number));
        EXPECT_EQ(p.Symbols[i], 100 + i);
        EXPECT_EQ(p.Colours[i].Flags, i);
    }
    EXPECT_EQ(p.Colours[0], before.Colours[0]);
    EXPECT_EQ(p.Names[0], before.Names[0]);
    for (int i = 6; i < kPaletteEntries; ++i) {
        EXPECT_EQ(p.Colours[i], before.Colours[i]) << i;
        EXPECT_EQ(p.Names[i], before.Names[i]) << i;
    }
    EXPECT_EQ(p.CurrentColour, 4);
}

TEST(MatchToChartTest, ExactChartColourKeepsColourTakesName) {
    TDesignPalette p;
    p.SetColour(3, DmcChart()[324].Rgb());
    p.SetName(3, "wrong");
    p.MatchToChart(3);
    EXPECT_EQ(p.ColourOf(3), (TRgb{252, 251, 248}));
    EXPECT_EQ(NameOf(p, 3), "WHITE");
}

TEST(MatchToChartTest, Match219AlsoMatchesTheGridGrey) {
    TDesignPalette p;
    const TDesignPalette fresh;
    p.MatchToChart(219);
    EXPECT_EQ(p.ColourOf(219), (TRgb{132, 132, 132}));
    EXPECT_EQ(NameOf(p, 219), "169");
    EXPECT_EQ(p.Symbols[219], 219);
    // The default entries 1..218 are chart rows already and stay as they are.
    for (int i = 0; i < 219; ++i) {
        EXPECT_EQ(p.Colours[i], fresh.Colours[i]) << i;
        EXPECT_EQ(p.Names[i], fresh.Names[i]) << i;
    }
}

TEST(MatchToChartTest, OutOfRangeCountsAreClamped) {
    TDesignPalette p;
    p.SetColour(1, {0, 0, 0});
    TDesignPalette q = p;
    p.MatchToChart(0);
    p.MatchToChart(-5);
    EXPECT_EQ(p.Colours, q.Colours);
    p.MatchToChart(5000);
    q.MatchToChart(219);
    EXPECT_EQ(p.Colours, q.Colours);
    EXPECT_EQ(p.Names, q.Names);
    EXPECT_EQ(p.Colours[0], (TPaletteEntry{255, 255, 255, 1}));
}

TEST(MatchToChartTest, AnnouncesOnceWithNoSenderAfterMatching) {
    TDesignPalette p;
    p.SetColour(2, {0, 0, 0});
    std::vector<const void*> senders;
    TRgb seen{};
    p.Subscribe([&](const void* sender) {
        senders.push_back(sender);
        seen = p.ColourOf(2);
    });
    p.MatchToChart(2);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], nullptr);
    EXPECT_EQ(seen, (TRgb{0, 0, 0}));
}

// ---- AnnounceChange ----

// A stand-in for a window: it records what it handles and ignores its own
// announcements.
struct FakeWindow {
    std::string Name;
    std::vector<std::string>* Log;
    void OnPaletteChanged(const void* sender) {
        if (sender == this) return;
        Log->push_back(Name);
    }
};

TEST(AnnounceChangeTest, ListenersRunInOrderAndIgnoreTheirOwnChange) {
    TDesignPalette p;
    std::vector<std::string> log;
    FakeWindow palette{"palette", &log}, design{"design", &log}, popup{"popup", &log};
    for (FakeWindow* w : {&palette, &design, &popup})
        p.Subscribe([w](const void* s) { w->OnPaletteChanged(s); });

    struct Case {
        const void* Sender;
        std::vector<std::string> Expected;
    } cases[] = {
        {nullptr, {"palette", "design", "popup"}},
        {&palette, {"design", "popup"}},
        {&design, {"palette", "popup"}},
        {&popup, {"palette", "design"}},
    };
    for (const Case& c : cases) {
        log.clear();
        p.AnnounceChange(c.Sender);
        EXPECT_EQ(log, c.Expected);
    }
}

TEST(AnnounceChangeTest, UnsubscribingDuringAnAnnouncementIsSafe) {
    TDesignPalette p;
    std::vector<int> calls;
    int tokenB = 0, tokenC = 0, tokenA = 0;
    // A closes itself, B closes C (a later window) while being notified.
    auto a = std::make_unique<std::string>("a");
    tokenA = p.Subscribe([&, owner = a.get()](const void*) {
        calls.push_back(1);
        p.Unsubscribe(tokenA);
        EXPECT_EQ(*owner, "a"); // the running listener's captures are still alive
    });
    tokenB = p.Subscribe([&](const void*) {
        calls.push_back(2);
        p.Unsubscribe(tokenC);
    });
    tokenC = p.Subscribe([&](const void*) { calls.push_back(3); });
    p.Subscribe([&](const void*) { calls.push_back(4); });

    p.AnnounceChange(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));
    calls.clear();
    p.AnnounceChange(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{2, 4}));
    p.Unsubscribe(tokenB);
    p.Unsubscribe(tokenB); // twice: ignored
    p.Unsubscribe(12345);  // unknown: ignored
    calls.clear();
    p.AnnounceChange(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{4}));
}

TEST(AnnounceChangeTest, SubscribingAndNestingDuringAnAnnouncement) {
    TDesignPalette p;
    std::vector<std::string> log;
    bool added = false;
    int depth = 0;
    p.Subscribe([&](const void* s) {
        log.push_back(s ? "first(nested)" : "first");
        if (!added) {
            added = true;
            p.Subscribe([&](const void*) { log.push_back("late"); });
        }
        if (s == nullptr && depth == 0) {
            ++depth;
            p.AnnounceChange(&depth);
            --depth;
        }
    });
    p.AnnounceChange(nullptr);
    // The late listener was not part of the outer announcement, but the
    // nested one, started after it subscribed, reaches it.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first(nested)", "late"}));
    log.clear();
    p.AnnounceChange(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"first(nested)", "late"}));
}

} // namespace
} // namespace lw
