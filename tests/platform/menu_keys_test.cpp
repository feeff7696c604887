// Menu letters of their own, accelerators (shown in the menu, chosen from
// the window and its child windows, not while a button is held), the wheel
// handler, and the Idle handler after a batch of messages.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWheelEvent>

#include "platform/host_support.h"
#include "platform/menu_text.h"

namespace lw::test {
namespace {

// ---- mnemonics ----------------------------------------------------------------------

struct TMnemonicCase {
    const char* Name;
    // The order counts: an earlier item has first claim on a letter, and a later one has to give
    // way. Shown holds the expected texts in the same positions.
    std::vector<std::string> Texts;
    std::vector<std::string> Shown;
};

// One run per row of the table below. Each row is a whole menu, because a letter can only clash
// with the other items beside it.
class Mnemonics : public ::testing::TestWithParam<TMnemonicCase> {};

TEST_P(Mnemonics, EveryItemGetsALetterOfItsOwn) {
    EXPECT_EQ(UniqueMnemonicTexts(GetParam().Texts), GetParam().Shown);
}

// Two rows traced. In the second, "Cu&t" already has T, so "&To Object" moves its mark to the next
// free letter and becomes "T&o Object". In the third, B and C belong to the first two items, so
// "&B/  100 X 150" passes over the slash and the spaces and takes the digit 1, and "&C/  300 X
// 200" takes 3. In the last row A and B are both gone when "&AB" comes, so it keeps its mark and
// shares the letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mnemonics,
    ::testing::Values(
        TMnemonicCase{"SecondMarkedLetter",
                      {"Save &as...", "&A&utoSave", "&Rotate 90", "&Reflect &X", "&Reflect &Y"},
                      {"Save &as...", "A&utoSave", "&Rotate 90", "Reflect &X", "Reflect &Y"}},
        TMnemonicCase{"LaterItemTakesItsNextFreeLetter",
                      {"Cu&t", "&Copy", "&To Object"},
                      {"Cu&t", "&Copy", "T&o Object"}},
        TMnemonicCase{
            "DigitsCountToo",
            {"&Blocks", "&Crosses", "&A/  150 X 100", "&B/  100 X 150", "&C/  300 X 200"},
            {"&Blocks", "&Crosses", "&A/  150 X 100", "B/  &100 X 150", "C/  &300 X 200"}},
        TMnemonicCase{"CaseDoesNotMakeALetterNew", {"&save", "&Sort"}, {"&save", "S&ort"}},
        TMnemonicCase{
            "LiteralAmpersandsStay", {"&Fish && Chips", "F&&&ry"}, {"&Fish && Chips", "F&&&ry"}},
        TMnemonicCase{
            "UnmarkedTextsStayUnmarked", {"Cross", "&Cut", "Copy"}, {"Cross", "&Cut", "Copy"}},
        TMnemonicCase{"NoFreeLetterKeepsItsOwn", {"&Ab", "&Ba", "&AB"}, {"&Ab", "&Ba", "&AB"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AcceleratorText, NamesModifiersThenTheKey) {
    EXPECT_EQ(AcceleratorText({'N', MK_CONTROL}), "Ctrl+N");
    EXPECT_EQ(AcceleratorText({'Z', MK_CONTROL | MK_SHIFT}), "Ctrl+Shift+Z");
    // The first plus joins the parts and the second is the key itself, so this text cannot be
    // split at every plus.
    EXPECT_EQ(AcceleratorText({VK_ADD, MK_CONTROL}), "Ctrl++");
    EXPECT_EQ(AcceleratorText({VK_SUBTRACT, MK_CONTROL}), "Ctrl+-");
    EXPECT_EQ(AcceleratorText({VK_F1, 0}), "F1");
}

// ---- accelerators -------------------------------------------------------------------

using MenuKeysTest = QtHostTest;

// Builds an item that starts unchecked and then attaches its keys. The order of the keys matters:
// the menu shows the first one, while the later ones work without being shown.
TMenuItemTemplate Keyed(const char* text, int32_t command, std::vector<TAccelerator> keys,
                        bool greyed = false) {
    TMenuItemTemplate item = MenuItem(text, command, false, greyed);
    item.Accelerators = std::move(keys);
    return item;
}

class TKeyedWindow : public TRecordingWindow {
public:
    // Attr is filled in the constructor so that the menu is in place when a test calls Create().
    // Item 2 has two keys and item 3 is greyed but has a key, which the tests below depend on.
    TKeyedWindow() {
        Attr.Visible = false;
        Attr.Menu = TMenuTemplate{{
            MenuPopup("&File",
                      {Keyed("&New", 1, {{'N', MK_CONTROL}}),
                       Keyed("&Redo", 2, {{'Z', MK_CONTROL | MK_SHIFT}, {'Y', MK_CONTROL}}),
                       Keyed("Cu&t", 3, {{'X', MK_CONTROL}}, /*greyed=*/true),
                       Keyed("&Help", 4, {{VK_F1, 0}})}),
        }};
    }
};

TEST_F(MenuKeysTest, TheMenuShowsTheFirstKeyAfterATab) {
    TKeyedWindow w;
    ASSERT_TRUE(w.Create());
    // The shown text is the template's text, a tab and the first key. Ctrl+Y of item 2 therefore
    // appears nowhere in the menu.
    EXPECT_EQ(w.MenuItemShownText(1), "&New\tCtrl+N");
    EXPECT_EQ(w.MenuItemShownText(2), "&Redo\tCtrl+Shift+Z");
    EXPECT_EQ(w.MenuItemText(2), "&Redo") << "the template's text stays";
    // This reads the text from Qt's own action, to see that the window's record and the real menu
    // agree. The popup has no separators, so index 3 is its fourth item.
    QMenu* file = w.Host()->Frame()->menuBar()->actions()[0]->menu();
    EXPECT_EQ(file->actions()[3]->text().toStdString(), "&Help\tF1");
}

TEST_F(MenuKeysTest, AnAcceleratorChoosesItsItemInsteadOfAKeyDown) {
    TKeyedWindow w;
    ASSERT_TRUE(w.Create());
    w.Clear();
    // SendKey stands for a press and its release, as the plain N further down logs both. An
    // accelerator leaves a single Command entry, so neither half of the key may reach the window.
    w.SendKey('N', MK_CONTROL);
    w.SendKey('Y', MK_CONTROL);
    w.SendKey('Z', MK_CONTROL | MK_SHIFT);
    w.SendKey(VK_F1);
    EXPECT_EQ(w.Log,
              (std::vector<std::string>{"Command 1", "Command 2", "Command 2", "Command 4"}));
    w.Clear();
    // Other keys and other modifiers are the window's own.
    w.SendKey('N');
    // Modifiers must match exactly: Ctrl+Z lacks the Shift of Ctrl+Shift+Z, so it is an ordinary
    // key here. The log's k8 is MK_CONTROL.
    w.SendKey('Z', MK_CONTROL);
    w.SendKey(VK_LEFT, MK_CONTROL);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"KeyDown 78", "KeyUp 78", "KeyDown 90 k8",
                                               "KeyUp 90 k8", "KeyDown 37 k8", "KeyUp 37 k8"}));
}

TEST_F(MenuKeysTest, AGreyedItemsKeyDoesNothingAndGoesNoFurther) {
    TKeyedWindow w;
    ASSERT_TRUE(w.Create());
    w.Clear();
    w.SendKey('X', MK_CONTROL);
    // An empty log shows two things at once: no Command was called, and the key was not passed on
    // as a KeyDown either.
    EXPECT_TRUE(w.Log.empty());
    // The state is looked up when the key comes, so enabling the item is enough to make its key
    // work.
    w.EnableMenuItem(3, true);
    w.SendKey('X', MK_CONTROL);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"Command 3"}));
}

TEST_F(MenuKeysTest, RealKeyEventsOfTheClientAChildAndTheFrameReachTheMenu) {
    TKeyedWindow w;
    ASSERT_TRUE(w.Create());
    TRecordingWindow child(&w);
    child.Attr.Kind = TWindowKind::Child;
    child.Attr.Bounds = TRect::FromSize(0, 0, 20, 20);
    ASSERT_TRUE(child.Create());
    // Qt delivers a key to whichever widget has the focus, so the same Ctrl+N is tried on all
    // three. Each time the command must go to the window that owns the menu and leave the child's
    // log empty.
    for (QWidget* target :
         {ClientOf(w), ClientOf(child), static_cast<QWidget*>(w.Host()->Frame())}) {
        w.Clear();
        child.Clear();
        SendKey(target, QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(w.Log, (std::vector<std::string>{"Command 1"}));
        EXPECT_TRUE(child.Log.empty());
    }
    // A key that is no accelerator stays with the window that has it.
    w.Clear();
    // Only a press is sent here, so there is no KeyUp entry to expect.
    SendKey(ClientOf(child), QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(child.Log, (std::vector<std::string>{"KeyDown 37"}));
    EXPECT_TRUE(w.Log.empty());
    child.Destroy();
}

TEST_F(MenuKeysTest, NoAcceleratorWhileAButtonIsHeld) {
    TKeyedWindow w;
    ASSERT_TRUE(w.Create());
    // No button is really pressed: the mouse capture is what stands for a held button. The log is
    // cleared afterwards so that only the key can add to it.
    w.SetCapture();
    w.Clear();
    w.SendKey('N', MK_CONTROL);
    EXPECT_TRUE(w.Log.empty()) << "taken, and nothing chosen";
    w.ReleaseCapture();
    w.SendKey('N', MK_CONTROL);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"Command 1"}));
}

// ---- the wheel and Idle ---------------------------------------------------------------

class TWheelWindow : public TRecordingWindow {
public:
    // The answer MouseWheel gives: true means the wheel was used up, false leaves it to the scroll
    // bar.
    bool TakeWheel = true;
    int Idles = 0;
    bool MouseWheel(TPoint p, int32_t delta, bool horizontal, uint32_t keys) override {
        // Optional parts are added only when set, so a plain vertical turn without modifiers reads
        // "Wheel 7,9 120".
        Log.push_back("Wheel " + P(p) + " " + std::to_string(delta) + (horizontal ? " h" : "") +
                      (keys ? " k" + std::to_string(keys) : ""));
        return TakeWheel;
    }
    void Idle() override { ++Idles; }
};

// Sends a wheel event at a point in the widget's own coordinates. The y part of the angle is a
// vertical turn and the x part a horizontal one, with 120 for one notch. sendEvent returns after
// the handlers have run, so the log can be checked at once.
void Wheel(QWidget* over, QPoint at, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent wheel(QPointF(at), QPointF(over->mapToGlobal(at)), QPoint(), angle, Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
}

TEST_F(MenuKeysTest, TheWheelGoesToTheWindowsHandlerFirstAtThePointerInItsCoordinates) {
    TWheelWindow w;
    w.Attr.Visible = false;
    w.Attr.VScroll = true;
    ASSERT_TRUE(w.Create());
    w.SetScrollRange(SB_VERT, 0, 50);
    TRecordingWindow child(&w);
    child.Attr.Kind = TWindowKind::Child;
    // The child's offset is what makes the coordinate change visible: the point 5,6 over the child
    // is 30 + 5, 40 + 6 = 35,46 in the parent.
    child.Attr.Bounds = TRect::FromSize(30, 40, 20, 20);
    ASSERT_TRUE(child.Create());
    w.Clear();
    Wheel(ClientOf(w), {7, 9}, {0, 120}, Qt::ControlModifier);
    Wheel(ClientOf(w), {7, 9}, {-240, 0});
    // Over the child, which does not take it: the parent's point.
    Wheel(ClientOf(child), {5, 6}, {0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"Wheel 7,9 120 k8", "Wheel 7,9 -240 h",
                                               "Wheel 35,46 -120 k4"}));
    // A handler that does not take it leaves it to the scroll bar.
    w.TakeWheel = false;
    w.SetScrollPos(SB_VERT, 4);
    w.Clear();
    Wheel(ClientOf(w), {7, 9}, {0, -120});
    // The handler logs before it declines, so its own entry comes first and the scroll bar's
    // second.
    ASSERT_EQ(w.Log.size(), 2u);
    EXPECT_EQ(w.Log[1].substr(0, 4), "V 5 ");
    child.Destroy();
}

TEST_F(MenuKeysTest, IdleComesOnceAfterABatchOfMessages) {
    TWheelWindow w;
    w.Attr.Visible = false;
    ASSERT_TRUE(w.Create());
    // Creating the window may leave messages behind, and their Idle would be counted too. They are
    // worked off first and the counter is then set back.
    ProcessPendingEvents();
    w.Idles = 0;
    ProcessPendingEvents();
    EXPECT_EQ(w.Idles, 0) << "nothing handled, no Idle";
    // SendMessage runs the handler before it returns. Idle must wait for the event loop, and then
    // two handled messages still give one call, not two.
    w.SendMessage(WM_USER + 1, 0, 0);
    w.SendMessage(WM_USER + 2, 0, 0);
    EXPECT_EQ(w.Idles, 0) << "not inside the handlers";
    ProcessPendingEvents();
    EXPECT_EQ(w.Idles, 1);
}

} // namespace
} // namespace lw::test
