// The question before a size change that would take something away: its
// text for each kind of loss, and the shrink it lets through undone.
#include "view/resize_question.h"

#include <gtest/gtest.h>

#include <string>

#include "design_window_fixture.h"

namespace lw::test {
namespace {

struct TQuestionCase {
    const char* name;
    TResizeLoss loss;
    const char* text;
};

class ResizeQuestionText : public ::testing::TestWithParam<TQuestionCase> {};

TEST_P(ResizeQuestionText, NamesEachKindOfLoss) {
    EXPECT_EQ(ResizeQuestion(GetParam().loss, 1), GetParam().text);
}

TResizeLoss Loss(int64_t stitches, int64_t lines, int64_t parts, int64_t knots, int64_t beads) {
    TResizeLoss loss;
    loss.Stitches = stitches;
    loss.BackLines = lines;
    loss.PartStitches = parts;
    loss.Knots = knots;
    loss.Beads = beads;
    return loss;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResizeQuestionText,
    ::testing::Values(
        TQuestionCase{"NothingLostAsksNothing", Loss(0, 0, 0, 0, 0), ""},
        TQuestionCase{"StitchesAndBackLinesAsBefore", Loss(1204, 1, 0, 0, 0),
                      "1,204 stitches lie outside 100 X 150 and will be removed.\n"
                      "1 back line reaches outside 100 X 150 and will be cut at its edge.\n\n"
                      "Change the design size?"},
        TQuestionCase{"OneOfEach", Loss(1, 1, 1, 1, 1),
                      "1 stitch lies outside 100 X 150 and will be removed.\n"
                      "1 quarter, petite or tent stitch lies outside 100 X 150 and will be "
                      "removed.\n"
                      "1 French knot lies outside 100 X 150 and will be removed.\n"
                      "1 bead lies outside 100 X 150 and will be removed.\n"
                      "1 back line reaches outside 100 X 150 and will be cut at its edge.\n\n"
                      "Change the design size?"},
        TQuestionCase{"ManyOfTheNewKindsAlone", Loss(0, 0, 2500, 3, 12),
                      "2,500 quarter, petite or tent stitches lie outside 100 X 150 and will be "
                      "removed.\n"
                      "3 French knots lie outside 100 X 150 and will be removed.\n"
                      "12 beads lie outside 100 X 150 and will be removed.\n\n"
                      "Change the design size?"},
        TQuestionCase{"OnlyBeads", Loss(0, 0, 0, 0, 2),
                      "2 beads lie outside 100 X 150 and will be removed.\n\n"
                      "Change the design size?"}),
    [](const ::testing::TestParamInfo<TQuestionCase>& info) { return info.param.name; });

using ResizeQuestionWindowTest = DesignWindowTest;

TEST_F(ResizeQuestionWindowTest, AShrinkThatCutsKnotsAndQuartersIsAskedAndUndoneWhole) {
    ASSERT_TRUE(D().EnsurePartGrid());
    D().PartColumn(120)[5].SetSlot(qTopLeft, 3, true);
    D().PartColumn(99)[5].SetSlot(psTentRise, 4, false);
    ASSERT_TRUE(D().Knots.Set({201, 10, 7, 0}));
    ASSERT_TRUE(D().Beads.Set({241, 41, 9, 20}));
    ASSERT_TRUE(D().Beads.Set({200, 10, 9, 0})); // on the new right edge
    TModalScript ask;
    ask.Message("1 quarter, petite or tent stitch lies outside 100 X 150 and will be removed.\n"
                "1 French knot lies outside 100 X 150 and will be removed.\n"
                "1 bead lies outside 100 X 150 and will be removed.\n\n"
                "Change the design size?",
                IDYES);
    EXPECT_EQ(Scripted(ask, [&] { W().Command(cmSizeFirst + 1); }), "");
    ASSERT_EQ(D().DesignWidth, 100);
    EXPECT_TRUE(D().Part(99, 5).TentRise == 4);
    EXPECT_TRUE(D().Knots.Empty());
    EXPECT_EQ(D().Beads.Count(), 1);

    W().Command(cmUndo);
    ASSERT_EQ(D().DesignWidth, 150);
    EXPECT_TRUE(D().Part(120, 5).IsPetite(qTopLeft));
    EXPECT_EQ(D().Part(120, 5).Quarter[qTopLeft], 3);
    ASSERT_NE(D().Knots.Find(201, 10), nullptr);
    ASSERT_NE(D().Beads.Find(241, 41), nullptr);
    EXPECT_EQ(D().Beads.Find(241, 41)->Size, 20);
    W().Command(cmRedo);
    ASSERT_EQ(D().DesignWidth, 100);
    EXPECT_TRUE(D().Knots.Empty());
}

} // namespace
} // namespace lw::test
