#include "tools/tool_window.h"

#include "platform/raster/device_context.h"
#include "resources/bitmaps.h"
#include "resources/menu_100.h"
#include "tools/tool_handler.h"
#include "view/design_window.h"
#include "view/keyboard_pointer.h"
#include "view/program_pictures.h"

namespace lw {

TToolWindow::TToolWindow(TDesignWindow& owner) : TWindow(&owner), owner_(owner) {
    pictures_[0] = ScreenPicture(BlankToolBitmap());
    for (int n = 1; n <= kToolCount; ++n)
        pictures_[n] = ScreenPicture(ToolBitmap(n));
    Attr.Kind = TWindowKind::Child;
    Attr.Title.clear();
    Attr.Visible = owner.ToolWindowShown;
    // The gaps between the buttons show the background: the colour of button
    // text, black.
    Attr.BackgroundPixel = kPixelBlack;
    Attr.Cursor = TCursorShape::Arrow;
    Attr.Bounds = TRect::FromSize(0, 0, owner.View().GridMargin, owner.ClientRect().Height());
}

void TToolWindow::SetupWindow() {
    placed_ = Attr.Bounds;
}

void TToolWindow::LayoutToolWindow(int32_t width) {
    const TRect bounds = TRect::FromSize(0, 0, width, owner_.ClientRect().Height());
    if (bounds == placed_) return;
    placed_ = bounds;
    Move(bounds);
    Invalidate(true);
}

int32_t TToolWindow::ToolAt(TPoint client) {
    if (client.Y < 0) return -1;
    const int32_t n = client.Y / kToolButtonPitch;
    return n < kToolCount ? n : -1;
}

void TToolWindow::Paint(TBitmap& screen, const TRect& area) {
    TDeviceContext dc(screen);
    dc.SetClipRect(area);
    dc.FillRect(area, TColour::Pixel(kPixelBlack));
    for (int32_t n = 0; n < kToolCount; ++n) {
        const ERop rop = owner_.CurrentTool == n ? ERop::NotSrcCopy : ERop::SrcCopy;
        dc.BitBlt(0, kToolButtonPitch * n + 1, kToolButtonSide, kToolButtonSide, pictures_[n + 1],
                  0, 0, rop);
    }
    const int32_t height = screen.Height();
    if (kToolCount * kToolButtonSide < height) {
        for (int32_t j = kToolCount + 1; j <= height / kToolButtonSide + 1; ++j)
            dc.BitBlt(0, kToolButtonPitch * j - kToolButtonSide, kBlankToolSide, kBlankToolSide,
                      pictures_[0], 0, 0);
    }
}

void TToolWindow::LButtonDown(TPoint point, uint32_t) {
    // The blank tiles below the buttons choose nothing.
    const int32_t n = ToolAt(point);
    if (n >= 0) Send(owner_, TSelectCommand{cmToolFirst + n});
}

void TToolWindow::KeyDown(int32_t key, uint32_t) {
    const TPoint at = CursorPos();
    if (key == VK_INSERT) {
        SendMouseMessage(TMouseMessage::LButtonDown, at);
        return;
    }
    if (key == VK_DELETE) {
        SendMouseMessage(TMouseMessage::RButtonDown, at);
        return;
    }
    if (const auto step = PointerStep(key)) SetCursorPos({at.X + step->X, at.Y + step->Y});
}

bool TToolWindow::CanClose() {
    // Closing only hides the column; the design window keeps its flag and
    // check marks in step.
    owner_.Command(cmToolWindowHide);
    return false;
}

} // namespace lw
