// The "Autosave" dialog through command 109 and the modal script: what each
// way of answering it does to the interval, the timer and the check mark of
// "&A&utoSave", starting from autosave running every 9 minutes.
#include "autosave/autosave_dialog.h"
#include "autosave_fixture.h"
#include "platform/message_box.h"
#include "resources/dialogs_autosave.h"
#include "resources/menu_100.h"

namespace lw::test {
namespace {

struct TDialogCase {
    const char* Name;
    const char* Typed;
    bool Enable;
    bool Message;     // "Autosave not enabled" is shown
    int32_t Interval; // afterwards; 0: off
};

const TDialogCase kDialogCases[] = {
    {"FiveMinutes", "5", true, false, 5},
    {"OneMinuteIsNotTheOkCode", "1", true, false, 1},
    {"TwoMinutesIsNotTheCancelCode", "2", true, false, 2},
    {"LeadingBlanks", "  7", true, false, 7},
    {"PlusSign", "+12", true, false, 12},
    {"NotEnabledTurnsOffDespiteMinutes", "5", false, false, 0},
    {"NotEnabledAndEmpty", "", false, false, 0},
    {"EmptyWhenEnabled", "", true, true, 0},
    {"OnlyBlanks", "   ", true, true, 0},
    {"Letters", "abc", true, true, 0},
    {"TrailingLetters", "5x", true, true, 0},
    {"TrailingBlank", "5 ", true, true, 0},
    {"DecimalPoint", "1.5", true, true, 0},
    {"SignAlone", "-", true, true, 0},
    {"ZeroTurnsOff", "0", true, false, 0},
    {"NegativeTurnsOff", "-3", true, false, 0},
    {"LowSixteenBitsKept", "65537", true, false, 1},
    {"LowSixteenBitsNegativeTurnsOff", "40000", true, false, 0},
    {"LowSixteenBitsLargest", "32767", true, false, 32767},
    {"AboveThirtyTwoBitsIsNoNumber", "2147483648", true, true, 0},
    {"LargeNumberKeepsItsLowBits", "2147418113", true, false, 1}, // 0x7FFF0001
};

class AutosaveDialogPaths : public AutosaveTest,
                            public ::testing::WithParamInterface<TDialogCase> {};

TEST_P(AutosaveDialogPaths, SetTheInterval) {
    const TDialogCase& c = GetParam();
    Start();
    A().SetInterval(9);
    TModalScript script;
    bool openedEmpty = false;
    script.Dialog("AUTOSAVE", IDOK, [&](TDialog& d) {
        openedEmpty = d.GetText(idAutosaveMinutes).empty() && !d.GetCheck(idAutosaveEnable);
        d.TypeText(idAutosaveMinutes, c.Typed);
        if (c.Enable) d.Click(idAutosaveEnable);
    });
    if (c.Message)
        script.Message(kAutosaveInputText, kAutosaveInputCaption, MB_OK | MB_ICONEXCLAMATION, IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmAutoSave); }), "");
    EXPECT_TRUE(openedEmpty) << "the dialog opens empty and unchecked while autosave runs";
    EXPECT_EQ(A().Interval(), c.Interval);
    const bool on = c.Interval > 0;
    EXPECT_EQ(W().AutosaveTimerOn, on);
    EXPECT_EQ(W().HasTimer(kAutosaveTimerId), on);
    EXPECT_EQ(W().IsMenuItemChecked(cmAutoSave), on);
}

INSTANTIATE_TEST_SUITE_P(Answers, AutosaveDialogPaths, ::testing::ValuesIn(kDialogCases),
                         [](const ::testing::TestParamInfo<TDialogCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(AutosaveTest, ClosingTheDialogFromItsSystemMenuKeepsTheSetting) {
    Start();
    A().SetInterval(2);
    TModalScript script;
    script.DialogActs("AUTOSAVE", [](TDialog& d) {
        d.TypeText(idAutosaveMinutes, "30");
        d.Click(idAutosaveEnable);
        d.PressEscape();
    });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmAutoSave); }), "");
    EXPECT_EQ(A().Interval(), 2);
    EXPECT_TRUE(W().HasTimer(kAutosaveTimerId));
    EXPECT_TRUE(W().IsMenuItemChecked(cmAutoSave));
}

TEST_F(AutosaveTest, AutosaveIsOffAtStartUp) {
    Start();
    EXPECT_EQ(A().Interval(), 0);
    EXPECT_FALSE(W().AutosaveTimerOn);
    EXPECT_FALSE(W().HasTimer(kAutosaveTimerId));
    EXPECT_FALSE(W().IsMenuItemChecked(cmAutoSave));
}

TEST(AutosaveMinutes, ParsesAsAThirtyTwoBitWholeNumberAfterLeadingBlanks) {
    EXPECT_EQ(ParseAutosaveMinutes("\t 42"), 42);
    EXPECT_EQ(ParseAutosaveMinutes("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseAutosaveMinutes("2147483647"), INT32_MAX);
    EXPECT_EQ(ParseAutosaveMinutes("-2147483649"), std::nullopt);
    EXPECT_EQ(ParseAutosaveMinutes("99999999999999999999"), std::nullopt);
    EXPECT_EQ(ParseAutosaveMinutes("+-1"), std::nullopt);
}

} // namespace
} // namespace lw::test
