// File / Import through the design window with scripted dialogs: the whole
// command on a small picture, the size suggestion and the fit, the Max
// Colours rules, and every way of cancelling.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "images/picture_import.h"
#include "platform/core/png_io.h"
#include "platform/cursor.h"
#include "platform/timer.h"
#include "resources/dialogs_import.h"
#include "resources/dialogs_view.h"
#include "view/design_window_fixture.h"
#include "view/import_preview_dialog.h"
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
    // The design is the one lindwell-tool import makes of the picture at
    // `path` with 20 colours and these choices in a 150 x 100 design.
    void ExpectTheToolsDesign(const std::string& path, const TImportOptions& chosen,
                              const TDesignPalette& before) {
        int32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        std::string error;
        ASSERT_TRUE(ReadPng(path, &width, &height, &pixels, &error)) << error;
        const TRgbPicture picture{width, height, pixels};
        TDesign want;
        TDesignPalette wantPalette = before;
        ASSERT_TRUE(ApplyImportPattern(MakeImportPattern(picture, 150, 100, 20, chosen), 20, want,
                                       wantPalette, nullptr));
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 150; ++x)
                ASSERT_EQ(D().Stitch(x, y).UpperColour, want.Stitch(x, y).UpperColour)
                    << x << "," << y;
        EXPECT_EQ(W().Palette().Colours, wantPalette.Colours);
        EXPECT_EQ(W().Palette().Symbols, wantPalette.Symbols);
    }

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
        .Dialog("INTINPUT", IDOK, Answer("10"))
        .Dialog("IMPORTPREVIEW", IDOK, [](TDialog& d) {
            EXPECT_EQ(d.GetText(idPreviewColours), "10");
            EXPECT_TRUE(d.GetCheck(idCleanupNormal)) << "normal cleanup by default";
            EXPECT_TRUE(d.GetCheck(idBackgroundOff));
            EXPECT_EQ(d.GetText(idFiguresFirst), "Colours: 4");
        });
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
        .Dialog("INTINPUT", IDOK, Answer("40"))
        .Dialog("IMPORTPREVIEW", IDOK);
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
    script.OpenFile(path)
        .Dialog("DESSIZE", IDOK)
        .Dialog("INTINPUT", IDOK, Answer("many"))
        .Dialog("IMPORTPREVIEW", IDOK);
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
        .Message(kMaxColoursTooFew, kMaxColoursCaption, kErrorStyle, IDOK)
        .Dialog("IMPORTPREVIEW", IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_EQ(W().MaxColours, 3);
    // N = 3: the picture takes two entries.
    std::set<int> used;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            used.insert(D().Stitch(x, y).UpperColour);
    EXPECT_EQ(used, (std::set<int>{1, 2}));
}

// Every way out before the preview's OK leaves the design as it was: its
// stitches, size, palette, the display's colours and the last Max Colours.
struct TCancelCase {
    const char* Name;
    std::function<void(TModalScript&, const std::string& picture)> Script;
};

class ImportCancel : public ImportCommand, public testing::WithParamInterface<TCancelCase> {};

TEST_P(ImportCancel, LeavesTheDesignAsItWas) {
    const std::string path = WriteBands(dir_, 200, 150);
    Stitch(3, 3, 7);
    W().MaxColours = 12;
    const TDesignPalette palette = W().Palette();
    const TDeviceRgb shown = DisplayColourTable().DesignEntry(7);
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDNO);
    GetParam().Script(script, path);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(D().Stitch(3, 3).UpperColour, 7);
    EXPECT_EQ(D().Stitch(50, 50).UpperColour, 0);
    EXPECT_EQ(D().DesignWidth, 150);
    EXPECT_EQ(W().Palette().Colours, palette.Colours);
    EXPECT_EQ(W().Palette().Symbols, palette.Symbols);
    EXPECT_EQ(DisplayColourTable().DesignEntry(7), shown);
    EXPECT_EQ(W().MaxColours, 12);
}

auto Escape = [](TDialog& d) { d.PressEscape(); };

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportCancel,
    testing::Values(
        TCancelCase{"OpenDialog",
                    [](TModalScript& s, const std::string&) { s.OpenFile(std::nullopt, "*.*"); }},
        TCancelCase{"SizeDialog",
                    [](TModalScript& s, const std::string& p) {
                        s.OpenFile(p).Dialog("DESSIZE", IDCANCEL,
                                             [](TDialog& d) { d.Click(idSizeFirst + 2); });
                    }},
        TCancelCase{"SizeDialogEscape",
                    [](TModalScript& s, const std::string& p) {
                        s.OpenFile(p).DialogActs("DESSIZE", Escape);
                    }},
        TCancelCase{
            "MaxColours",
            [](TModalScript& s, const std::string& p) {
                s.OpenFile(p).Dialog("DESSIZE", IDOK).Dialog("INTINPUT", IDCANCEL, Answer("30"));
            }},
        TCancelCase{"MaxColoursEscape",
                    [](TModalScript& s, const std::string& p) {
                        s.OpenFile(p).Dialog("DESSIZE", IDOK).DialogActs("INTINPUT", Escape);
                    }},
        TCancelCase{"Preview",
                    [](TModalScript& s, const std::string& p) {
                        s.OpenFile(p)
                            .Dialog("DESSIZE", IDOK)
                            .Dialog("INTINPUT", IDOK, Answer("30"))
                            .Dialog("IMPORTPREVIEW", IDCANCEL, [](TDialog& d) {
                                d.Click(idBackgroundAuto);
                                d.TypeText(idPreviewColours, "5");
                            });
                    }},
        TCancelCase{"PreviewEscape",
                    [](TModalScript& s, const std::string& p) {
                        s.OpenFile(p)
                            .Dialog("DESSIZE", IDOK)
                            .Dialog("INTINPUT", IDOK, Answer("30"))
                            .DialogActs("IMPORTPREVIEW", Escape);
                    }}),
    [](const testing::TestParamInfo<TCancelCase>& info) { return std::string(info.param.Name); });

TEST_F(ImportCommand, CancelledSaveQuestionChangesNothing) {
    Stitch(3, 3, 7);
    TModalScript script;
    script.Message("Do you want to save?", "Pattern has changed", kQuestionStyle, IDCANCEL);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(D().Stitch(3, 3).UpperColour, 7);
}

// A picture with a white background touching the border, a black ring with
// white inside, and scattered red specks.
std::string WriteRing(const TScratchDir& dir) {
    std::vector<uint32_t> pixels(size_t(80) * 60, 0xFFFFFFu);
    for (int y = 10; y < 50; ++y)
        for (int x = 20; x < 60; ++x)
            if (x < 26 || x >= 54 || y < 16 || y >= 44) pixels[size_t(y) * 80 + x] = 0;
    for (const int i : {3 * 80 + 5, 55 * 80 + 70, 30 * 80 + 10, 30 * 80 + 40})
        pixels[size_t(i)] = 0xC01010u;
    const std::string path = dir.File("ring.png");
    std::string error;
    EXPECT_TRUE(WritePng(path, 80, 60, pixels.data(), &error)) << error;
    return path;
}

TEST_F(ImportCommand, PreviewChoicesChangeTheFiguresAndOkMakesThePatternShown) {
    const std::string path = WriteRing(dir_);
    TImportOptions chosen;
    chosen.Background = TBackground::Auto;
    chosen.Crop = TCropRect{0, 0, 70, 60};
    chosen.FabricCount = 18;
    TModalScript script;
    script.OpenFile(path)
        .Dialog("DESSIZE", IDOK)
        .Dialog("INTINPUT", IDOK, Answer("20"))
        .Dialog("IMPORTPREVIEW", IDOK, [](TDialog& d) {
            auto figure = [&d](int line) { return d.GetText(idFiguresFirst + line); };
            EXPECT_EQ(figure(0), "Colours: 2") << "the red specks are cleaned away";
            EXPECT_EQ(figure(1), "Stitches: 4800");
            d.Click(idCleanupOff);
            EXPECT_EQ(figure(0), "Colours: 3");
            EXPECT_NE(figure(2), "Isolated stitches per 1,000: 0.0");
            d.Click(idCleanupNormal);
            d.Click(idBackgroundAuto); // the white outside the ring is fabric
            EXPECT_EQ(figure(0), "Colours: 2");
            EXPECT_EQ(figure(1), "Stitches: " + std::to_string(4800 - 80 * 60 + 40 * 40));
            d.TypeText(idCropX + 2, "70"); // a crop needs all four
            EXPECT_EQ(d.GetText(idPictureSize), "Picture 80 x 60 pixels; pattern 80 x 60 stitches");
            d.TypeText(idCropX, "0");
            d.TypeText(idCropX + 1, "0");
            d.TypeText(idCropH, "60");
            EXPECT_EQ(d.GetText(idPictureSize), "Picture 70 x 60 pixels; pattern 70 x 60 stitches");
            d.TypeText(idFabricCount, "18");
            EXPECT_EQ(figure(4), "Fabric: 18-count");
        });
    const TDesignPalette before = W().Palette();
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_EQ(W().ImportChoices, chosen);

    ExpectTheToolsDesign(path, chosen, before);
    EXPECT_EQ(D().Fabric.Count, 18) << "the count the preview's sizes were for";
    EXPECT_NE(D().Stitch(30, 30).UpperColour, 0) << "the hole in the ring stays stitched";
    EXPECT_EQ(D().Stitch(2, 2).UpperColour, 0);
}

// Where a point of the whole 80 x 60 picture shows in the preview: the
// picture fits the control, centred.
TPoint OnPreview(const TDialog& d, double x, double y) {
    const TBitmap* preview = d.ControlBitmap(idPreviewPicture);
    EXPECT_NE(preview, nullptr);
    if (preview == nullptr) return {};
    const double scale = std::min(preview->Width() / 80.0, preview->Height() / 60.0);
    const int32_t left = (preview->Width() - int32_t(80 * scale)) / 2;
    const int32_t top = (preview->Height() - int32_t(60 * scale)) / 2;
    return {left + int32_t(std::lround(x * scale)), top + int32_t(std::lround(y * scale))};
}

bool IsBandPixel(uint8_t pixel) {
    return pixel == kPixelBlack || pixel == kPixelWhite;
}

TEST_F(ImportCommand, AClickInThePreviewLeavesThatColourAsFabric) {
    const std::string path = WriteRing(dir_);
    TModalScript script;
    script.OpenFile(path)
        .Dialog("DESSIZE", IDOK)
        .Dialog("INTINPUT", IDOK, Answer("20"))
        .Dialog("IMPORTPREVIEW", IDOK, [](TDialog& d) {
            // A click on cell (2, 2), in the white outside the ring.
            d.ClickAt(idPreviewPicture, OnPreview(d, 2.5, 2.5));
            EXPECT_TRUE(d.GetCheck(idBackgroundPicked));
            EXPECT_FALSE(d.GetCheck(idBackgroundOff));
        });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_EQ(W().ImportChoices.Background, TBackground::Colour);
    EXPECT_EQ(D().Stitch(2, 2).UpperColour, 0);
    EXPECT_NE(D().Stitch(22, 22).UpperColour, 0) << "the ring";
    EXPECT_NE(D().Stitch(30, 30).UpperColour, 0) << "the white inside the ring";
}

TEST_F(ImportCommand, ADragOnThePreviewSetsTheCropAndTheFieldsFollow) {
    const std::string path = WriteRing(dir_);
    TModalScript script;
    script.OpenFile(path)
        .Dialog("DESSIZE", IDOK)
        .Dialog("INTINPUT", IDOK, Answer("20"))
        .Dialog("IMPORTPREVIEW", IDOK, [](TDialog& d) {
            const TBitmap& preview = *d.ControlBitmap(idPreviewPicture);
            auto crop = [&d] {
                std::string s;
                for (int32_t i = 0; i < 4; ++i)
                    s += (i > 0 ? "," : "") + d.GetText(idCropX + i);
                return s;
            };
            // While the button is held the band shows and nothing changes.
            const TPoint from = OnPreview(d, 10, 5), to = OnPreview(d, 50, 45);
            d.PressAt(idPreviewPicture, from);
            d.MoveTo(idPreviewPicture, to);
            EXPECT_TRUE(IsBandPixel(preview.Pixel((from.X + to.X) / 2, from.Y)));
            EXPECT_TRUE(IsBandPixel(preview.Pixel(to.X - 1, (from.Y + to.Y) / 2)));
            EXPECT_EQ(crop(), ",,,");
            d.ReleaseAt(idPreviewPicture, to);
            EXPECT_EQ(crop(), "10,5,40,40");
            EXPECT_EQ(d.GetText(idPictureSize), "Picture 40 x 40 pixels; pattern 40 x 40 stitches");
            EXPECT_FALSE(d.GetCheck(idBackgroundPicked)) << "a drag picks no colour";
            // The crop stays marked, the picture around it stippled grey.
            EXPECT_TRUE(IsBandPixel(preview.Pixel((from.X + to.X) / 2, from.Y)));
            const TPoint outside = OnPreview(d, 70, 30);
            EXPECT_TRUE(preview.Pixel(outside.X, outside.Y) == kPixelGrey ||
                        preview.Pixel(outside.X + 1, outside.Y) == kPixelGrey);
            const TPoint ring = OnPreview(d, 22.5, 22.5);
            const TDeviceRgb shown = DisplayColourTable().Rgb(preview.Pixel(ring.X, ring.Y));
            EXPECT_LT(shown.Red + shown.Green + shown.Blue, 120) << "the pattern in its place";

            // A new drag is a crop of the whole picture again, beyond its
            // edges too; the typed fields go on working.
            d.DragAt(idPreviewPicture, OnPreview(d, -5, -5), OnPreview(d, 90, 30));
            EXPECT_EQ(crop(), "0,0,80,30");
            d.TypeText(idCropX + 1, "20");
            EXPECT_EQ(d.GetText(idPictureSize), "Picture 80 x 30 pixels; pattern 80 x 30 stitches");
            d.DragAt(idPreviewPicture, OnPreview(d, 60, 50), OnPreview(d, 15, 5));
            EXPECT_EQ(crop(), "15,5,45,45") << "dragged up and left";
            d.ClickAt(idPreviewPicture, OnPreview(d, 16.5, 30.5)); // the white outside the ring
            EXPECT_TRUE(d.GetCheck(idBackgroundPicked)) << "a click still picks";
            EXPECT_EQ(crop(), "15,5,45,45");
        });
    const TDesignPalette before = W().Palette();
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    TImportOptions chosen;
    chosen.Background = TBackground::Colour;
    chosen.BackgroundColour = W().ImportChoices.BackgroundColour;
    chosen.Crop = TCropRect{15, 5, 45, 45};
    EXPECT_EQ(W().ImportChoices, chosen);
    ExpectTheToolsDesign(path, chosen, before);
    EXPECT_EQ(D().Stitch(1, 25).UpperColour, 0) << "the picked white, left as fabric";
    EXPECT_NE(D().Stitch(7, 17).UpperColour, 0) << "the ring";
    EXPECT_NE(D().Stitch(15, 25).UpperColour, 0) << "the white inside the ring";
    EXPECT_EQ(D().Stitch(45, 25).UpperColour, 0) << "nothing beyond the 45 x 45 crop";
}

// A crop beside the 80 x 60 picture is named, not shown as the whole
// picture, and OK refuses it with focus on the field at fault.
struct TCropOffCase {
    const char* Name;
    TCropRect Crop;
    int32_t Fault; // the field at fault
};

class ImportCropOff : public ImportCommand, public testing::WithParamInterface<TCropOffCase> {};

TEST_P(ImportCropOff, IsNamedAndRefusedOnOk) {
    const TCropOffCase& c = GetParam();
    const std::string path = WriteRing(dir_);
    const std::string fault = "The crop " + std::to_string(c.Crop.X) + "," +
                              std::to_string(c.Crop.Y) + "," + std::to_string(c.Crop.Width) + "," +
                              std::to_string(c.Crop.Height) + " lies outside the 80 x 60 picture";
    TModalScript script;
    script.OpenFile(path)
        .Dialog("DESSIZE", IDOK)
        .Dialog("INTINPUT", IDOK, Answer("20"))
        .DialogActs("IMPORTPREVIEW",
                    [&](TDialog& d) {
                        const int32_t values[] = {c.Crop.X, c.Crop.Y, c.Crop.Width, c.Crop.Height};
                        for (int32_t i = 0; i < 4; ++i)
                            d.TypeText(idCropX + i, std::to_string(values[i]));
                        EXPECT_EQ(d.GetText(idPictureSize), fault);
                        d.SetFocus(idCropH);
                        d.Click(IDOK);
                        EXPECT_TRUE(d.IsRunning()) << "the crop is refused";
                        EXPECT_EQ(d.FocusedControl(), c.Fault);
                        d.TypeText(c.Fault, "10");
                        EXPECT_EQ(d.GetText(idPictureSize),
                                  "Picture " + std::to_string(c.Crop.Width) + " x " +
                                      std::to_string(c.Crop.Height) + " pixels; pattern " +
                                      std::to_string(c.Crop.Width) + " x " +
                                      std::to_string(c.Crop.Height) + " stitches");
                        d.Click(IDOK);
                    })
        .Message(fault, kPreviewCaption, kErrorStyle, IDOK);
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    TCropRect kept = c.Crop;
    (c.Fault == idCropX ? kept.X : kept.Y) = 10;
    EXPECT_EQ(W().ImportChoices.Crop, kept);
}

INSTANTIATE_TEST_SUITE_P(
    Crops, ImportCropOff,
    testing::Values(TCropOffCase{"RightOfThePicture", {80, 0, 20, 30}, idCropX},
                    TCropOffCase{"JustBelowThePicture", {5, 60, 45, 30}, idCropX + 1},
                    TCropOffCase{"FarBelowThePicture", {0, 200, 20, 30}, idCropX + 1}),
    [](const testing::TestParamInfo<TCropOffCase>& info) { return std::string(info.param.Name); });

TEST_F(ImportCommand, APressThatHardlyMovesIsAClickThatPicksTheBackground) {
    const std::string path = WriteRing(dir_);
    TModalScript script;
    script.OpenFile(path)
        .Dialog("DESSIZE", IDOK)
        .Dialog("INTINPUT", IDOK, Answer("20"))
        .Dialog("IMPORTPREVIEW", IDOK, [](TDialog& d) {
            const TPoint at = OnPreview(d, 2.5, 2.5);
            d.PressAt(idPreviewPicture, at);
            d.MoveTo(idPreviewPicture, {at.X + 2, at.Y + 1});
            d.ReleaseAt(idPreviewPicture, {at.X + 2, at.Y + 1});
            EXPECT_TRUE(d.GetCheck(idBackgroundPicked));
            EXPECT_EQ(d.GetText(idCropX + 2), "");
        });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_EQ(W().ImportChoices.Background, TBackground::Colour);
    EXPECT_FALSE(W().ImportChoices.Crop.has_value());
    EXPECT_EQ(D().Stitch(2, 2).UpperColour, 0);
}

TEST_F(ImportCommand, ALargePatternIsMadeWhileTheWindowGoesOn) {
    const std::string path = WriteBands(dir_, 700, 500);
    TManualTimerClock clock;
    TModalScript script;
    script.OpenFile(path)
        .Dialog("DESSIZE", IDOK, [](TDialog& d) { d.Click(idSizeFirst + 4); }) // 600 X 400
        .Dialog("INTINPUT", IDOK, Answer("10"))
        .Dialog("IMPORTPREVIEW", IDOK, [&clock](TDialog& d) {
            EXPECT_EQ(d.GetText(idFiguresFirst).rfind(kPreviewBusy, 0), 0u);
            EXPECT_FALSE(d.IsControlEnabled(IDOK));
            d.Click(IDOK); // not before the pattern is shown
            EXPECT_TRUE(d.IsRunning());
            d.Click(idCleanupOff); // a change while it works: made again after it
            for (int i = 0; i < 2000 && !d.IsControlEnabled(IDOK); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                clock.Advance(kPreviewPollMs);
            }
            ASSERT_TRUE(d.IsControlEnabled(IDOK));
            EXPECT_EQ(d.GetText(idFiguresFirst), "Colours: 4");
            EXPECT_EQ(d.GetText(idPictureSize),
                      "Picture 700 x 500 pixels; pattern 560 x 400 stitches");
        });
    EXPECT_EQ(Scripted(script, [&] { W().ChooseMenuItem(cmImport); }), "");
    EXPECT_EQ(D().DesignWidth, 600);
    EXPECT_EQ(W().ImportChoices.Cleanup, TCleanup::Off);
    EXPECT_NE(D().Stitch(559, 399).UpperColour, 0);
    EXPECT_EQ(D().Stitch(560, 0).UpperColour, 0);
}

} // namespace
} // namespace lw::test
