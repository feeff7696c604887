#pragma once
// TWindow: a platform window with virtual handlers for the window messages the
// program handles. The Qt host (qt_*.cpp) turns widget events into calls of
// these handlers; nothing here depends on Qt.
//
// The screen. Each window keeps its client area as an 8-bit TBitmap, Screen(),
// always exactly the client size. The host shows it through the display colour
// table (display.h), so changing the table recolours every window without any
// Paint. Two ways to change what is shown:
//  - Invalidate(rect, erase) schedules the window's own Paint for the rect.
//    Invalidations coalesce like WM_PAINT: one Paint per batch, with the
//    bounding box of the batch; EraseBackground first when any of the batch
//    asked for erasing. Paint runs from the event loop (or UpdateWindow()).
//  - Drawing straight into Screen() outside Paint (tools, outlines). The host
//    notices changed pixels by itself after each handler returns; call
//    RefreshScreen(rect) to show a change at once, e.g. inside a long loop.
// Tests read Screen() directly: it is exact and needs no display.
//
// Coordinates: mouse positions, rectangles and Screen() are in client pixels
// (0, 0 at the client area's top-left). While the mouse is captured a position
// outside the client area is passed as it is, negative to the left or above.
//
// Lifetime: the TWindow object belongs to the program; Create() makes its
// host window, Destroy() (or the destruction of the parent's host) removes it.
// Destroying the TWindow object destroys its host window first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "platform/raster/bitmap.h"
#include "platform/raster/colour_table.h"
#include "platform/raster/geometry.h"
#include "platform/templates/menu_template.h"

namespace lw {

class TWindowHost; // the Qt side, opaque here

enum class TWindowKind {
    TopLevel, // frame with caption; optional menu bar and scroll bars
    Tool,     // small floating window with a caption, kept above its parent (its owner)
    Child,    // no caption or frame; lies over the parent's client area at a fixed place
};

// Scroll-bar sides and the scroll codes of HScroll/VScroll (Windows numbering).
enum TScrollBarSide : int32_t { SB_HORZ = 0, SB_VERT = 1 };
enum TScrollCode : int32_t {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4, // thumb released at pos
    SB_THUMBTRACK = 5,    // thumb being dragged, now at pos
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

enum class TShow {
    Hide,
    Show,           // show and activate
    ShowNoActivate, // show, leaving focus and activation where they are
};

enum class TCursorShape { Arrow, Wait, Cross, IBeam, SizeNWSE, SizeNESW, SizeAll };

// The mouse messages, for SendMouseMessage / PostMouseMessage.
enum class TMouseMessage {
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    MouseMove
};

// First number of the program's own window messages (UserMessage).
inline constexpr int32_t WM_USER = 0x0400;

// How a window is made. Set the fields before Create(); later changes go
// through the operations of TWindow.
struct TWindowAttr {
    TWindowKind Kind = TWindowKind::TopLevel;
    std::string Title;
    // Origin: for top-level and tool windows the frame's top-left corner in
    // screen coordinates, for child windows the place in the parent's client
    // area. Size: the client area (caption, frame, menu bar and scroll bars of
    // top-level and tool windows come on top of it).
    TRect Bounds = TRect::FromSize(0, 0, 320, 240);
    bool FullScreen = false;  // top-level: sized to the screen, overriding Bounds
    bool HScroll = false;     // top-level: horizontal scroll bar below the client area
    bool VScroll = false;     // top-level: vertical scroll bar right of the client area
    bool Visible = true;      // shown by Create (child and tool windows without activation)
    bool DoubleClicks = true; // a second quick press arrives as LButtonDblClk, not LButtonDown
    bool AcceptFocus = true;  // takes the keyboard focus when clicked
    uint8_t BackgroundPixel = kPixelWhite;     // what the default EraseBackground fills with
    TCursorShape Cursor = TCursorShape::Arrow; // shape over the client area
    std::optional<TMenuTemplate> Menu;         // top-level: built into the menu bar by Create
};

class TWindow {
public:
    // parent: the window a child lies over, or the owner of a tool window;
    // null for a top-level window. The parent must be created before this.
    explicit TWindow(TWindow* parent = nullptr);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    TWindowAttr Attr;

    // ---- life ----------------------------------------------------------------
    // Makes the host window from Attr, calls SetupWindow(), shows it when
    // Attr.Visible and invalidates the whole client area (with erasing).
    // Returns false (and stays uncreated) only when there is no parent host.
    bool Create();
    bool IsCreated() const;
    // Removes the host window and the host windows of its children.
    void Destroy();
    // The close query: CanClose(); if it agrees, Destroy(). Closing the
    // application's main window ends RunApplication. Returns whether it closed.
    bool CloseWindow();
    TWindow* Parent() const { return parent_; }

    // ---- the screen ---------------------------------------------------------
    TBitmap& Screen() { return screen_; }
    const TBitmap& Screen() const { return screen_; }
    TRect ClientRect() const { return {0, 0, screen_.Width(), screen_.Height()}; }
    void Invalidate(bool erase = true); // the whole client area
    void Invalidate(const TRect& rect, bool erase = true);
    void Validate(); // forgets the pending paint, if any
    bool PaintPending() const;
    // Runs the pending Paint (and EraseBackground) now, if there is one.
    void UpdateWindow();
    // Shows the rect of Screen() as it is now; the whole client area without one.
    void RefreshScreen();
    void RefreshScreen(const TRect& rect);
    // Moves the screen's content by (dx, dy) and invalidates, with erasing,
    // the strip it uncovers.
    void ScrollWindow(int32_t dx, int32_t dy);

    // ---- placement -----------------------------------------------------------
    // See TWindowAttr::Bounds for the meaning of the rectangle.
    void Move(const TRect& bounds);
    TRect WindowRect() const; // the whole window (frame included), screen coordinates
    TPoint ClientToScreen(TPoint client) const;
    TPoint ScreenToClient(TPoint screen) const;
    void Show(TShow how);
    // Whether the window itself is shown (its parent may still be hidden).
    bool IsVisible() const;
    void SetTitle(const std::string& title);
    std::string Title() const;
    // The picture in the caption and task bar (through the display colour
    // table); an empty bitmap removes it.
    void SetIcon(const TBitmap& picture);
    void SetFocus();
    // Whether the window has the keyboard focus within its top-level window.
    bool HasFocus() const;

    // ---- mouse and cursor ------------------------------------------------------
    // While captured, every mouse message goes to this window.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;
    // The pointer in this window's client coordinates.
    TPoint CursorPos() const;
    // Moves the pointer to a client point. The window under the new place (or
    // the capturing window) then gets a MouseMove, as for a move by the user.
    void SetCursorPos(TPoint client);
    // The shape over this window's client area.
    void SetCursor(TCursorShape shape);

    // ---- timers ---------------------------------------------------------------
    // Timer(id) comes every ms milliseconds until KillTimer(id). Setting a
    // running id restarts it with the new interval. See timer.h for tests.
    void SetTimer(int32_t id, int32_t ms);
    void KillTimer(int32_t id);
    bool HasTimer(int32_t id) const;

    // ---- messages ---------------------------------------------------------------
    // UserMessage now, returning its result (SendMessage) or from the event
    // loop, after the messages before it (PostMessage).
    int64_t SendMessage(int32_t msg, int64_t wParam, int64_t lParam);
    void PostMessage(int32_t msg, int64_t wParam, int64_t lParam);
    // A mouse message to this window as if from the user (key emulation of
    // the buttons): at once, or from the event loop.
    void SendMouseMessage(TMouseMessage msg, TPoint client, uint32_t keyState = 0);
    void PostMouseMessage(TMouseMessage msg, TPoint client, uint32_t keyState = 0);
    // A key pressed and released on this window as if by the user: an
    // accelerator chooses its menu item; any other key gives KeyDown, then
    // KeyUp.
    void SendKey(int32_t key, uint32_t keyState = 0);

    // ---- scroll bars (top-level windows made with HScroll/VScroll) --------------
    // The bar's thumb runs from min to max; page is the thumb's size (0: a
    // fixed small thumb). The bars do not move by themselves: HScroll/VScroll
    // report what the user did and the window sets the new position.
    void SetScrollRange(TScrollBarSide bar, int32_t min, int32_t max);
    void SetScrollPos(TScrollBarSide bar, int32_t pos);
    void SetScrollPage(TScrollBarSide bar, int32_t page);
    int32_t GetScrollPos(TScrollBarSide bar) const;
    int32_t GetScrollMax(TScrollBarSide bar) const;
    // The mouse wheel over the client area (or over a child window) moves the
    // vertical bar, a sideways wheel the horizontal one; it is reported as
    // SB_THUMBTRACK to the new position.
    // Acts on the bar as the user would: HScroll/VScroll get the code and,
    // for the thumb codes, pos (where the thumb was dragged to), for the
    // others the bar's current position. A bar without a range (min >= max)
    // is not shown, and the client area takes its place.
    void UserScroll(TScrollBarSide bar, TScrollCode code, int32_t pos = 0);

    // ---- the menu bar (top-level windows made with Attr.Menu) -------------------
    // Commands absent from the menu are ignored (queries answer false / "").
    void CheckMenuItem(int32_t command, bool checked);
    void EnableMenuItem(int32_t command, bool enabled);
    // The item shows the picture (through the display colour table).
    void SetMenuItemBitmap(int32_t command, const TBitmap& picture);
    bool HasMenuItem(int32_t command) const;
    bool IsMenuItemChecked(int32_t command) const;
    bool IsMenuItemEnabled(int32_t command) const;
    bool MenuItemHasBitmap(int32_t command) const;
    // The item's text as the template gives it.
    std::string MenuItemText(int32_t command) const;
    // What the menu shows: the text with the mnemonic it was given (see
    // menu.h) and, after a tab, the first accelerator.
    std::string MenuItemShownText(int32_t command) const;
    // Chooses the item as the user would: Command(command) when it is enabled.
    bool ChooseMenuItem(int32_t command);
    // A key press as the menu's accelerators see it first: when the key is an
    // accelerator of this window's menu (for a child window: of the window it
    // lies over), chooses its item if enabled and returns true; the key then
    // goes no further. The host calls it before KeyDown, SendKey too.
    bool TranslateAccelerator(int32_t key, uint32_t keyState);

    // ---- handlers -----------------------------------------------------------------
    // After the host exists, before the window is shown.
    virtual void SetupWindow() {}
    // Draws `area` into `screen`. Pixels outside `area` should stay as they are.
    virtual void Paint(TBitmap& screen, const TRect& area);
    // Returns whether the background was erased. The default fills the area
    // with Attr.BackgroundPixel.
    virtual bool EraseBackground(TBitmap& screen, const TRect& area);
    virtual void LButtonDown(TPoint, uint32_t /*keyState*/) {}
    virtual void LButtonUp(TPoint, uint32_t /*keyState*/) {}
    virtual void LButtonDblClk(TPoint, uint32_t /*keyState*/) {}
    virtual void RButtonDown(TPoint, uint32_t /*keyState*/) {}
    virtual void RButtonUp(TPoint, uint32_t /*keyState*/) {}
    virtual void MouseMove(TPoint, uint32_t /*keyState*/) {}
    // key: a TVirtualKey. keyState: MK_SHIFT / MK_CONTROL / MK_ALT. Held keys repeat.
    virtual void KeyDown(int32_t /*key*/, uint32_t /*keyState*/) {}
    virtual void KeyUp(int32_t /*key*/, uint32_t /*keyState*/) {}
    // The mouse wheel over the client area (or over a child window that did
    // not take it): delta in eighths of a degree, 120 a notch, positive when
    // turned away from the user; horizontal for a sideways wheel. Returns
    // whether it was handled; the default leaves it to the scroll bars (see
    // UserScroll).
    virtual bool MouseWheel(TPoint /*client*/, int32_t /*delta*/, bool /*horizontal*/,
                            uint32_t /*keyState*/) {
        return false;
    }
    virtual void HScroll(TScrollCode, int32_t /*pos*/) {}
    virtual void VScroll(TScrollCode, int32_t /*pos*/) {}
    virtual void Timer(int32_t /*id*/) {}
    // A menu command.
    virtual void Command(int32_t /*id*/) {}
    // The close query (close box, system menu, CloseWindow()).
    virtual bool CanClose() { return true; }
    // Colours of the display colour table changed (BroadcastPaletteChanged);
    // sender is whoever changed them, possibly this window.
    virtual void PaletteChanged(const void* /*sender*/) {}
    virtual void Activate(bool /*active*/) {}
    // The client area is now width x height; Screen() already has that size.
    virtual void Size(int32_t /*width*/, int32_t /*height*/) {}
    virtual int64_t UserMessage(int32_t /*msg*/, int64_t /*wParam*/, int64_t /*lParam*/) {
        return 0;
    }
    // After the handlers of a batch of messages have run, before the screens
    // are shown: for what follows the program's state (a title, a greyed
    // item) without every handler seeing to it.
    virtual void Idle() {}

    // The host's object; for the Qt side only.
    TWindowHost* Host() const { return host_.get(); }

private:
    friend class TWindowHost;
    TWindow* parent_ = nullptr;
    TBitmap screen_;
    std::unique_ptr<TWindowHost> host_;
};

// Calls PaletteChanged(sender) on every created window and dialog, in the
// order they were created, then shows every screen through the current
// display colour table.
void BroadcastPaletteChanged(const void* sender);

// The window whose client area is at a screen point (the topmost one), or null.
TWindow* WindowFromPoint(TPoint screen);
// The window that holds the mouse capture, or null.
TWindow* GetCapture();
// The pointer in screen coordinates.
TPoint GetCursorScreenPos();
// The size of the (primary) screen in pixels.
TSize ScreenSize();

} // namespace lw
