#include "render/object_frame.h"

#include <gtest/gtest.h>

#include "render/view_fixture.h"

namespace lw {
namespace {

using test::ViewFixture;

TEST(ObjectFrame, IsATwoPixelBlackOutlineInsideTheObjectsCells) {
    ViewFixture f;
    f.PaintAll();
    TDesignObject object;
    object.X = 2, object.Y = 3, object.W = 4, object.H = 2;
    EXPECT_EQ(ObjectFrameRect(object, f.view), (TRect{36, 18, 60, 30}));
    ShowObjectFrame(f.dc, object, true, f.view);
    EXPECT_EQ(f.Picture(35, 17, 4, 4), (std::vector<std::string>{
                                           ".|..",
                                           "|###",
                                           ".###",
                                           ".##.",
                                       }));
    EXPECT_EQ(f.Picture(57, 27, 4, 4), (std::vector<std::string>{
                                           ".##|",
                                           "###|",
                                           "###|",
                                           "||||",
                                       }));
    EXPECT_EQ(f.Pixel(45, 22), DesignPixel(0)) << "no fill";
}

TEST(ObjectFrame, FollowsTheScrollPositionAndTheCellSize) {
    ViewFixture f;
    f.view.SetAspect(2, 1);
    f.view.SetZoom(3); // 16 x 8, margin 32
    f.view.XPos = 1;
    f.view.YPos = 2;
    TDesignObject object;
    object.X = 2, object.Y = 3, object.W = 4, object.H = 2;
    EXPECT_EQ(ObjectFrameRect(object, f.view), (TRect{48, 8, 48 + 64, 8 + 16}));
}

TEST(ObjectFrame, NotShownAsksForARepaintOfItsRectangle) {
    ViewFixture f;
    f.PaintAll();
    const TBitmap before = f.screen;
    TDesignObject object;
    object.X = 2, object.Y = 3, object.W = 4, object.H = 2;
    std::vector<TRect> asked;
    ShowObjectFrame(f.dc, object, false, f.view, [&](const TRect& r) { asked.push_back(r); });
    EXPECT_EQ(asked, (std::vector<TRect>{{36, 18, 60, 30}}));
    EXPECT_EQ(f.screen, before) << "nothing drawn";
    ShowObjectFrame(f.dc, object, false, f.view); // no window: nothing happens
    EXPECT_EQ(f.screen, before);
}

} // namespace
} // namespace lw
