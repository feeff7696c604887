// The tool window: its column of pictures with the current tool inverted, the
// blank tiles, clicks, keys, the layout and showing and hiding it.
#include "resources/bitmaps.h"
#include "tools/tool_window.h"
#include "tools_fixture.h"
#include "view/program_pictures.h"

namespace lw::test {
namespace {

class ToolWindowTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        tools_ = ToolWindowOf(W());
        ASSERT_NE(tools_, nullptr);
        Settle();
    }
    const TBitmap& Column() { return tools_->Screen(); }

    // Whether button n shows its picture, inverted or plain.
    ::testing::AssertionResult ButtonShows(int32_t n, bool inverted) {
        const TBitmap picture = ScreenPicture(ToolBitmap(n + 1));
        for (int32_t y = 0; y < kToolButtonSide; ++y)
            for (int32_t x = 0; x < kToolButtonSide; ++x) {
                const uint8_t want = inverted ? 255 - picture.Pixel(x, y) : picture.Pixel(x, y);
                const uint8_t got = Column().Pixel(x, 24 * n + 1 + y);
                if (got != want)
                    return ::testing::AssertionFailure()
                           << "button " << n << " pixel " << x << "," << y << " is " << int(got);
            }
        return ::testing::AssertionSuccess();
    }

    TToolWindow* tools_ = nullptr;
};

TEST_F(ToolWindowTest, ShowsAPicturePerToolWithTheCurrentToolInvertedAndBlankTilesBelow) {
    EXPECT_TRUE(tools_->IsVisible());
    EXPECT_EQ(Column().Width(), V().GridMargin);
    EXPECT_EQ(Column().Height(), W().ClientRect().Height());
    EXPECT_TRUE(ButtonShows(0, true));
    for (int32_t n = 1; n < kToolCount; ++n)
        EXPECT_TRUE(ButtonShows(n, false));
    for (int32_t n = 0; n < kToolCount; ++n) {
        EXPECT_EQ(Column().Pixel(5, 24 * n), kPixelBlack) << "the gap above button " << n;
        EXPECT_EQ(Column().Pixel(23, 24 * n + 5), kPixelBlack) << "right of button " << n;
    }
    // Blank tiles from y = 24 * 22 + 1 = 529 on, every 24 pixels, down to
    // the bottom.
    const TBitmap blank = ScreenPicture(BlankToolBitmap());
    ASSERT_EQ(kToolCount, 22);
    ASSERT_GT(Column().Height(), 24 * (kToolCount + 1) + 1);
    for (int32_t top = 24 * kToolCount + 1; top + 24 <= Column().Height(); top += 24)
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 24; ++x)
                ASSERT_EQ(Column().Pixel(x, top + y), blank.Pixel(x, y))
                    << top << ":" << x << "," << y;
}

TEST_F(ToolWindowTest, AClickChoosesTheButtonsToolAndTheMenuFollows) {
    tools_->LButtonDown({5, 24 * 3}, MK_LBUTTON); // the gap above button 3
    EXPECT_EQ(W().CurrentTool, 3);
    EXPECT_TRUE(W().IsMenuItemChecked(cmToolFirst + 3));
    EXPECT_FALSE(W().IsMenuItemChecked(cmToolFirst + 0));
    Settle();
    EXPECT_TRUE(ButtonShows(3, true));
    EXPECT_TRUE(ButtonShows(0, false));
    tools_->LButtonDown({5, 24 * 15 + 23}, MK_LBUTTON);
    EXPECT_EQ(W().CurrentTool, 15);
    // The buttons of the part and point stitch tools follow Undo's.
    for (const int32_t tool :
         {toolQuarter, toolPetite, toolTentFall, toolTentRise, toolKnot, toolBead}) {
        tools_->LButtonDown({5, 24 * tool + 12}, MK_LBUTTON);
        EXPECT_EQ(W().CurrentTool, tool);
        EXPECT_TRUE(W().IsMenuItemChecked(cmToolFirst + tool));
        Settle();
        EXPECT_TRUE(ButtonShows(tool, true));
    }
    // The blank tiles and the right button choose nothing.
    tools_->LButtonDown({5, 24 * kToolCount + 2}, MK_LBUTTON);
    tools_->LButtonDown({5, 24 * (kToolCount + 3)}, MK_LBUTTON);
    tools_->RButtonDown({5, 24 * 2}, MK_RBUTTON);
    EXPECT_EQ(W().CurrentTool, toolBead);
    EXPECT_TRUE(W().IsMenuItemChecked(cmToolFirst + toolBead));
    EXPECT_FALSE(W().IsMenuItemChecked(cmToolFirst + 15));
}

TEST_F(ToolWindowTest, ChoosingFromTheMenuInvertsThatButtonAndRestoresThePrevious) {
    W().ChooseMenuItem(cmToolFirst + 11);
    Settle();
    EXPECT_TRUE(ButtonShows(11, true));
    EXPECT_TRUE(ButtonShows(0, false));
    W().ChooseMenuItem(cmToolFirst + 9);
    Settle();
    EXPECT_TRUE(ButtonShows(9, true));
    EXPECT_TRUE(ButtonShows(11, false));
}

TEST_F(ToolWindowTest, InsertPressesTheButtonUnderThePointerAndArrowsMoveItByAPixel) {
    tools_->SetCursorPos({6, 24 * 3 + 10});
    ASSERT_EQ(tools_->CursorPos(), (TPoint{6, 24 * 3 + 10}));
    tools_->KeyDown(VK_INSERT, 0);
    EXPECT_EQ(W().CurrentTool, 3);
    tools_->KeyDown(VK_DELETE, 0); // the right button: nothing
    EXPECT_EQ(W().CurrentTool, 3);
    struct TKeyCase {
        int32_t Key;
        TPoint Step;
    };
    const TKeyCase keys[] = {{VK_LEFT, {-1, 0}}, {VK_UP, {0, -1}},    {VK_RIGHT, {1, 0}},
                             {VK_DOWN, {0, 1}},  {VK_PRIOR, {1, -1}}, {VK_NEXT, {1, 1}},
                             {VK_END, {-1, 1}},  {VK_HOME, {-1, -1}}};
    for (const TKeyCase& k : keys) {
        const TPoint at = tools_->CursorPos();
        tools_->KeyDown(k.Key, 0);
        EXPECT_EQ(tools_->CursorPos(), (TPoint{at.X + k.Step.X, at.Y + k.Step.Y})) << k.Key;
    }
}

TEST_F(ToolWindowTest, FollowsTheGridMarginAndTheWindowsHeight) {
    V().SetAspect(5, 1);
    W().Command(cmZoomFirst + 3); // 40 x 8 pixel cells: a margin of 40
    Settle();
    ASSERT_EQ(V().GridMargin, 40);
    EXPECT_EQ(Column().Width(), 40);
    EXPECT_EQ(Column().Height(), W().ClientRect().Height());
    EXPECT_TRUE(ButtonShows(0, true));
    for (int32_t x = 24; x < 40; ++x)
        EXPECT_EQ(Column().Pixel(x, 100), kPixelBlack) << x;
}

TEST_F(ToolWindowTest, HidingAndShowingFromTheMenuAndClosingOnlyHides) {
    W().ChooseMenuItem(cmToolWindowHide);
    EXPECT_FALSE(tools_->IsVisible());
    EXPECT_FALSE(W().ToolWindowShown);
    Settle(); // the paint's layout does not bring it back
    EXPECT_FALSE(tools_->IsVisible());
    W().ChooseMenuItem(cmToolWindowShow);
    EXPECT_TRUE(tools_->IsVisible());
    EXPECT_TRUE(W().IsMenuItemChecked(cmToolWindowShow));
    EXPECT_FALSE(tools_->CloseWindow());
    EXPECT_FALSE(tools_->IsVisible());
    EXPECT_TRUE(tools_->IsCreated());
    EXPECT_TRUE(W().IsMenuItemChecked(cmToolWindowHide));
}

} // namespace
} // namespace lw::test
