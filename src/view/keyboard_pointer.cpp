#include "view/keyboard_pointer.h"

#include "platform/keys.h"
#include "view/design_window.h"

namespace lw {

std::optional<TPoint> PointerStep(int32_t key) {
    switch (key) {
    case VK_LEFT:
        return TPoint{-1, 0};
    case VK_RIGHT:
        return TPoint{1, 0};
    case VK_UP:
        return TPoint{0, -1};
    case VK_DOWN:
        return TPoint{0, 1};
    case VK_HOME:
        return TPoint{-1, -1};
    case VK_PRIOR:
        return TPoint{1, -1};
    case VK_END:
        return TPoint{-1, 1};
    case VK_NEXT:
        return TPoint{1, 1};
    default:
        return std::nullopt;
    }
}

std::vector<TMouseMessage> BusyButtonMessages(bool left, bool leftDown, bool rightDown) {
    using M = TMouseMessage;
    if (left) {
        if (leftDown) return {M::LButtonUp};
        if (rightDown) return {M::RButtonUp, M::LButtonDown};
    } else {
        if (rightDown) return {M::RButtonUp};
        if (leftDown) return {M::LButtonUp, M::RButtonDown};
    }
    return {};
}

TClickTarget ClickTargetAt(TPoint p, const TClickPlace& place) {
    if (place.PaletteShown) {
        if (!place.PaletteVertical && p.Y >= place.Client.Height - kPaletteStripSize)
            return TClickTarget::Palette;
        if (place.PaletteVertical && p.X >= place.Client.Width - kPaletteStripSize)
            return TClickTarget::Palette;
    }
    if (p.X < place.GridMargin) return TClickTarget::ToolWindow;
    return TClickTarget::Design;
}

namespace {

void ClickAtPointer(TDesignWindow& window, bool left) {
    const TPoint p = window.CursorPos();
    const TViewState& view = window.View();
    if (view.MouseBusy) {
        for (TMouseMessage m : BusyButtonMessages(left, view.LeftDown, view.RightDown))
            window.SendMouseMessage(m, p);
        return;
    }
    const TMouseMessage press = left ? TMouseMessage::LButtonDown : TMouseMessage::RButtonDown;
    // The palette and tool windows lie over the design window: the host's own
    // window lookup finds the one under the pointer and converts the point
    // to its client coordinates.
    const TRect client = window.ClientRect();
    const TClickTarget target = ClickTargetAt(p, {{client.Width(), client.Height()},
                                                  view.GridMargin,
                                                  window.PaletteShown,
                                                  window.PaletteVertical});
    if (target != TClickTarget::Design) {
        const TPoint screen = window.ClientToScreen(p);
        TWindow* under = WindowFromPoint(screen);
        if (under != nullptr && under != &window && under->Parent() == &window) {
            under->SendMouseMessage(press, under->ScreenToClient(screen));
            return;
        }
    }
    window.SendMouseMessage(press, p);
}

} // namespace

bool KeyboardPointerKey(TDesignWindow& window, int32_t key) {
    if (key == VK_INSERT || key == VK_DELETE) {
        ClickAtPointer(window, key == VK_INSERT);
        return true;
    }
    const std::optional<TPoint> step = PointerStep(key);
    if (!step) return false;
    const TPoint p = window.CursorPos();
    window.SetCursorPos(
        {p.X + step->X * window.View().CellWidth, p.Y + step->Y * window.View().CellHeight});
    return true;
}

} // namespace lw
