// Menu bars from templates: structure, initial states, runtime check/grey/
// picture, and commands from chosen items.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/cursor.h"
#include "platform/host_support.h"

namespace lw::test {
namespace {

using MenuTest = QtHostTest;

// The tests rely on these states: 202 starts checked, 601 starts greyed, 650 sits in a popup
// inside a popup, and 109 has two marked letters.
TMenuTemplate SampleMenu() {
    return {{
        MenuPopup("&File", {MenuItem("&New", 24329), MenuItem("&A&utoSave", 109), MenuSeparator(),
                            MenuItem("E&xit", 24340)}),
        MenuPopup("&Zoom", {MenuItem("&1/  100%", 200), MenuItem("&3/  300%", 202, true)}),
        MenuPopup("&Block", {MenuItem("Cu&t", 601, false, true),
                             MenuPopup("&More", {MenuItem("&Deep", 650)})}),
    }};
}

class TMenuWindow : public TRecordingWindow {
public:
    // The template has to be in Attr before Create(), which builds the menu bar from it.
    TMenuWindow() {
        Attr.Menu = SampleMenu();
        Attr.Visible = false;
    }
};

// Lists what Qt will really show, with "-" for a separator, so one comparison covers texts, order
// and separators.
std::vector<std::string> Texts(QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* a : menu->actions())
        texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
}

TEST_F(MenuTest, TemplateBuildsTheMenuBarWithItsInitialStates) {
    TMenuWindow w;
    ASSERT_TRUE(w.Create());
    QMenuBar* bar = w.Host()->Frame()->menuBar();
    const QList<QAction*> popups = bar->actions();
    ASSERT_EQ(popups.size(), 3);
    EXPECT_EQ(popups[0]->text(), "&File");
    // Of two marked letters the menu underlines the second.
    EXPECT_EQ(Texts(popups[0]->menu()),
              (std::vector<std::string>{"&New", "A&utoSave", "-", "E&xit"}));
    // A nested popup counts as one entry under its own title; its items are not listed with the
    // parent's.
    EXPECT_EQ(Texts(popups[2]->menu()), (std::vector<std::string>{"Cu&t", "&More"}));
    EXPECT_TRUE(w.IsMenuItemChecked(202));
    EXPECT_FALSE(w.IsMenuItemChecked(200));
    EXPECT_FALSE(w.IsMenuItemEnabled(601));
    EXPECT_TRUE(w.IsMenuItemEnabled(650));
    // The window still answers with the template's text, both marks included, although the menu
    // shows "A&utoSave".
    EXPECT_EQ(w.MenuItemText(109), "&A&utoSave");
    EXPECT_TRUE(w.HasMenuItem(650)) << "items of nested popups count";
    EXPECT_FALSE(w.HasMenuItem(999));
}

TEST_F(MenuTest, ChosenItemsCallCommandAndOnlyTheProgramMovesCheckMarks) {
    TMenuWindow w;
    ASSERT_TRUE(w.Create());
    w.Clear();
    // ChooseMenuItem tells whether the item could be chosen. The greyed and the unknown item give
    // false, and the log shows that neither of them reached Command.
    EXPECT_TRUE(w.ChooseMenuItem(202));
    EXPECT_TRUE(w.ChooseMenuItem(200));
    EXPECT_FALSE(w.ChooseMenuItem(601)) << "greyed";
    EXPECT_FALSE(w.ChooseMenuItem(999));
    EXPECT_EQ(w.Log, (std::vector<std::string>{"Command 202", "Command 200"}));
    // Qt flips a checkable action by itself when it is triggered, so a mark left to Qt would move
    // here.
    EXPECT_TRUE(w.IsMenuItemChecked(202)) << "choosing does not toggle the mark";
    EXPECT_FALSE(w.IsMenuItemChecked(200));

    // The two marks are independent: setting 200 would not clear 202, so the program does both.
    // The window's record and Qt's action are then checked separately, since they could drift
    // apart.
    w.CheckMenuItem(202, false);
    w.CheckMenuItem(200, true);
    EXPECT_FALSE(w.IsMenuItemChecked(202));
    EXPECT_TRUE(w.IsMenuItemChecked(200));
    EXPECT_TRUE(w.Host()->MenuItem(200)->Action->isChecked()) << "shown as checked";
    EXPECT_FALSE(w.Host()->MenuItem(202)->Action->isChecked());
    w.EnableMenuItem(601, true);
    EXPECT_TRUE(w.ChooseMenuItem(601));
    EXPECT_EQ(w.Log.back(), "Command 601");
    w.EnableMenuItem(601, false);
    EXPECT_FALSE(w.Host()->MenuItem(601)->Action->isEnabled());
}

TEST_F(MenuTest, PictureItemsShowTheBitmapThroughTheColourTable) {
    TMenuWindow w;
    ASSERT_TRUE(w.Create());
    EXPECT_FALSE(w.MenuItemHasBitmap(200));
    // One black pixel on white is enough to tell a right picture from a blank, inverted or flipped
    // one.
    TBitmap picture(23, 23, kPixelWhite);
    picture.SetPixel(0, 0, kPixelBlack);
    w.SetMenuItemBitmap(200, picture);
    EXPECT_TRUE(w.MenuItemHasBitmap(200));
    const QIcon icon = w.Host()->MenuItem(200)->Action->icon();
    ASSERT_FALSE(icon.isNull());
    // The icon is asked for at the bitmap's own size, because scaling would blend the single black
    // pixel into its neighbours.
    const QImage image = icon.pixmap(QSize(23, 23)).toImage();
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(w.ChooseMenuItem(200));
    // An empty bitmap takes the picture away again.
    w.SetMenuItemBitmap(200, TBitmap());
    EXPECT_FALSE(w.MenuItemHasBitmap(200));
}

TEST_F(MenuTest, WaitCursorNestsAndShowsOverEverything) {
    EXPECT_EQ(WaitCursorDepth(), 0);
    {
        TWaitCursor outer;
        EXPECT_EQ(ShownCursor(), TCursorShape::Wait);
        {
            // The cursor is counted, not just switched: the end of the inner scope brings the
            // depth from 2 to 1, and the wait cursor must stay until the outer one ends.
            TWaitCursor inner;
            EXPECT_EQ(WaitCursorDepth(), 2);
        }
        EXPECT_EQ(ShownCursor(), TCursorShape::Wait);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(WaitCursorDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // If this took the depth to -1, the next wait cursor would only bring it back to 0 and would
    // not show.
    EndWaitCursor(); // unbalanced: ignored
    EXPECT_EQ(WaitCursorDepth(), 0);
}

} // namespace
} // namespace lw::test
