// File / Import through the design window with scripted dialogs: the whole
// command on a small picture, the size suggestion and the fit, the Max
// Colours rules, and every way of cancelling.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "images/picture_import.h"
#include "platform/cursor.h"
#include "platform/png_io.h"
#include "resources/dialogs_import.h"
#include "resources/dialogs_view.h"
#include "view/design_window_fixture.h"
#include "view/max_colours_dialog.h"

namespace lw::test {
namespace {

constexpr uint32_t kQuestionStyle = MB_YESNOCANCEL | MB_ICONQUESTION;
constexpr uint32_t kErrorStyle = MB_OK | MB_ICONEXCLAMATION;

// Four vertical bands: white, red, a DMC blue, black.
constexpr uint32_t kBands[] = {0xFFFFFF, 0xE01010, 0x4A7FC0, 0x000000};

std::string WriteBands(const TScratchDir& dir, int w, int h) {
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * w + x] = kBands[x * 4 / w];
    const std::string path = dir.File("bands.png");
    std::string error;
    EXPECT_TRUE(WritePng(path, w, h, pixels.data(), &error)) << error;
    return path;
}

TModalScript::TDialogAction Answer(const std::string& text) {
    return [text](TDialog& d) {
        EXPECT_EQ(d.GetText(idMaxColours), "") << "the edit starts empty";
        d.TypeText(idMaxColours, text);
    };
}

bool IsChartColour(TRgb c) {
    const auto dmc = DmcColours();
    return std::find(dmc.begin(), dmc.end(), c) != dmc.end();
}

class ImportCommand : public DesignWindowTest {
protected:
    TScratchDir dir_;
};

TEST_F(ImportCommand, SmallPictureBecomesAStitchedDesignOfThreadColours) {
    const std::string path = WriteBands(dir_, 100, 60);
    TModalScript script;
    script.OpenFile(path, "*.*")
        .Dialog("DESSIZE", IDOK,
                [](TDialog& d) {
                    // 100 x 60 fits the first size, 150 X 100.
                    EXPECT_TRUE(d.GetCheck(idSizeFirst));
                })
        .Dialog("INTINPUT", IDOK, Answer("10"));
    // The palette changes in the middle of the work: the wait cursor is up.
    std::vector<int> waitDepths;
    const int token =
        W().Palette().Subscribe([&](const void*) { waitDepths.push_back(WaitCursorDepth()); });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    W().Palette().Unsubscribe(token);
    ASSERT_FALSE(waitDepths.empty());
    for (int depth : waitDepths)
        EXPECT_GT(depth, 0);
    EXPECT_EQ(WaitCursorDepth(), 0);
    ASSERT_EQ(D().DesignWidth, 150);
    ASSERT_EQ(D().DesignHeight, 100);
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(W().MaxColours, 10);
    for (int32_t y = 0; y < D().DesignHeight; ++y)
        for (int32_t x = 0; x < D().DesignWidth; ++x) {
            const TStitchCell& c = D().Stitch(x, y);
            ASSERT_EQ(c.UpperColour, c.LowerColour) << x << "," << y;
            if (x < 100 && y < 60) {
                // White is stitched too: only cells outside the picture are empty.
                ASSERT_NE(c.UpperColour, 0) << x << "," << y;
                ASSERT_LE(c.UpperColour, 9) << x << "," << y;
                ASSERT_TRUE(IsChartColour(W().Palette().ColourOf(c.UpperColour)));
            } else {
                ASSERT_EQ(c.UpperColour, 0) << x << "," << y;
            }
        }
    // Each band is one entry, each a different thread; white is the nearest
    // thread to white.
    std::set<int> entries;
    for (int band = 0; band < 4; ++band)
        entries.insert(D().Stitch(band * 25 + 10, 30).UpperColour);
    EXPECT_EQ(entries.size(), 4u);
    const TRgb white = W().Palette().ColourOf(D().Stitch(5, 5).UpperColour);
    EXPECT_EQ(white, DmcColours()[NearestColourIndex(DmcColours(), {255, 255, 254})]);
    // The screen shows the new design after the one repaint.
    Settle();
}

TEST_F(ImportCommand, PictureIsFittedIntoTheChosenSizeWithoutEnlarging) {
    const std::string path = WriteBands(dir_, 450, 350);
    TModalScript script;
    script.OpenFile(path, "*.*")
        .Dialog("DESSIZE", IDOK,
                [](TDialog& d) {
                    EXPECT_TRUE(d.GetCheck(idSizeFirst + 4)) << "600 X 400 holds 450 x 350";
                    d.Click(idSizeFirst + 2); // 300 X 200
                })
        .Dialog("INTINPUT", IDOK, Answer("40"));
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    ASSERT_EQ(D().DesignWidth, 300);
    // 450 x 350 into 300 x 200 is 257 x 200.
    EXPECT_NE(D().Stitch(256, 199).UpperColour, 0);
    EXPECT_EQ(D().Stitch(257, 0).UpperColour, 0);
    EXPECT_EQ(D().Stitch(299, 100).UpperColour, 0);
}

TEST_F(ImportCommand, InvalidMaxColoursMeans219AndWidensTheCellCache) {
    const std::string path = WriteBands(dir_, 40, 40);
    W().Palette().SetColour(219, {127, 127, 127});
    TModalScript script;
    script.OpenFile(path).Dialog("DESSIZE", IDOK).Dialog("INTINPUT", IDOK, Answer("many"));
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_EQ(W().MaxColours, 219); // 256, capped
    EXPECT_EQ(W().CellImages().CellCacheTop, 219);
    // MatchToChart(219) also matched the grey grid entry to a thread.
    EXPECT_TRUE(IsChartColour(W().Palette().ColourOf(219)));
}

TEST_F(ImportCommand, MaxColoursBelowOneIsRefusedAndTheDialogStaysOpen) {
    const std::string path = WriteBands(dir_, 40, 40);
    TModalScript script;
    script.OpenFile(path)
        .Dialog("DESSIZE", IDOK)
        .DialogActs("INTINPUT",
                    [](TDialog& d) {
                        d.TypeText(idMaxColours, "0");
                        d.Click(IDOK);
                        EXPECT_TRUE(d.IsRunning()) << "0 is refused";
                        d.TypeText(idMaxColours, "-3");
                        d.Click(IDOK);
                        EXPECT_TRUE(d.IsRunning()) << "-3 is refused";
                        d.TypeText(idMaxColours, "3");
                        d.Click(IDOK);
                    })
        .Message(kMaxColoursTooFew, kMaxColoursCaption, kErrorStyle, IDOK)
        .Message(kMaxColoursTooFew, kMaxColoursCaption, kErrorStyle, IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_EQ(W().MaxColours, 3);
    // N = 3: the picture takes two entries.
    std::set<int> used;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            used.insert(D().Stitch(x, y).UpperColour);
    EXPECT_EQ(used, (std::set<int>{1, 2}));
}

TEST_F(ImportCommand, ClosedMaxColoursKeepsTheLastAnswer) {
    const std::string path = WriteBands(dir_, 40, 40);
    W().MaxColours = 2;
    TModalScript script;
    script.OpenFile(path).Dialog("DESSIZE", IDOK).Dialog("INTINPUT", IDCANCEL);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_EQ(W().MaxColours, 2);
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(D().Stitch(0, 0).UpperColour, 1); // N = 2: one entry
    EXPECT_EQ(D().Stitch(39, 39).UpperColour, 1);
}

TEST_F(ImportCommand, ClosedMaxColoursBeforeAnyImportEndsWithTheEmptyDesign) {
    const std::string path = WriteBands(dir_, 40, 40);
    TModalScript script;
    script.OpenFile(path).Dialog("DESSIZE", IDOK).Dialog("INTINPUT", IDCANCEL);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(D().Stitch(0, 0).UpperColour, 0);
}

TEST_F(ImportCommand, CancelledSizeDialogKeepsTheSizeAndGoesOn) {
    const std::string path = WriteBands(dir_, 200, 150);
    TModalScript script;
    script.OpenFile(path).Dialog("DESSIZE", IDCANCEL).Dialog("INTINPUT", IDOK, Answer("5"));
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    ASSERT_EQ(D().DesignWidth, 150);
    // 200 x 150 fitted into 150 x 100: 133 x 100.
    EXPECT_NE(D().Stitch(132, 99).UpperColour, 0);
    EXPECT_EQ(D().Stitch(133, 0).UpperColour, 0);
}

TEST_F(ImportCommand, CancelledSaveQuestionChangesNothing) {
    Stitch(3, 3, 7);
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDCANCEL);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(D().Stitch(3, 3).UpperColour, 7);
}

TEST_F(ImportCommand, CancelledOpenDialogLeavesTheNewEmptyDesign) {
    Stitch(3, 3, 7);
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDNO)
        .OpenFile(std::nullopt, "*.*");
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(D().Stitch(3, 3).UpperColour, 0);
}

TEST_F(ImportCommand, UnreadablePictureSaysFormatNotRecognised) {
    const std::string path = dir_.File("notes.png");
    std::ofstream(path) << "not a picture at all";
    TModalScript script;
    script.OpenFile(path).Message("Error:Format not recognised", "error loading file", kErrorStyle,
                                  IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(WaitCursorDepth(), 0);
}

} // namespace
} // namespace lw::test
