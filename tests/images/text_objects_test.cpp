#include "images/text_objects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "images/ui/text_input_dialog.h"
#include "images/ui/text_object_dialogs.h"
#include "platform/application.h"
#include "platform/core/text_rasteriser.h"
#include "render/object_font.h"
#include "resources/dialogs_objects.h"
#include "support/fake_text_source.h"
#include "support/modal_script.h"

namespace lw {
namespace {

class TextObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(EnsureGuiApplication()); }
    test::TFakeTextSource text;
};

TEST(KeptText, ABufferOf30KeepsAt29Characters) {
    struct TCase {
        std::string Typed, Kept;
    };
    const std::string a35(35, 'a');
    const std::string e = "\xC3\xA9"; // U+00E9 in UTF-8, two bytes
    std::string e14;
    for (int i = 0; i < 14; ++i)
        e14 += e;
    for (const TCase& c :
         {TCase{a35, std::string(29, 'a')}, TCase{std::string(29, 'b'), std::string(29, 'b')},
          TCase{"Hi", "Hi"}, TCase{"", ""},
          // 15 two-byte characters: 14 fit into 29 bytes, the 15th is not cut
          TCase{e14 + e, e14}, TCase{"x" + e14 + e, "x" + e14}})
        EXPECT_EQ(KeptText(c.Typed, 30), c.Kept) << c.Typed;
    EXPECT_EQ(KeptText("abc", 1), "");
    EXPECT_EQ(KeptText("abc", 0), "");
}

TEST_F(TextObjectsTest, TheTextToolMakesAnObjectOfTheTextsExtentInTheDefaultFont) {
    test::ScopedModalScript modals;
    modals.Dialog("TEXTIN", IDOK, [](TDialog& d) {
        EXPECT_EQ(d.Template().Caption, "Text Input");
        EXPECT_EQ(d.GetText(idTextInputText), "");
        d.TypeText(idTextInputText, std::string(35, 'W'));
    });
    TTextSource& platform = PlatformTextSource();
    const auto o = MakeTextObject(nullptr, 4, 7, 12, platform);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Kind, kObjectText);
    EXPECT_EQ(std::string(o->Text), std::string(29, 'W'));
    EXPECT_EQ(o->X, 4);
    EXPECT_EQ(o->Y, 7);
    EXPECT_EQ(o->Colour, 12);
    EXPECT_EQ(o->Fresh, 1);
    EXPECT_STREQ(o->Font.lfFaceName, "Times New Roman");
    EXPECT_EQ(o->Font.lfHeight, 30);
    const TSize e = platform.TextExtent(FontSpecOf(o->Font), std::string(29, 'W'));
    EXPECT_EQ(o->W, e.Width);
    EXPECT_EQ(o->H, 30); // about 30 stitches high
    EXPECT_GT(o->W, 29 * 10);
}

TEST_F(TextObjectsTest, TheDefaultFontIsDrawnInLiberationSerif) {
    TTextSource& platform = PlatformTextSource();
    const TFontSpec asked = FontSpecOf(DefaultTextFont());
    TFontSpec liberation = asked;
    liberation.FaceName = "Liberation Serif";
    const TBitmap times = platform.RasteriseText(asked, "Rose Garden");
    ASSERT_FALSE(times.Empty());
    EXPECT_EQ(times, platform.RasteriseText(liberation, "Rose Garden"));
    TFontSpec sans = asked;
    sans.FaceName = "Liberation Sans";
    EXPECT_NE(times, platform.RasteriseText(sans, "Rose Garden")) << "the faces differ";
}

TEST_F(TextObjectsTest, CancelAndAnEmptyTextMakeNoObject) {
    {
        test::ScopedModalScript modals;
        modals.Dialog("TEXTIN", IDCANCEL, [](TDialog& d) { d.TypeText(idTextInputText, "x"); });
        EXPECT_EQ(MakeTextObject(nullptr, 0, 0, 1, text), nullptr);
    }
    {
        test::ScopedModalScript modals;
        modals.Dialog("TEXTIN", IDOK);
        EXPECT_EQ(MakeTextObject(nullptr, 0, 0, 1, text), nullptr);
    }
}

TEST_F(TextObjectsTest, FontsTakesFaceWeightItalicAndSizeFromTheChooser) {
    TFontSpec answer;
    answer.FaceName = "Liberation Sans";
    answer.Height = -40;
    answer.Weight = 700;
    answer.Italic = true;
    answer.Underline = true; // the chooser's effects do not reach the record
    test::ScopedModalScript modals;
    modals
        .Dialog("TEXTIN", IDOK,
                [](TDialog& d) {
                    d.TypeText(idTextInputText, "Rose");
                    d.Click(idTextInputFonts);
                })
        .Font(answer);
    const auto o = MakeTextObject(nullptr, 0, 0, 1, text);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(modals.FontsSeen().size(), 1u);
    EXPECT_EQ(modals.FontsSeen()[0].MinPoints, 1);
    EXPECT_EQ(modals.FontsSeen()[0].MaxPoints, 99);
    EXPECT_EQ(modals.FontsSeen()[0].Font.FaceName, "Times New Roman");
    EXPECT_EQ(modals.FontsSeen()[0].Font.Height, 30);
    EXPECT_STREQ(o->Font.lfFaceName, "Liberation Sans");
    EXPECT_EQ(o->Font.lfHeight, -40);
    EXPECT_EQ(o->Font.lfWeight, 700);
    EXPECT_EQ(o->Font.lfItalic, 1);
    EXPECT_EQ(o->Font.lfUnderline, 0);
    EXPECT_EQ(o->Font.lfQuality, 2);
    EXPECT_EQ(o->Font.lfPitchAndFamily, 2);
    EXPECT_EQ(o->H, 40); // the fake draws a character height of 40 in 40 rows
    EXPECT_EQ(o->W, 4 * 20);
}

TEST_F(TextObjectsTest, ReturnAfterFontsConfirmsTheText) {
    TFontSpec answer;
    answer.FaceName = "Liberation Sans";
    answer.Height = -20;
    test::ScopedModalScript modals;
    modals
        .DialogActs("TEXTIN",
                    [](TDialog& d) {
                        d.TypeText(idTextInputText, "Rose");
                        d.SetFocus(idTextInputFonts); // a click on the button focuses it
                        d.Click(idTextInputFonts);
                        EXPECT_EQ(d.FocusedControl(), idTextInputText);
                        d.PressEnter();
                    })
        .Font(answer);
    const auto o = MakeTextObject(nullptr, 0, 0, 1, text);
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->Text, "Rose");
    EXPECT_STREQ(o->Font.lfFaceName, "Liberation Sans");
    EXPECT_TRUE(TextInputTemplate().Controls[2].Default) << "OK";
}

TEST_F(TextObjectsTest, EditingKeepsTheFontOnCancelButResetsTheBoxToTheExtent) {
    TDesignObject o;
    o.Kind = kObjectText;
    o.Font = DefaultTextFont();
    o.Font.lfHeight = 10;
    std::snprintf(o.Text, sizeof o.Text, "Abc");
    o.W = 99, o.H = 77; // resized earlier
    TFontSpec answer;
    answer.FaceName = "Liberation Mono";
    answer.Height = 20;
    test::ScopedModalScript modals;
    modals
        .Dialog("TEXTIN", IDCANCEL,
                [](TDialog& d) {
                    EXPECT_EQ(d.GetText(idTextInputText), "Abc");
                    d.TypeText(idTextInputText, "Other");
                    d.Click(idTextInputFonts);
                })
        .Font(answer);
    EXPECT_FALSE(EditTextObject(nullptr, o, text));
    EXPECT_STREQ(o.Text, "Abc");
    EXPECT_STREQ(o.Font.lfFaceName, "Times New Roman");
    EXPECT_EQ(o.Font.lfHeight, 10);
    EXPECT_EQ(o.W, 15);
    EXPECT_EQ(o.H, 10);

    test::ScopedModalScript again;
    again.Dialog("TEXTIN", IDOK, [](TDialog& d) { d.TypeText(idTextInputText, "Hello"); });
    EXPECT_TRUE(EditTextObject(nullptr, o, text));
    EXPECT_STREQ(o.Text, "Hello");
    EXPECT_EQ(o.W, 25);
}

struct TFitCase {
    const char* Name;
    int32_t W, H;
    int32_t MinHeight, MaxHeight;
    int16_t Height, Width;
};

void PrintTo(const TFitCase& c, std::ostream* os) {
    *os << c.Name;
}

class FitFontToBox : public ::testing::TestWithParam<TFitCase> {};

// The fake's text "AB" is 2 * (Width or Height / 2) wide and Height high,
// Height kept within MinHeight..MaxHeight.
TEST_P(FitFontToBox, LargestHeightThenLargestWidthThatFit) {
    const TFitCase& c = GetParam();
    test::TFakeTextSource text;
    text.MinHeight = c.MinHeight;
    text.MaxHeight = c.MaxHeight;
    TDesignObject o;
    o.Kind = kObjectText;
    o.Font = DefaultTextFont();
    std::snprintf(o.Text, sizeof o.Text, "AB");
    o.W = c.W, o.H = c.H;
    lw::FitFontToBox(o, text);
    EXPECT_EQ(o.Font.lfHeight, c.Height);
    EXPECT_EQ(o.Font.lfWidth, c.Width);
    EXPECT_EQ(o.W, c.W); // the box stays
    EXPECT_EQ(o.H, c.H);
    EXPECT_LE(text.Measured, 2 * (kFitFontLimit + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FitFontToBox,
    ::testing::Values(TFitCase{"Ordinary", 20, 10, 1, 1 << 30, 10, 10},
                      TFitCase{"OneCell", 1, 1, 1, 1 << 30, 1, 0},
                      TFitCase{"SmallerThanTheTextAtHeight1", 3, 2, 5, 1 << 30, 0, 1},
                      TFitCase{"Huge", 1000000, 1000000, 1, 1 << 30, kFitFontLimit, kFitFontLimit},
                      TFitCase{"FontStopsGrowing", 300, 200, 1, 50, kFitFontLimit, 150}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextObjectsTest, FittingDoesNothingToAPicture) {
    TDesignObject o;
    o.Kind = kObjectBitmap;
    o.Font.lfHeight = 12;
    o.W = 5, o.H = 5;
    lw::FitFontToBox(o, text);
    EXPECT_EQ(o.Font.lfHeight, 12);
    EXPECT_EQ(text.Measured, 0);
}

TEST_F(TextObjectsTest, FittingWithThePlatformFontsFillsTheBoxHeight) {
    TDesignObject o;
    o.Kind = kObjectText;
    o.Font = DefaultTextFont();
    std::snprintf(o.Text, sizeof o.Text, "Stitch");
    o.W = 60, o.H = 45;
    TTextSource& platform = PlatformTextSource();
    lw::FitFontToBox(o, platform);
    EXPECT_EQ(o.Font.lfHeight, 45);
    EXPECT_GT(o.Font.lfWidth, 0);
    const TSize e = TextObjectExtent(o, platform);
    EXPECT_LE(e.Width, 60);
    EXPECT_EQ(e.Height, 45);
    ++o.Font.lfWidth;
    EXPECT_GT(TextObjectExtent(o, platform).Width, 60);
}

} // namespace
} // namespace lw
