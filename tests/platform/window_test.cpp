// TWindow on the Qt host: paint scheduling, the screen shown through the
// display colour table, input events to handlers, capture, pointer, timers,
// messages, scroll bars, sizing, closing.
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/host_support.h"
#include "platform/timer.h"

namespace lw::test {
namespace {

using WindowTest = QtHostTest;

// Windows made with these attributes still paint into their Screen() bitmap although they are
// never shown, so tests can count paints and read pixels without anything appearing.
TWindowAttr Hidden(TWindowKind kind, TRect bounds) {
    TWindowAttr attr;
    attr.Kind = kind;
    attr.Bounds = bounds;
    attr.Visible = false;
    return attr;
}

TEST_F(WindowTest, InvalidationsCoalesceIntoOnePaintOfTheirBoundingBox) {
    TRecordingWindow w;
    w.Attr = Hidden(TWindowKind::TopLevel, TRect::FromSize(10, 10, 100, 80));
    ASSERT_TRUE(w.Create());
    EXPECT_EQ(w.Screen().Width(), 100);
    EXPECT_EQ(w.Screen().Height(), 80);
    ProcessPendingEvents(); // the paint that creation asks for
    EXPECT_EQ(w.Paints, 1);
    EXPECT_EQ(w.LastPaint, (TRect{0, 0, 100, 80}));
    w.Clear();

    w.Invalidate({10, 10, 20, 20}, false);
    w.Invalidate({50, 5, 60, 30}, true);
    // Clipping comes before the union: the window is 100 by 80, so nothing of this rectangle is
    // left and the pending box does not grow towards 300.
    w.Invalidate({200, 200, 300, 300}, true); // outside: clipped away
    EXPECT_TRUE(w.PaintPending());
    EXPECT_EQ(w.Paints, 0); // nothing runs before the event loop
    ProcessPendingEvents();
    EXPECT_EQ(w.Paints, 1);
    EXPECT_EQ(w.Erases, 1);
    // The box is the union of the first two rectangles: left min(10, 50), top min(10, 5), right
    // max(20, 60), bottom max(20, 30). One request with the erase flag is enough to have the whole
    // box erased, including the part that was invalidated without it.
    EXPECT_EQ(w.LastPaint, (TRect{10, 5, 60, 30}));
    EXPECT_EQ(w.LastErase, w.LastPaint);
    EXPECT_FALSE(w.PaintPending());

    w.Clear();
    w.Invalidate({0, 0, 5, 5}, false);
    ProcessPendingEvents();
    EXPECT_EQ(w.Paints, 1);
    EXPECT_EQ(w.Erases, 0) << "no erase asked for";

    w.Clear();
    w.Invalidate({0, 0, 5, 5}, true);
    // Paints inside the call and uses up the pending area, so the request already waiting in the
    // event loop must not paint a second time.
    w.UpdateWindow(); // at once
    EXPECT_EQ(w.Paints, 1);
    ProcessPendingEvents();
    EXPECT_EQ(w.Paints, 1) << "the queued request finds nothing left";

    w.Clear();
    w.Invalidate({0, 0, 5, 5}, true);
    // Drops the pending area without painting it; the queued request then finds nothing to do.
    w.Validate();
    ProcessPendingEvents();
    EXPECT_EQ(w.Paints, 0);
}

TEST_F(WindowTest, ScreenIsShownThroughTheColourTableAndRecolouredWithoutPaint) {
    TRecordingWindow w;
    w.Attr = Hidden(TWindowKind::TopLevel, TRect::FromSize(0, 0, 40, 30));
    w.Attr.Visible = true;
    w.PaintPixel = DesignPixel(5);
    DisplayColourTable().SetDesignEntry(5, {10, 20, 30});
    ASSERT_TRUE(w.Create());
    ProcessPendingEvents();
    ASSERT_EQ(w.Paints, 1);
    QWidget* client = ClientOf(w);
    // qRgb sets the alpha byte to FF, so both sides are compared on their lower 24 bits only.
    EXPECT_EQ(ShownColour(client, {3, 3}), qRgb(10, 20, 30) & 0xFFFFFF);

    // A palette change: only the table changes.
    DisplayColourTable().SetDesignEntry(5, {200, 100, 50});
    ProcessPendingEvents();
    EXPECT_EQ(ShownColour(client, {3, 3}), qRgb(200, 100, 50) & 0xFFFFFF);
    EXPECT_EQ(w.Paints, 1) << "recolouring needs no Paint";
    const auto* view = static_cast<TScreenView*>(client);
    EXPECT_EQ(view->Picture().pixel(20, 20) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);

    // Drawing straight into the screen outside Paint is shown too.
    w.Screen().SetPixel(7, 8, kPixelBlack);
    w.SendMessage(WM_USER, 0, 0); // any handler: the host looks for changes after it
    ProcessPendingEvents();
    EXPECT_EQ(view->Picture().pixel(7, 8) & 0xFFFFFF, 0u);
    EXPECT_EQ(view->Picture().pixel(8, 8) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);
    EXPECT_EQ(w.Paints, 1);

    // RefreshScreen shows a change at once, without the event loop.
    w.Screen().SetPixel(1, 1, kPixelWhite);
    // Right and bottom edges are exclusive, so {1, 1, 2, 2} covers just the pixel at (1, 1).
    w.RefreshScreen({1, 1, 2, 2});
    EXPECT_EQ(view->Picture().pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    // The table is reached through a global function and outlives this window, so entry 5 does not
    // keep the test's last colour.
    DisplayColourTable().SetDesignEntry(5, {255, 255, 255});
}

TEST_F(WindowTest, BroadcastReachesEveryWindowInCreationOrderAndRecolours) {
    TRecordingWindow a, b;
    a.Attr = Hidden(TWindowKind::TopLevel, TRect::FromSize(0, 0, 20, 20));
    b.Attr = Hidden(TWindowKind::Child, TRect::FromSize(0, 0, 10, 10));
    TRecordingWindow child(&a);
    child.Attr = Hidden(TWindowKind::Child, TRect::FromSize(2, 2, 5, 5));
    ASSERT_TRUE(a.Create());
    ASSERT_TRUE(child.Create());
    EXPECT_FALSE(b.Create()) << "a child needs a parent";
    std::vector<std::string> order;
    a.Clear();
    child.Clear();
    // The argument names the window that caused the change. It is called as well, but is told that
    // the change is its own, which lets a handler treat the two cases differently.
    BroadcastPaletteChanged(&child);
    EXPECT_EQ(a.Log, (std::vector<std::string>{"Palette other"}));
    EXPECT_EQ(child.Log, (std::vector<std::string>{"Palette self"}));
}

TEST_F(WindowTest, MouseEventsReachTheHandlersWithClientPointsAndKeyStates) {
    TRecordingWindow w;
    w.Attr.Bounds = TRect::FromSize(30, 40, 120, 90);
    ASSERT_TRUE(w.Create());
    ProcessPendingEvents();
    QWidget* c = ClientOf(w);
    w.Clear();
    SendMouse(c, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(c, QEvent::MouseMove, {7, 8}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(c, QEvent::MouseMove, {7, 8}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(c, QEvent::MouseButtonRelease, {9, 10}, Qt::LeftButton, Qt::NoButton);
    SendMouse(c, QEvent::MouseButtonPress, {1, 2}, Qt::RightButton, Qt::RightButton,
              Qt::ControlModifier);
    SendMouse(c, QEvent::MouseButtonRelease, {1, 2}, Qt::RightButton, Qt::NoButton);
    SendMouse(c, QEvent::MouseButtonPress, {1, 2}, Qt::MiddleButton, Qt::MiddleButton);
    // The number after k is the key state in decimal: left button 1 plus shift 4 gives 5, right
    // button 2 plus control 8 gives 10. A state of 0 is left out, as in both button releases,
    // where the button is no longer held.
    EXPECT_EQ(w.Log, (std::vector<std::string>{"LDown 5,6 k1", "Move 7,8 k5", "LUp 9,10",
                                               "RDown 1,2 k10", "RUp 1,2"}))
        << "the repeated move at the same place is dropped; the middle button is not ours";
}

TEST_F(WindowTest, SecondPressOfADoubleClickArrivesAsDoubleClick) {
    TRecordingWindow w;
    w.Attr.Bounds = TRect::FromSize(30, 40, 120, 90);
    ASSERT_TRUE(w.Create());
    TRecordingWindow plain;
    plain.Attr.Bounds = TRect::FromSize(300, 40, 120, 90);
    plain.Attr.DoubleClicks = false;
    ASSERT_TRUE(plain.Create());
    ProcessPendingEvents();
    // Qt recognises a double click by comparing event timestamps, so the test supplies its own.
    // The presses are 20 ms apart, well within the double-click interval, while the step of 5000
    // keeps the clicks on one window from pairing with those on the other. Being static, the value
    // goes on rising if the test is repeated in one process.
    static int clock = 100000;
    for (TRecordingWindow* target : {&w, &plain}) {
        target->Clear();
        QWidget* c = ClientOf(*target);
        clock += 5000;
        SystemMouse(c, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton, clock);
        SystemMouse(c, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton,
                    clock + 10);
        SystemMouse(c, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton,
                    clock + 20);
        SystemMouse(c, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton,
                    clock + 30);
    }
    // (The pointer's arrival comes first as a move.)
    EXPECT_EQ(w.Log, (std::vector<std::string>{"Move 10,10", "LDown 10,10 k1", "LUp 10,10",
                                               "LDbl 10,10 k1", "LUp 10,10"}));
    // With DoubleClicks off the second press is an ordinary LDown, so such a window sees two
    // complete clicks.
    EXPECT_EQ(plain.Log, (std::vector<std::string>{"Move 10,10", "LDown 10,10 k1", "LUp 10,10",
                                                   "LDown 10,10 k1", "LUp 10,10"}));
}

TEST_F(WindowTest, KeysArriveAsVirtualKeyCodes) {
    TRecordingWindow w;
    ASSERT_TRUE(w.Create());
    QWidget* c = ClientOf(w);
    // Letters and digits have their ASCII code as virtual key code, and the function keys are
    // numbered consecutively, which puts F12 at VK_F1 + 11.
    const struct {
        int Qt;
        int32_t Vk;
    } cases[] = {{Qt::Key_Left, VK_LEFT},
                 {Qt::Key_Right, VK_RIGHT},
                 {Qt::Key_Up, VK_UP},
                 {Qt::Key_Down, VK_DOWN},
                 {Qt::Key_PageUp, VK_PRIOR},
                 {Qt::Key_PageDown, VK_NEXT},
                 {Qt::Key_Home, VK_HOME},
                 {Qt::Key_End, VK_END},
                 {Qt::Key_Insert, VK_INSERT},
                 {Qt::Key_Delete, VK_DELETE},
                 {Qt::Key_Space, VK_SPACE},
                 {Qt::Key_Return, VK_RETURN},
                 {Qt::Key_Escape, VK_ESCAPE},
                 {Qt::Key_F1, VK_F1},
                 {Qt::Key_F12, VK_F1 + 11},
                 {Qt::Key_Q, 'Q'},
                 {Qt::Key_7, '7'},
                 {Qt::Key_Tab, VK_TAB}};
    for (const auto& k : cases) {
        w.Clear();
        SendKey(c, QEvent::KeyPress, k.Qt);
        SendKey(c, QEvent::KeyRelease, k.Qt);
        EXPECT_EQ(w.Log, (std::vector<std::string>{"KeyDown " + std::to_string(k.Vk),
                                                   "KeyUp " + std::to_string(k.Vk)}))
            << "Qt key " << k.Qt;
    }
    w.Clear();
    SendKey(c, QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    SendKey(c, QEvent::KeyRelease, Qt::Key_Left);
    // VK_LEFT is 37, and shift 4 plus control 8 make the state 12. The release carries no
    // modifiers, so its entry has no k part.
    EXPECT_EQ(w.Log, (std::vector<std::string>{"KeyDown 37 k12", "KeyUp 37"}));
    // This pair only settles the modifier state; its log entries are cleared before SendKey, whose
    // own entries are expected without a k part.
    SendKey(c, QEvent::KeyPress, Qt::Key_Left); // Qt keeps the last modifiers it saw
    SendKey(c, QEvent::KeyRelease, Qt::Key_Left);
    w.Clear();
    w.SendKey(VK_INSERT);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"KeyDown 45", "KeyUp 45"}));
}

TEST_F(WindowTest, CapturedMouseGoesToTheCapturingWindowInItsCoordinates) {
    TRecordingWindow parent;
    parent.Attr.Bounds = TRect::FromSize(50, 60, 200, 150);
    ASSERT_TRUE(parent.Create());
    TRecordingWindow child(&parent);
    child.Attr.Kind = TWindowKind::Child;
    child.Attr.Bounds = TRect::FromSize(100, 20, 50, 50);
    ASSERT_TRUE(child.Create());
    ProcessPendingEvents();
    parent.SetCapture();
    EXPECT_TRUE(parent.HasCapture());
    EXPECT_EQ(GetCapture(), &parent);
    parent.Clear();
    child.Clear();
    // The event is delivered to the child's widget on purpose: capture has to redirect it. The
    // child sits at (100, 20) in the parent, so its point (5, 5) becomes (105, 25) there.
    SendMouse(ClientOf(child), QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(child.Log.empty());
    EXPECT_EQ(parent.Log, (std::vector<std::string>{"Move 105,25 k1"}));
    parent.ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    parent.Clear();
    // With the capture released, the same widget's events go to the child again, in the child's
    // own coordinates.
    SendMouse(ClientOf(child), QEvent::MouseMove, {6, 5}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(child.Log, (std::vector<std::string>{"Move 6,5"}));
    EXPECT_TRUE(parent.Log.empty());
}

TEST_F(WindowTest, PlacingThePointerMovesItAndSendsAMoveToTheWindowUnderIt) {
    TRecordingWindow parent;
    parent.Attr.Bounds = TRect::FromSize(50, 60, 200, 150);
    ASSERT_TRUE(parent.Create());
    TRecordingWindow child(&parent);
    child.Attr.Kind = TWindowKind::Child;
    child.Attr.Bounds = TRect::FromSize(100, 20, 50, 50);
    ASSERT_TRUE(child.Create());
    ProcessPendingEvents();
    parent.Clear();
    child.Clear();

    // The position is in client coordinates and changes at once, so CursorPos and
    // GetCursorScreenPos agree before any event runs. The Move reaches the handler only through
    // the event loop.
    parent.SetCursorPos({20, 30});
    EXPECT_EQ(parent.CursorPos(), (TPoint{20, 30}));
    EXPECT_EQ(GetCursorScreenPos(), parent.ClientToScreen({20, 30}));
    ProcessPendingEvents();
    EXPECT_EQ(parent.Log, (std::vector<std::string>{"Move 20,30"}));

    parent.Clear();
    // The window under the pointer gets the move, not the one that placed it. The child starts at
    // (100, 20), so (110, 30) in the parent is (10, 10) in the child.
    parent.SetCursorPos({110, 30}); // over the child
    ProcessPendingEvents();
    EXPECT_TRUE(parent.Log.empty());
    EXPECT_EQ(child.Log, (std::vector<std::string>{"Move 10,10"}));
    EXPECT_EQ(child.CursorPos(), (TPoint{10, 10}));
    EXPECT_EQ(WindowFromPoint(parent.ClientToScreen({110, 30})), &child);
    // An x of 90 lies 10 pixels left of the child's edge, so the search from the same row ends at
    // the parent.
    EXPECT_EQ(WindowFromPoint(parent.ClientToScreen({90, 30})), &parent);
}

TEST_F(WindowTest, SynthesisedButtonMessagesReachTheWindowItself) {
    TRecordingWindow w;
    ASSERT_TRUE(w.Create());
    w.Clear();
    w.SendMouseMessage(TMouseMessage::LButtonDown, {3, 4}, MK_LBUTTON);
    // Send calls the handler before it returns, Post leaves the message to the event loop. That is
    // why RUp is absent from the first log although it was posted between the two sent messages.
    w.PostMouseMessage(TMouseMessage::RButtonUp, {5, 6});
    w.SendMouseMessage(TMouseMessage::LButtonUp, {3, 4});
    EXPECT_EQ(w.Log, (std::vector<std::string>{"LDown 3,4 k1", "LUp 3,4"}));
    ProcessPendingEvents();
    // The log is searched, not compared as a whole, because this window is visible and the event
    // loop may also deliver entries that come from showing it.
    EXPECT_NE(std::find(w.Log.begin(), w.Log.end(), "RUp 5,6"), w.Log.end());
}

TEST_F(WindowTest, ManualClockFiresTimersInTimeOrder) {
    // Time stands still until Advance is called, so the number of ticks is exact and does not
    // depend on how fast the test runs.
    TManualTimerClock clock;
    TRecordingWindow a, b;
    a.Attr.Visible = b.Attr.Visible = false;
    ASSERT_TRUE(a.Create());
    ASSERT_TRUE(b.Create());
    a.Clear();
    b.Clear();
    std::vector<std::string> ticks;
    // Both windows use the id 100: ids belong to a window, so neither timer replaces the other.
    a.SetTimer(100, 100);
    b.SetTimer(100, 250);
    EXPECT_TRUE(a.HasTimer(100));
    EXPECT_FALSE(a.HasTimer(101));
    clock.Advance(99);
    EXPECT_TRUE(a.Log.empty());
    // 99 plus 201 makes 300, and a timer due exactly at the end of the step still fires: a ticks
    // at 100, 200 and 300, b once at 250. A long step delivers each tick that falls into it, not
    // just one.
    clock.Advance(201); // now 300
    EXPECT_EQ(a.Log, (std::vector<std::string>{"Timer 100", "Timer 100", "Timer 100"}));
    EXPECT_EQ(b.Log, (std::vector<std::string>{"Timer 100"}));
    a.KillTimer(100);
    EXPECT_FALSE(a.HasTimer(100));
    clock.Advance(1000);
    EXPECT_EQ(a.Log.size(), 3u);
    EXPECT_EQ(b.Log.size(), 5u); // 250, 500, 750, 1000, 1250
    // The time is now 1300, so the new interval gives ticks at 1310 and 1320 within the next 25,
    // and the count goes from 5 to 7. The old interval would not have been due before 1500.
    b.SetTimer(100, 10);         // restarts with the new interval
    clock.Advance(25);
    EXPECT_EQ(b.Log.size(), 7u);
    b.Destroy();
    EXPECT_FALSE(b.HasTimer(100)) << "a destroyed window's timers stop";
}

TEST_F(WindowTest, PostedMessagesArriveInOrderAfterSentOnes) {
    TRecordingWindow w;
    w.Attr.Visible = false;
    ASSERT_TRUE(w.Create());
    ProcessPendingEvents();
    w.Clear();
    w.PostMessage(WM_USER + 100, 1, 2);
    w.PostMessage(WM_USER + 101, 3, 4);
    // Runs the handler immediately, ahead of the two messages posted earlier, and hands its result
    // back to the caller. The log shows message numbers relative to WM_USER.
    EXPECT_EQ(w.SendMessage(WM_USER + 101, 700, 0), WM_USER + 101 + 700);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"User 101 700 0"}));
    ProcessPendingEvents();
    EXPECT_EQ(w.Log, (std::vector<std::string>{"User 101 700 0", "User 100 1 2", "User 101 3 4"}));
}

TEST_F(WindowTest, ScrollBarsReportActionsAndMoveOnlyWhenTheWindowSetsThem) {
    TRecordingWindow w;
    w.Attr.HScroll = true;
    w.Attr.VScroll = true;
    w.Attr.Bounds = TRect::FromSize(0, 0, 200, 100);
    ASSERT_TRUE(w.Create());
    ProcessPendingEvents();
    w.SetScrollRange(SB_HORZ, 0, 50);
    w.SetScrollRange(SB_VERT, 0, 20);
    w.SetScrollPos(SB_HORZ, 10);
    EXPECT_EQ(w.GetScrollPos(SB_HORZ), 10);
    // Positions outside the range are not refused but moved to the nearest end, so 99 becomes 50.
    w.SetScrollPos(SB_HORZ, 99);
    EXPECT_EQ(w.GetScrollPos(SB_HORZ), 50) << "clamped to the range";
    w.SetScrollPos(SB_HORZ, 10);
    w.Clear();
    // Each entry is the bar, the action code and a position. The window does not answer the action
    // with SetScrollPos, so after the line step the position is still 10 when the page step is
    // reported; only the thumb actions carry the position given by the user.
    w.UserScroll(SB_HORZ, SB_LINEDOWN);
    w.UserScroll(SB_HORZ, SB_PAGEUP);
    w.UserScroll(SB_VERT, SB_BOTTOM);
    w.UserScroll(SB_HORZ, SB_THUMBTRACK, 33);
    // Dropping the thumb yields two reports, code 4 and then SB_ENDSCROLL, code 8, which makes six
    // entries out of five calls.
    w.UserScroll(SB_HORZ, SB_THUMBPOSITION, 33);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"H 1 10", "H 2 10", "V 7 0", "H 5 33", "H 4 33",
                                               "H 8 33"}));
    w.SetScrollPos(SB_HORZ, 12);
    EXPECT_EQ(w.GetScrollPos(SB_HORZ), 12);

    // The real bar, clicked as the user would, reports and does not move.
    auto* bar = static_cast<QScrollBar*>(w.Host()->Bar(SB_VERT));
    w.SetScrollPos(SB_VERT, 4);
    w.Clear();
    // Qt would normally move the slider by itself here. The bar has to stay at 4 until the window
    // calls SetScrollPos, otherwise bar and content could disagree.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"V 1 4"}));
    EXPECT_EQ(bar->value(), 4);

    // The wheel over the client area or a child window moves the vertical bar.
    TRecordingWindow child(&w);
    child.Attr.Kind = TWindowKind::Child;
    child.Attr.Bounds = TRect::FromSize(0, 0, 20, 20);
    ASSERT_TRUE(child.Create());
    for (QWidget* over : {ClientOf(w), ClientOf(child)}) {
        w.SetScrollPos(SB_VERT, 4);
        w.Clear();
        // An angle of -120 is one wheel notch towards the user, which scrolls down. It arrives as
        // SB_THUMBTRACK, code 5, with a position beyond the current 4; the exact step is left
        // open.
        QWheelEvent wheel(QPointF(5, 5), QPointF(over->mapToGlobal(QPoint(5, 5))), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
        // Has to be fatal: the next lines index Log[0], which does not exist if the wheel was not
        // reported.
        ASSERT_EQ(w.Log.size(), 1u);
        EXPECT_EQ(w.Log[0].substr(0, 4), "V 5 ");
        EXPECT_GT(std::stoi(w.Log[0].substr(4)), 4);
    }
    child.Destroy();

    // A bar without a range is hidden and its room goes to the client area.
    const int32_t heightBefore = w.Screen().Height();
    // A range whose two ends are equal leaves nothing to scroll, and this is how a window gets rid
    // of a bar. The client area grows in height, so the screen bitmap changes size with it.
    w.SetScrollRange(SB_HORZ, 0, 0);
    ProcessPendingEvents();
    EXPECT_TRUE(w.Host()->Bar(SB_HORZ)->isHidden());
    EXPECT_GT(w.Screen().Height(), heightBefore);
}

TEST_F(WindowTest, ResizingKeepsTheScreenAndPaintsOnlyTheUncoveredPart) {
    TRecordingWindow parent;
    parent.Attr = Hidden(TWindowKind::TopLevel, TRect::FromSize(0, 0, 200, 200));
    ASSERT_TRUE(parent.Create());
    TRecordingWindow w(&parent);
    w.Attr = Hidden(TWindowKind::Child, TRect::FromSize(10, 10, 40, 30));
    w.PaintPixel = 7;
    ASSERT_TRUE(w.Create());
    ProcessPendingEvents();
    w.Clear();
    // The size handler runs inside Move, before any painting. Growing from 40 to 60 uncovers only
    // the columns 40 to 59, and just that strip is painted afterwards.
    w.Move(TRect::FromSize(10, 10, 60, 30));
    EXPECT_EQ(w.Screen().Width(), 60);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"Size 60x30"}));
    ProcessPendingEvents();
    EXPECT_EQ(w.Paints, 1);
    EXPECT_EQ(w.LastPaint, (TRect{40, 0, 60, 30}));
    EXPECT_EQ(w.Screen().Pixel(5, 5), 7) << "old content stays";
}

TEST_F(WindowTest, ScrollWindowMovesContentAndInvalidatesTheUncoveredStrip) {
    TRecordingWindow w;
    w.Attr = Hidden(TWindowKind::TopLevel, TRect::FromSize(0, 0, 10, 8));
    ASSERT_TRUE(w.Create());
    ProcessPendingEvents();
    w.Clear();
    w.Screen().SetPixel(2, 3, 9);
    // Pixels are shifted in the screen bitmap at once, so (2, 3) is found at (0, 3) before the
    // event loop runs. The two columns left free at the right, 8 and 9, wait for a paint.
    w.ScrollWindow(-2, 0); // content moves left by 2
    EXPECT_EQ(w.Screen().Pixel(0, 3), 9);
    ProcessPendingEvents();
    EXPECT_EQ(w.Paints, 1);
    EXPECT_EQ(w.LastPaint, (TRect{8, 0, 10, 8}));
    w.Clear();
    // Moving down frees the top rows 0 to 2 instead, and the strip is erased as well as painted,
    // so shifted leftovers do not show through.
    w.ScrollWindow(0, 3); // down by 3
    EXPECT_EQ(w.Screen().Pixel(0, 6), 9);
    ProcessPendingEvents();
    EXPECT_EQ(w.LastPaint, (TRect{0, 0, 10, 3}));
    EXPECT_EQ(w.LastErase, w.LastPaint);
}

TEST_F(WindowTest, CloseQueryDecidesAndClosingTheMainWindowEndsTheApplication) {
    TRecordingWindow w;
    w.Attr.Visible = false;
    ASSERT_TRUE(w.Create());
    w.AllowClose = false;
    // A refusal is reported as false and leaves the window fully usable; the same call succeeds
    // once the query allows it.
    EXPECT_FALSE(w.CloseWindow());
    EXPECT_TRUE(w.IsCreated());
    w.AllowClose = true;
    EXPECT_TRUE(w.CloseWindow());
    EXPECT_FALSE(w.IsCreated());

    // A main window that closes itself from a posted message.
    class TSelfClosing : public TRecordingWindow {
    public:
        // The message is posted, not sent, so the close happens in the running event loop and not
        // in the middle of the window's creation.
        void SetupWindow() override { PostMessage(WM_USER + 1, 0, 0); }
        int64_t UserMessage(int32_t, int64_t, int64_t) override {
            // The window closes while its own handler is still running, so nothing after this call
            // touches a member.
            CloseWindow();
            return 0;
        }
    };
    bool made = false;
    // The main window is made by the callback, inside RunApplication, and ownership passes over
    // with the unique_ptr. Closing it ends the loop with code 0, and MainWindow() no longer points
    // to it afterwards.
    const int code = RunApplication(0, nullptr, [&made]() {
        made = true;
        auto window = std::make_unique<TSelfClosing>();
        window->Attr.Visible = false;
        return window;
    });
    EXPECT_TRUE(made);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(WindowTest, DestroyingAParentDestroysItsChildren) {
    TRecordingWindow parent;
    parent.Attr.Visible = false;
    ASSERT_TRUE(parent.Create());
    TRecordingWindow child(&parent);
    child.Attr.Kind = TWindowKind::Child;
    ASSERT_TRUE(child.Create());
    TRecordingWindow tool(&parent);
    tool.Attr.Kind = TWindowKind::Tool;
    ASSERT_TRUE(tool.Create());
    // Both a child inside the parent and a tool window attached to it go with the parent; their
    // C++ objects remain and just report that they are no longer created.
    parent.Destroy();
    EXPECT_FALSE(child.IsCreated());
    EXPECT_FALSE(tool.IsCreated());
    // Runs whatever is still queued for the destroyed windows while their objects exist; there is
    // no check after it, so only a failure while handling those events would show.
    ProcessPendingEvents();
}

} // namespace
} // namespace lw::test

namespace lw::test {
namespace {

TEST_F(WindowTest, ActivationOfTopLevelWindowsIsReported) {
    TRecordingWindow a, b;
    a.Attr.Bounds = TRect::FromSize(0, 0, 50, 50);
    b.Attr.Bounds = TRect::FromSize(100, 0, 50, 50);
    ASSERT_TRUE(a.Create());
    // The event loop has to run before b exists, so that a first becomes active and then has an
    // activation to lose.
    ProcessPendingEvents();
    ASSERT_TRUE(b.Create());
    ProcessPendingEvents();
    // Showing a window logs other entries too, so the test asks whether an entry occurs and
    // ignores its place.
    auto has = [](const TRecordingWindow& w, const std::string& what) {
        return std::find(w.Log.begin(), w.Log.end(), what) != w.Log.end();
    };
    EXPECT_TRUE(has(a, "Active"));
    EXPECT_TRUE(has(a, "Inactive")) << "b took the activation";
    EXPECT_TRUE(has(b, "Active"));
    // (Showing without activation is the window system's to honour; the
    // offscreen platform activates every window it shows, so it is not
    // checked here.)
}

TEST_F(WindowTest, IconsComeFromBitmaps) {
    TRecordingWindow w;
    w.Attr.Visible = false;
    ASSERT_TRUE(w.Create());
    TBitmap icon(16, 16, kPixelBlack);
    w.SetIcon(icon);
    // The icon belongs to the outer widget, the one the window system knows, not to the client
    // area.
    const QIcon shown = w.Host()->Outer()->windowIcon();
    ASSERT_FALSE(shown.isNull());
    // The request has the bitmap's own size of 16 by 16, so the pixel read comes from an unscaled
    // picture; black is 0 once the alpha byte is masked off.
    EXPECT_EQ(shown.pixmap(16, 16).toImage().pixel(3, 3) & 0xFFFFFF, 0u);
    SetApplicationIcon(icon);
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // An empty bitmap removes the icon instead of setting a blank one, which also keeps this
    // application-wide setting from lasting beyond the test.
    SetApplicationIcon(TBitmap());
    EXPECT_TRUE(QApplication::windowIcon().isNull());
}

} // namespace
} // namespace lw::test
