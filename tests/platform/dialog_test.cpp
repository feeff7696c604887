// TDialog on the Qt host: controls built from a template, notifications,
// list boxes, sliders, owner-drawn previews, modal and modeless runs.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "platform/dialog.h"
#include "platform/host_support.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/qt_dialog_host.h"
#include "support/modal_script.h"

namespace lw::test {
namespace {

using DialogTest = QtHostTest;

TControlTemplate Control(TControlKind kind, int32_t id, std::string text, TRect bounds) {
    TControlTemplate c;
    c.Kind = kind;
    c.Id = id;
    c.Text = std::move(text);
    c.Bounds = bounds;
    return c;
}

// A small dialog with one of each control kind.
TDialogTemplate SampleTemplate() {
    TDialogTemplate t;
    t.Name = "SAMPLE";
    t.Caption = "Sample";
    t.Width = 200;
    t.Height = 150;
    auto edit = Control(TControlKind::Edit, 115, "", {10, 10, 60, 22});
    edit.MaxLength = 5;
    auto numeric = Control(TControlKind::Edit, 116, "", {70, 10, 120, 22});
    numeric.Numeric = true;
    auto ok = Control(TControlKind::PushButton, IDOK, "&OK", {10, 120, 50, 136});
    ok.Default = true;
    auto hidden = Control(TControlKind::PushButton, 140, "Hidden", {60, 120, 100, 136});
    hidden.Hidden = true;
    auto greyed = Control(TControlKind::PushButton, 141, "Greyed", {100, 120, 140, 136});
    greyed.Disabled = true;
    auto slider = Control(TControlKind::HorizontalScrollBar, 100, "", {10, 90, 150, 100});
    slider.Min = 0;
    slider.Max = 255;
    slider.LineStep = 1;
    slider.PageStep = 10;
    auto sorted = Control(TControlKind::ListBox, 102, "", {150, 60, 195, 110});
    sorted.Sorted = true;
    t.Controls = {
        edit,
        numeric,
        Control(TControlKind::Static, 122, "&Calc", {130, 10, 190, 20}),
        Control(TControlKind::GroupBox, -1, "Units", {5, 25, 95, 60}),
        Control(TControlKind::RadioButton, 118, "Inches", {10, 30, 90, 40}),
        Control(TControlKind::RadioButton, 119, "cm", {10, 42, 90, 52}),
        Control(TControlKind::GroupBox, -1, "Count", {100, 25, 195, 60}),
        Control(TControlKind::RadioButton, 120, "Exact", {105, 30, 190, 40}),
        Control(TControlKind::RadioButton, 121, "Autocrop", {105, 42, 190, 52}),
        Control(TControlKind::CheckBox, 130, "Grid", {10, 62, 90, 72}),
        Control(TControlKind::ListBox, 101, "", {100, 60, 145, 110}),
        sorted,
        slider,
        Control(TControlKind::HorizontalRule, -1, "", {5, 115, 195, 116}),
        Control(TControlKind::OwnerDraw, 150, "", {160, 115, 190, 145}),
        ok,
        Control(TControlKind::PushButton, IDCANCEL, "Cancel", {140, 120, 160, 136}),
        hidden,
        greyed,
    };
    return t;
}

class TSampleDialog : public TDialog {
public:
    explicit TSampleDialog(TWindow* parent = nullptr) : TDialog(parent, SampleTemplate()) {}
    std::vector<std::string> Log;
    int Draws = 0;
    uint8_t PreviewPixel = DesignPixel(3);

    void SetupWindow() override {
        SetCheck(118, true);
        SetCheck(121, true);
        SetText(115, "abc"); // no notification
        Log.push_back("Setup");
    }
    void Command(int32_t id, int32_t notify) override {
        Log.push_back("Command " + std::to_string(id) + " " + std::to_string(notify));
        TDialog::Command(id, notify);
    }
    void ScrollBar(int32_t id, TScrollCode code, int32_t pos) override {
        Log.push_back("Scroll " + std::to_string(id) + " " + std::to_string(code) + " " +
                      std::to_string(pos));
    }
    void DrawItem(int32_t id, TBitmap& item) override {
        ++Draws;
        Log.push_back("Draw " + std::to_string(id) + " " + std::to_string(item.Width()) + "x" +
                      std::to_string(item.Height()));
        item.Fill(PreviewPixel);
    }
    void ItemDrag(int32_t id, TPoint from, TPoint to, bool done) override {
        Log.push_back("Drag " + std::to_string(id) + " " + std::to_string(from.X) + "," +
                      std::to_string(from.Y) + " " + std::to_string(to.X) + "," +
                      std::to_string(to.Y) + (done ? " done" : ""));
    }
};

TEST_F(DialogTest, ControlsComeFromTheTemplateAndAnswerById) {
    TSampleDialog d;
    ASSERT_TRUE(d.Create());
    EXPECT_EQ(d.Log.front(), "Setup");
    EXPECT_EQ(d.GetText(115), "abc");
    EXPECT_EQ(d.GetText(122), "&Calc");
    EXPECT_EQ(d.GetText(IDOK), "&OK");
    EXPECT_TRUE(d.GetCheck(118));
    EXPECT_FALSE(d.GetCheck(119));
    EXPECT_TRUE(d.GetCheck(121));
    EXPECT_FALSE(d.GetCheck(130));
    EXPECT_FALSE(d.IsControlShown(140));
    EXPECT_TRUE(d.IsControlShown(141));
    EXPECT_FALSE(d.IsControlEnabled(141));
    EXPECT_FALSE(d.HasControl(999));
    EXPECT_EQ(d.GetText(999), "");

    d.SetText(115, "1234567");
    EXPECT_EQ(d.GetText(115), "12345") << "the edit keeps MaxLength characters";
    d.SetText(122, "10.00");
    EXPECT_EQ(d.GetText(122), "10.00");
    d.SetText(115, "Caf\xE9");
    EXPECT_EQ(d.GetText(115), "Café") << "8-bit text is shown as the design's Windows-1252";
    d.SetText(115, "Caf\xC3\xA9");
    EXPECT_EQ(d.GetText(115), "Café") << "and UTF-8 as UTF-8";
    d.EnableControl(141, true);
    EXPECT_TRUE(d.IsControlEnabled(141));
    d.ShowControl(140, true);
    EXPECT_TRUE(d.IsControlShown(140));
    EXPECT_EQ(d.Caption(), "Sample");
}

TEST_F(DialogTest, UserActionsNotifyAndProgramChangesDoNot) {
    TSampleDialog d;
    ASSERT_TRUE(d.Create());
    d.Log.clear();
    d.TypeText(115, "14");
    EXPECT_EQ(d.GetText(115), "14");
    EXPECT_EQ(d.Log,
              (std::vector<std::string>{"Command 115 768", "Command 115 768", "Command 115 768"}))
        << "clearing, then each keystroke";
    d.Log.clear();
    d.TypeText(116, "1a2");
    EXPECT_EQ(d.GetText(116), "12") << "a numeric edit takes digits only";
    d.Log.clear();
    d.SetText(115, "7");
    d.SetCheck(119, true);
    EXPECT_TRUE(d.Log.empty());
    EXPECT_FALSE(d.GetCheck(118)) << "SetCheck on a radio button unchecks its group";

    d.Click(118);
    EXPECT_EQ(d.Log, (std::vector<std::string>{"Command 118 0"}));
    EXPECT_TRUE(d.GetCheck(118));
    EXPECT_FALSE(d.GetCheck(119));
    EXPECT_TRUE(d.GetCheck(121)) << "the other group is independent";
    d.Click(118); // clicking a checked radio button keeps it checked
    EXPECT_TRUE(d.GetCheck(118));
    d.Click(130);
    EXPECT_TRUE(d.GetCheck(130));
    d.Click(130);
    EXPECT_FALSE(d.GetCheck(130));
    d.Log.clear();
    d.Click(141); // disabled: nothing
    EXPECT_TRUE(d.Log.empty());
}

TEST_F(DialogTest, ArrowsMoveTheChoiceRoundItsRadioGroupSkippingDisabledButtons) {
    TDialogTemplate t;
    t.Width = 200, t.Height = 100;
    auto radio = [](int32_t id, int32_t top, bool group) {
        auto c = Control(TControlKind::RadioButton, id, "r", {10, top, 90, top + 10});
        c.Group = group;
        return c;
    };
    t.Controls = {radio(10, 0, true),   radio(11, 12, false), radio(12, 24, false),
                  radio(13, 36, false), radio(20, 48, true),  radio(21, 60, false)};
    struct TRadios : TDialog {
        explicit TRadios(TDialogTemplate t) : TDialog(nullptr, std::move(t)) {}
        std::vector<int32_t> Clicked;
        void Command(int32_t id, int32_t notify) override {
            if (notify == BN_CLICKED) Clicked.push_back(id);
        }
    } d(t);
    ASSERT_TRUE(d.Create());
    d.SetCheck(10, true);
    d.SetCheck(20, true);
    d.EnableControl(12, false);
    struct TStep {
        int32_t From, Key, To;
    };
    for (const TStep& s : {TStep{10, VK_DOWN, 11}, TStep{11, VK_DOWN, 13}, TStep{13, VK_RIGHT, 10},
                           TStep{10, VK_UP, 13}, TStep{13, VK_LEFT, 11}}) {
        d.PressKey(s.From, s.Key);
        EXPECT_EQ(d.FocusedControl(), s.To) << s.From << " key " << s.Key;
        for (int32_t id : {10, 11, 12, 13})
            EXPECT_EQ(d.GetCheck(id), id == s.To) << s.From << " key " << s.Key << ": " << id;
    }
    EXPECT_EQ(d.Clicked, (std::vector<int32_t>{11, 13, 10, 13, 11}));
    EXPECT_TRUE(d.GetCheck(20)) << "the other group is left alone";
    d.PressKey(21, VK_UP);
    EXPECT_TRUE(d.GetCheck(20));
    EXPECT_FALSE(d.GetCheck(21));
    EXPECT_TRUE(d.GetCheck(11));
}

TEST_F(DialogTest, ListBoxesKeepOrderSelectAndNotifyOnUserChoice) {
    TSampleDialog d;
    ASSERT_TRUE(d.Create());
    for (const char* s : {"310", "  3", "blanc"})
        d.ListAdd(101, s);
    EXPECT_EQ(d.ListCount(101), 3);
    EXPECT_EQ(d.ListText(101, 1), "  3");
    EXPECT_EQ(d.ListSelection(101), -1);
    EXPECT_EQ(d.ListAdd(102, "b"), 0);
    EXPECT_EQ(d.ListAdd(102, "a"), 0) << "a sorted list puts the item in its place";
    EXPECT_EQ(d.ListText(102, 1), "b");
    d.Log.clear();
    d.ListSelect(101, 2);
    EXPECT_EQ(d.ListSelection(101), 2);
    EXPECT_TRUE(d.Log.empty());
    d.ChooseListItem(101, 0);
    EXPECT_EQ(d.ListSelection(101), 0);
    EXPECT_EQ(d.Log, (std::vector<std::string>{"Command 101 1"}));
    d.Log.clear();
    d.DoubleClickListItem(101, 1);
    EXPECT_EQ(d.Log, (std::vector<std::string>{"Command 101 1", "Command 101 2"}));
    d.ListSelect(101, -1);
    EXPECT_EQ(d.ListSelection(101), -1);
    d.ListClear(101);
    EXPECT_EQ(d.ListCount(101), 0);
}

TEST_F(DialogTest, SlidersStepByThemselvesAndReportTheNewPosition) {
    TSampleDialog d;
    ASSERT_TRUE(d.Create());
    d.SetScrollPos(100, 100);
    d.Log.clear();
    const struct {
        TScrollCode Code;
        int32_t Pos;
        int32_t Expected;
    } steps[] = {{SB_LINEDOWN, 0, 101}, {SB_PAGEDOWN, 0, 111},     {SB_LINEUP, 0, 110},
                 {SB_PAGEUP, 0, 100},   {SB_THUMBTRACK, 200, 200}, {SB_TOP, 0, 0},
                 {SB_LINEUP, 0, 0},     {SB_BOTTOM, 0, 255}};
    for (const auto& s : steps) {
        d.Log.clear();
        d.UserScroll(100, s.Code, s.Pos);
        EXPECT_EQ(d.GetScrollPos(100), s.Expected) << "code " << s.Code;
        ASSERT_FALSE(d.Log.empty());
        EXPECT_EQ(d.Log.front(),
                  "Scroll 100 " + std::to_string(s.Code) + " " + std::to_string(s.Expected));
    }
    d.Log.clear();
    d.UserScroll(100, SB_THUMBPOSITION, 40);
    EXPECT_EQ(d.GetScrollPos(100), 40);
    EXPECT_EQ(d.Log.back(), "Scroll 100 8 40");
    d.Log.clear();
    d.SetScrollPos(100, 300);
    EXPECT_EQ(d.GetScrollPos(100), 255);
    EXPECT_TRUE(d.Log.empty());
}

TEST_F(DialogTest, OwnerDrawnControlIsDrawnByTheDialogAndShownThroughTheTable) {
    TSampleDialog d;
    ASSERT_TRUE(d.Create());
    EXPECT_EQ(d.Draws, 1) << "drawn once after set-up";
    const TBitmap* preview = d.ControlBitmap(150);
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(preview->Width(), 0);
    EXPECT_EQ(preview->Pixel(0, 0), DesignPixel(3));
    EXPECT_EQ(d.ControlBitmap(101), nullptr);

    DisplayColourTable().SetDesignEntry(3, {1, 2, 3});
    BroadcastPaletteChanged(nullptr);
    EXPECT_EQ(d.Draws, 1) << "a colour change needs no drawing";
    QWidget* view = nullptr;
    for (QWidget* w : d.Host()->Widget()->findChildren<QWidget*>())
        if (dynamic_cast<TScreenView*>(w) != nullptr) view = w;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ShownColour(view, {1, 1}), qRgb(1, 2, 3) & 0xFFFFFF);

    d.PreviewPixel = kPixelBlack;
    d.InvalidateControl(150);
    EXPECT_EQ(d.Draws, 2);
    EXPECT_EQ(ShownColour(view, {1, 1}), 0u);
    DisplayColourTable().SetDesignEntry(3, {255, 255, 255});
}

TEST_F(DialogTest, OwnerDrawnControlTellsAClickFromADrag) {
    TSampleDialog d;
    ASSERT_TRUE(d.Create());
    QWidget* view = nullptr;
    for (QWidget* w : d.Host()->Widget()->findChildren<QWidget*>())
        if (dynamic_cast<TScreenView*>(w) != nullptr) view = w;
    ASSERT_NE(view, nullptr);
    auto mouse = [view](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    const int near = QApplication::startDragDistance() / 2 - 1;
    ASSERT_GE(near, 1);
    d.Log.clear();
    mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {5 + near, 5 + near}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {5 + near, 5 + near}, Qt::NoButton);
    EXPECT_EQ(d.Log, std::vector<std::string>{"Command 150 " + std::to_string(BN_CLICKED)})
        << "a press released near where it was is a click";
    EXPECT_EQ(d.LastClickPoint(), (TPoint{5, 5}));

    d.Log.clear();
    mouse(QEvent::MouseMove, {30, 30}, Qt::NoButton); // no button held: nothing
    mouse(QEvent::MouseButtonPress, {2, 3}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {30, 4}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {-4, 60}, Qt::LeftButton); // outside the control too
    mouse(QEvent::MouseButtonRelease, {31, 32}, Qt::NoButton);
    const std::vector<std::string> drag{"Drag 150 2,3 30,4", "Drag 150 2,3 -4,60",
                                        "Drag 150 2,3 31,32 done"};
    EXPECT_EQ(d.Log, drag) << "a drag is no click";

    d.Log.clear();
    d.DragAt(150, {2, 3}, {30, 31});
    d.ClickAt(150, {7, 8});
    const std::vector<std::string> acted{"Drag 150 2,3 16,17", "Drag 150 2,3 30,31",
                                         "Drag 150 2,3 30,31 done",
                                         "Command 150 " + std::to_string(BN_CLICKED)};
    EXPECT_EQ(d.Log, acted) << "the helpers act as the mouse does";
    EXPECT_EQ(d.LastClickPoint(), (TPoint{7, 8}));
}

// ASPECT-like: OK accepts 1..20 or shows a message and stays open.
class TRangeDialog : public TDialog {
public:
    TRangeDialog() : TDialog(nullptr, Template()) {}
    int Value = 1;
    static TDialogTemplate Template() {
        TDialogTemplate t;
        t.Name = "ASPECT";
        t.Caption = "Aspect Ratio";
        t.Controls = {Control(TControlKind::Edit, 115, "", {10, 10, 40, 22}),
                      Control(TControlKind::PushButton, IDOK, "OK", {10, 40, 50, 56})};
        return t;
    }
    void SetupWindow() override { SetText(115, std::to_string(Value)); }
    void Ok() override {
        const std::string text = GetText(115);
        int v = 0;
        try {
            size_t used = 0;
            v = std::stoi(text, &used);
            if (used != text.size()) v = 0;
        } catch (...) {
            v = 0;
        }
        if (v < 1 || v > 20) {
            MessageBox(nullptr, "X and Y must be a whole number between 1 and 20", "Range Error",
                       MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        Value = v;
        TDialog::Ok();
    }
};

TEST_F(DialogTest, ScriptedModalRunsTheDialogsOwnHandlers) {
    TRangeDialog d;
    {
        ScopedModalScript modals;
        modals.Dialog("ASPECT", IDOK, [](TDialog& dialog) {
            EXPECT_EQ(dialog.GetText(115), "1") << "set-up ran first";
            dialog.TypeText(115, "7");
        });
        EXPECT_EQ(d.Execute(), IDOK);
    }
    EXPECT_EQ(d.Value, 7);
    EXPECT_FALSE(d.IsCreated()) << "a modal run builds and removes its window";

    {
        ScopedModalScript modals;
        modals
            .DialogActs("ASPECT",
                        [](TDialog& dialog) {
                            dialog.TypeText(115, "21");
                            dialog.Click(IDOK); // refused: the message below
                            EXPECT_TRUE(dialog.IsRunning());
                            dialog.PressEscape();
                        })
            .Message("X and Y must be a whole number between 1 and 20", "Range Error",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
        EXPECT_EQ(d.Execute(), IDCANCEL);
        EXPECT_EQ(modals.MessagesSeen().size(), 1u);
    }
    EXPECT_EQ(d.Value, 7);
}

TEST_F(DialogTest, ScriptRecordsUnexpectedMismatchedAndLeftoverModals) {
    TModalScript script;
    TModalRunnerScope scope(script);
    script.Message("Save changes?", IDYES).OpenFile("/tmp/a.tpz", "*.tpz");
    TRangeDialog d;
    EXPECT_EQ(d.Execute(), IDCANCEL) << "unexpected: answered Cancel";
    EXPECT_FALSE(d.IsCreated());
    ASSERT_EQ(script.Failures().size(), 1u);
    EXPECT_NE(script.Failures()[0].find("ASPECT"), std::string::npos);
    EXPECT_EQ(MessageBox(nullptr, "Save changes?", "Lindwell", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(OpenFileDialog(nullptr, "*.*"), std::nullopt) << "mask mismatch";
    EXPECT_EQ(script.Failures().size(), 2u);
    EXPECT_EQ(script.Pending().size(), 1u) << "the open-file entry was not used";
    EXPECT_EQ(OpenFileDialog(nullptr, "*.tpz"), std::optional<std::string>("/tmp/a.tpz"));
    EXPECT_TRUE(script.Pending().empty());
    EXPECT_FALSE(script.Complete());
    EXPECT_NE(script.Report().find("unexpected"), std::string::npos);
    EXPECT_EQ(script.Log().size(), 4u);

    TModalScript wrongAnswer;
    TModalRunnerScope inner(wrongAnswer);
    wrongAnswer.Message("Overwrite?", IDOK);
    MessageBox(nullptr, "Overwrite?", "Lindwell", MB_YESNO);
    EXPECT_EQ(wrongAnswer.Failures().size(), 1u) << "an answer the box has no button for";
}

TEST_F(DialogTest, ScriptFailsADialogLeftOpen) {
    TModalScript script;
    TModalRunnerScope scope(script);
    script.DialogActs("ASPECT", [](TDialog& dialog) { dialog.TypeText(115, "99"); });
    TRangeDialog d;
    EXPECT_EQ(d.Execute(), IDCANCEL);
    ASSERT_EQ(script.Failures().size(), 1u);
    EXPECT_NE(script.Failures()[0].find("still open"), std::string::npos);
}

TEST_F(DialogTest, QtModalRunEndsWithTheButtonTheUserPressed) {
    TRangeDialog d;
    QTimer::singleShot(0, [&d]() {
        ASSERT_TRUE(d.IsRunning());
        EXPECT_NE(QApplication::activeModalWidget(), nullptr);
        d.TypeText(115, "12");
        d.PressEnter(); // the default button, else IDOK
    });
    EXPECT_EQ(d.Execute(), IDOK);
    EXPECT_EQ(d.Value, 12);
    EXPECT_FALSE(d.IsRunning());

    QTimer::singleShot(0, [&d]() { d.PressEscape(); });
    EXPECT_EQ(d.Execute(), IDCANCEL);
}

TEST_F(DialogTest, ModelessDialogShowsHidesAndKeepsItsControls) {
    TRecordingWindow owner;
    owner.Attr.Visible = false;
    ASSERT_TRUE(owner.Create());
    TSampleDialog d(&owner);
    ASSERT_TRUE(d.Create());
    EXPECT_FALSE(d.IsVisible());
    d.Show(TShow::ShowNoActivate);
    EXPECT_TRUE(d.IsVisible());
    d.Move(TRect::FromSize(100, 120, 300, 150));
    d.Log.clear();
    d.PressEnter();
    EXPECT_EQ(d.Log, (std::vector<std::string>{"Command 1 0"}));
    EXPECT_FALSE(d.IsVisible()) << "OK ends a modeless dialog by hiding it";
    EXPECT_EQ(d.Result(), IDOK);
    EXPECT_TRUE(d.IsCreated());
    d.SetText(115, "kept");
    d.Show(TShow::ShowNoActivate);
    EXPECT_EQ(d.GetText(115), "kept");
    d.Log.clear();
    // The close box and Escape both come as IDCANCEL.
    d.Host()->Widget()->close();
    EXPECT_EQ(d.Log, (std::vector<std::string>{"Command 2 0"}));
    EXPECT_FALSE(d.IsVisible());
    owner.Destroy();
    ProcessPendingEvents();
    EXPECT_FALSE(d.IsCreated()) << "gone with its owner";
}

} // namespace
} // namespace lw::test

namespace lw::test {
namespace {

class TPickerDialog : public TDialog {
public:
    static TDialogTemplate Template() {
        TDialogTemplate t;
        t.Name = "SYM";
        t.Caption = "Pattern Symbol";
        t.DialogUnits = false;
        t.Width = 300;
        t.Height = 150;
        auto list = Control(TControlKind::ListBox, 101, "", {10, 10, 110, 140});
        list.OwnerDrawItems = true;
        list.ItemHeight = 20;
        t.Controls = {list, Control(TControlKind::Picture, 103, "", {150, 10, 190, 50})};
        return t;
    }
    TPickerDialog() : TDialog(nullptr, Template()) {}
    std::vector<std::string> Drawn;
    void DrawListItem(int32_t id, int32_t index, TBitmap& item, bool selected) override {
        Drawn.push_back(std::to_string(id) + ":" + std::to_string(index) + (selected ? "*" : "") +
                        " " + std::to_string(item.Height()));
        item.Fill(selected ? kPixelBlack : DesignPixel(index));
    }
};

TEST_F(DialogTest, PixelTemplatesKeepTheirSizeAndDialogUnitsFollowTheFont) {
    TPickerDialog picker;
    ASSERT_TRUE(picker.Create());
    EXPECT_EQ(picker.Host()->Widget()->size(), QSize(300, 150));
    TSampleDialog sample;
    ASSERT_TRUE(sample.Create());
    const QFontMetrics metrics(DialogFont());
    const double unitX =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0 /
        4;
    EXPECT_NEAR(sample.Host()->Widget()->width(), 200 * unitX, 1.0);
    EXPECT_NEAR(sample.Host()->Widget()->height(), 150 * metrics.height() / 8.0, 1.0);
}

TEST_F(DialogTest, OwnerDrawnListItemsAndPicturesAreDrawnFromBitmaps) {
    TPickerDialog d;
    ASSERT_TRUE(d.Create());
    for (int i = 0; i < 3; ++i)
        d.ListAdd(101, std::to_string(i + 1));
    d.ListSelect(101, 1);
    DisplayColourTable().SetDesignEntry(0, {9, 9, 9});
    DisplayColourTable().SetDesignEntry(2, {7, 70, 170});
    QWidget* list = d.Host()->Find(101)->Widget;
    d.Show(TShow::ShowNoActivate);
    const QImage shown = list->grab().toImage();
    EXPECT_NE(std::find(d.Drawn.begin(), d.Drawn.end(), "101:1* 20"), d.Drawn.end());
    EXPECT_NE(std::find(d.Drawn.begin(), d.Drawn.end(), "101:2 20"), d.Drawn.end());
    // Somewhere in the list: the colour of item 2 and the black of the selection.
    bool sawItem2 = false, sawSelected = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y) & 0xFFFFFF;
            sawItem2 = sawItem2 || c == (qRgb(7, 70, 170) & 0xFFFFFF);
            sawSelected = sawSelected || c == 0u;
        }
    EXPECT_TRUE(sawItem2);
    EXPECT_TRUE(sawSelected);

    TBitmap picture(40, 40, DesignPixel(2));
    d.SetPicture(103, picture);
    auto* label = static_cast<QLabel*>(d.Host()->Find(103)->Widget.data());
    EXPECT_EQ(label->pixmap().toImage().pixel(3, 3) & 0xFFFFFF, qRgb(7, 70, 170) & 0xFFFFFF);
    DisplayColourTable().SetDesignEntry(2, {1, 1, 1});
    RefreshAllScreens();
    EXPECT_EQ(label->pixmap().toImage().pixel(3, 3) & 0xFFFFFF, qRgb(1, 1, 1) & 0xFFFFFF)
        << "pictures follow the colour table";
    DisplayColourTable().SetDesignEntry(0, {255, 255, 255});
    DisplayColourTable().SetDesignEntry(2, {255, 255, 255});
}

} // namespace
} // namespace lw::test
