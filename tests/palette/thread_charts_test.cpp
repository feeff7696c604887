#include "palette/thread_catalogue.h"
#include "palette/thread_charts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace lw {
namespace {

std::string Trimmed(const TThreadColour& row) {
    std::string s(row.Number, strnlen(row.Number, sizeof row.Number));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The maker's 360 rows in their order, then every other catalogue thread once,
// in catalogue order; every row a catalogue thread shows its catalogue colour.
TEST(ThreadChartsTest, DmcChartIsThe360RowsThenTheRestOfTheCatalogue) {
    const auto dmc = DmcChart();
    const auto threads = CatalogueThreads(EThreadBrand::Dmc);
    ASSERT_EQ(dmc.size(), threads.size()) << "every chart number is in the catalogue";
    ASSERT_EQ(DmcColours().size(), dmc.size());
    std::set<const TCatalogueThread*> seen;
    const TCatalogueThread* previous = nullptr;
    for (size_t r = 0; r < dmc.size(); ++r) {
        SCOPED_TRACE(r);
        const TCatalogueThread* thread = FindThread(EThreadBrand::Dmc, Trimmed(dmc[r]));
        ASSERT_NE(thread, nullptr) << Trimmed(dmc[r]);
        EXPECT_TRUE(seen.insert(thread).second) << Trimmed(dmc[r]);
        EXPECT_EQ(dmc[r].Rgb(), thread->Colour);
        EXPECT_EQ(DmcColours()[r], thread->Colour);
        if (r >= size_t(kDmcRows)) {
            EXPECT_EQ(Trimmed(dmc[r]), thread->Number);
            if (previous != nullptr) {
                EXPECT_GT(thread, previous) << "catalogue order";
            }
            previous = thread;
        }
    }
}

struct TellingRow {
    int Row;
    const char* Number;
    int Red, Green, Blue;
};

TEST(ThreadChartsTest, DmcTellingRows) {
    const TellingRow rows[] = {
        // The maker's numbers in its order, with the catalogue's colours.
        {0, "3713", 255, 226, 226},
        {1, "761", 255, 201, 201},
        {180, "704", 158, 207, 52},
        {181, "703", 123, 181, 71},
        {306, "ECRU", 240, 234, 218},
        {324, "WHITE", 252, 251, 248},
        {353, "415", 211, 211, 214},
        {358, "3799", 66, 66, 66},
        {359, "310", 0, 0, 0},
        // The rest follow in number order.
        {360, "B5200", 255, 255, 255},
        {361, "1", 227, 227, 230},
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
    ASSERT_EQ(colours.size(), dmc.size());
    for (size_t r = 0; r < dmc.size(); ++r)
        EXPECT_EQ(colours[r], dmc[r].Rgb()) << r;
}

// Stored palettes, the default palette and the pickers' order rely on the
// maker's 360 rows keeping their numbers and order.
TEST(ThreadChartsTest, TheMakersRowsKeepTheirNumbersAndOrder) {
    // clang-format off
    const std::string numbers =
        "3713 761 760 3712 3328 347 948 754 353 352 351 350 349 817 894 893 892 891 819 818 "
        "776 3326 899 335 309 326 957 956 963 3716 962 961 3708 3706 3705 666 321 304 498 816 "
        "815 814 902 225 224 223 3722 3721 221 778 3727 316 3726 315 3354 3733 3731 3350 3689 "
        "3688 3687 3685 605 604 603 602 601 600 3743 3042 3041 3740 3609 3608 3607 718 917 915 "
        "554 553 552 550 211 210 209 208 794 793 792 791 3747 341 340 3746 333 327 3753 3752 "
        "932 931 930 3750 828 827 813 826 825 824 3756 775 3325 3755 334 322 312 311 336 823 "
        "939 800 809 799 798 797 796 820 747 3761 519 518 3760 517 996 995 3766 807 806 3765 "
        "598 597 964 959 958 943 928 927 926 3768 924 504 503 502 501 500 993 992 991 564 563 "
        "562 561 966 955 954 913 912 911 910 909 369 368 320 367 319 890 3348 3347 3346 3345 "
        "895 704 703 702 701 700 699 989 988 987 986 524 523 522 520 772 3364 3363 3362 907 "
        "906 905 904 472 471 470 469 937 936 935 934 3053 3052 3051 3013 3012 3011 581 580 734 "
        "733 732 731 730 834 833 832 831 830 829 746 677 676 729 680 3047 3046 3045 727 726 "
        "725 783 782 781 780 745 744 743 742 741 740 608 606 3078 445 307 444 973 972 971 970 "
        "947 946 900 3341 3340 922 921 920 919 918 3770 951 945 3774 950 3773 3064 407 3772 "
        "632 722 721 720 402 3776 301 400 300 712 739 738 437 436 435 434 433 801 898 938 3371 "
        "3779 758 3778 356 355 3777 ECRU 543 842 841 840 839 838 3033 3782 3032 3781 3031 422 "
        "420 869 977 976 975 WHITE 3024 3023 3022 3787 3021 822 644 642 640 3790 372 371 370 "
        "613 612 611 610 453 452 451 535 3072 648 647 646 645 844 762 415 318 414 317 413 3799 "
        "310";
    // clang-format on
    std::istringstream want(numbers);
    const auto dmc = DmcChart();
    int r = 0;
    for (std::string number; want >> number; ++r)
        EXPECT_EQ(Trimmed(dmc[size_t(r)]), number) << "row " << r;
    EXPECT_EQ(r, kDmcRows);
}

} // namespace
} // namespace lw
