// Memory shortage never ends the program: view commands, a window resize and
// a palette change while no picture can be made (the allocation seam's
// picture plan) leave the design and Modified as they were, show "Lindwell -
// Out of Memory", and the window paints as a fresh window would once memory
// is back.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "design_window_fixture.h"
#include "model/memory.h"
#include "platform/core/out_of_memory.h"
#include "resources/dialogs_view.h"
#include "view/window_title.h"

namespace lw::test {
namespace {

// The design's bytes, to see that nothing changed.
std::vector<uint8_t> DesignBytes(TDesign& d) {
    std::vector<uint8_t> bytes;
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            const TStitchCell& c = d.Stitch(x, y);
            bytes.insert(bytes.end(), {c.UpperColour, c.LowerColour, c.Diagonal, d.Back(x, y)});
        }
    return bytes;
}

struct TShortageCase {
    const char* Name;
    // Runs the step while pictures cannot be made.
    std::function<void(TDesignWindow&)> Step;
    // Whether the step itself changes the design (a palette change does).
    bool Modifies = false;
};

void PrintTo(const TShortageCase& c, std::ostream* os) {
    *os << c.Name;
}

const TShortageCase kShortageCases[] = {
    {"Zoom", [](TDesignWindow& w) { w.ChooseMenuItem(cmZoomFirst + 5); }},
    {"ZoomPosted",
     [](TDesignWindow& w) {
         // Through the event loop, as the tool window sends it.
         w.PostMessage(um_SelectCommand, cmZoomFirst + 4, 0);
         ProcessPendingEvents();
     }},
    {"Aspect",
     [](TDesignWindow& w) {
         TModalScript script;
         script.Dialog("ASPECT", IDOK, [](TDialog& d) {
             d.SetText(idAspectX, "3");
             d.SetText(idAspectY, "1");
         });
         EXPECT_EQ(Scripted(script, [&] { w.ChooseMenuItem(cmAspectRatio); }), "");
     }},
    {"Blocks", [](TDesignWindow& w) { w.ChooseMenuItem(cmBlocks); }},
    {"BlocksThenCrosses",
     [](TDesignWindow& w) {
         w.ChooseMenuItem(cmBlocks);
         ProcessPendingEvents();
         w.ChooseMenuItem(cmCrosses);
     }},
    {"WindowResize",
     [](TDesignWindow& w) {
         const TRect frame = w.WindowRect();
         const TRect client = w.ClientRect();
         w.Move(TRect::FromSize(frame.Left, frame.Top, client.Width() + 60, client.Height() + 40));
     }},
    {"PaletteChange",
     [](TDesignWindow& w) {
         // Entry 5 turns pure white: the paint's images of it are made anew.
         w.Palette().SetColour(5, {255, 255, 255});
         w.Palette().AnnounceChange(nullptr);
         w.Invalidate(true);
     },
     true},
};

class DesignWindowMemory : public DesignWindowTest,
                           public ::testing::WithParamInterface<TShortageCase> {
protected:
    // The screen as a fresh paint of the whole window draws it now.
    TBitmap FreshPaint() {
        const TRect all = W().ClientRect();
        TBitmap fresh(all.Width(), all.Height(), 0);
        W().EraseBackground(fresh, all);
        W().Paint(fresh, all);
        return fresh;
    }
};

TEST_P(DesignWindowMemory, KeepsTheDesignAndWorksOnceMemoryIsBack) {
    const TShortageCase& c = GetParam();
    Stitch(10, 10, 5);
    Stitch(11, 10, 3);
    D().Stitch(12, 10) = {5, 3, 0, 0};
    D().Back(11, 11) = bsTop | bsFall;
    D().Modified = false;
    Settle();
    const std::vector<uint8_t> before = DesignBytes(D());
    const int64_t caught = CaughtOutOfMemoryCount();
    {
        TPictureFailureScope noPictures;
        c.Step(W());
        Settle();
        EXPECT_GT(FailedPictureCount(), 0) << "the step needed pictures";
    }
    EXPECT_EQ(W().Title(), kOutOfMemoryTitle);
    EXPECT_EQ(DesignBytes(D()), before);
    EXPECT_EQ(D().Modified, c.Modifies);
    EXPECT_EQ(W().AboutBoxCount, 1) << "the start-up ran once";
    EXPECT_GE(CaughtOutOfMemoryCount(), caught);

    // Memory is back: the next paint draws everything, as a fresh one would.
    W().Invalidate(true);
    Settle();
    EXPECT_EQ(W().Title(), DesignWindowTitle({}, D().Modified)) << "the design's title again";
    EXPECT_TRUE(W().CellImages().CellCacheValid);
    EXPECT_EQ(W().Screen().Width(), W().ClientRect().Width());
    EXPECT_TRUE(W().Screen() == FreshPaint());
    EXPECT_EQ(DesignBytes(D()), before);
    EXPECT_EQ(W().AboutBoxCount, 1);
    const TBitmap* image = W().CellImages().CachedImage(1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), V().CellWidth);
}

INSTANTIATE_TEST_SUITE_P(Steps, DesignWindowMemory, ::testing::ValuesIn(kShortageCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A stroke while no picture can be made changes the cells (they are the
// design) and reports the faces it could not paint.
TEST_F(DesignWindowTest, AShortageDuringThePaintEndsOnlyThePaint) {
    Stitch(4, 4, 2);
    D().Modified = false;
    {
        TPictureFailureScope noPictures;
        W().ChooseMenuItem(cmZoomFirst + 2);
        W().Invalidate(true);
        W().UpdateWindow(); // the paint runs out of memory halfway
        EXPECT_EQ(W().Title(), kOutOfMemoryTitle);
        EXPECT_TRUE(W().Started());
    }
    EXPECT_FALSE(D().Modified);
    W().Invalidate(true);
    Settle();
    EXPECT_EQ(W().Title(), DesignWindowTitle({}, false));
    EXPECT_EQ(D().Stitch(4, 4).UpperColour, 2) << "the design was not cleared again";
}

// The first paint runs the start-up once, also when it runs out of memory on
// the way: the About box comes once, the design is cleared once.
TEST(DesignWindowStartUp, RunsOnceAlsoWithoutMemoryForPictures) {
    ASSERT_TRUE(EnsureGuiApplication());
    TModalScript strict;
    TModalRunnerScope scope(strict);
    TModalScript start;
    start.Dialog("ABOUTBOXB", IDOK);
    std::unique_ptr<TDesignWindow> window;
    const std::string report = Scripted(start, [&] {
        window = std::make_unique<TDesignWindow>();
        ASSERT_TRUE(window->Create());
        TPictureFailureScope noPictures; // from the first paint on
        window->UpdateWindow();
        ProcessPendingEvents();
        EXPECT_GT(FailedPictureCount(), 0);
    });
    EXPECT_EQ(report, "");
    ASSERT_TRUE(window->Started());
    EXPECT_EQ(window->AboutBoxCount, 1);
    EXPECT_EQ(window->Title(), kOutOfMemoryTitle);
    // Later paints draw, and start nothing again (the strict script would
    // fail on a second About box).
    TStitchCell& cell = window->Design().Stitch(3, 3);
    cell.UpperColour = cell.LowerColour = 4;
    window->Invalidate(true);
    window->UpdateWindow();
    ProcessPendingEvents();
    EXPECT_EQ(window->AboutBoxCount, 1);
    EXPECT_EQ(window->Design().Stitch(3, 3).UpperColour, 4);
    EXPECT_EQ(window->Title(), DesignWindowTitle({}, window->Design().Modified));
    EXPECT_TRUE(window->CellImages().CellCacheValid);
    window->Design().Modified = false;
    window.reset();
    ProcessPendingEvents();
    EXPECT_EQ(strict.Report(), "");
}

} // namespace
} // namespace lw::test
