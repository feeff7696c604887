#pragma once
// Dialogs from templates. A TDialogTemplate is plain data (the program's
// dialog resources in src/resources/ are written as such); TDialog builds it
// into a real dialog window whose controls are addressed by id, and calls its
// virtual handlers for what the user does.
//
// Modal: Execute() runs the dialog through the modal seam (modal.h) and
// returns the value passed to EndDialog. Modeless: Create(), Show(), Hide().
//
// Notifications reach Command(id, notify):
//  - push buttons, radio buttons, check boxes: BN_CLICKED when clicked (radio
//    buttons and check boxes change their own state first: a radio button
//    checks itself and unchecks the others of its group);
//  - edits: EN_CHANGE after every change the user makes (each keystroke);
//    SetText does not notify;
//  - list boxes: LBN_SELCHANGE when the user changes the selection, LBN_DBLCLK
//    on a double click; ListSelect does not notify.
// Enter presses the default push button (IDOK when there is none); Escape
// and the close box send Command(IDCANCEL, BN_CLICKED). The default Command
// calls Ok() for IDOK and Cancel() for IDCANCEL.
// Scroll bars (sliders) move by themselves (line and page steps, the thumb
// while dragged) and then call ScrollBar(id, code, newPos).
// Owner-drawn controls keep a TBitmap of their size; DrawItem draws it and the
// host shows it through the display colour table, like a window's screen.
// On them the left button either clicks (released within the platform's drag
// distance of where it was pressed: BN_CLICKED, LastClickPoint the press) or
// drags (ItemDrag while it moves and once more on release).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"
#include "platform/templates/dialog_template.h"
#include "platform/window.h"

namespace lw {

class TDialogHost; // the Qt side, opaque here

class TDialog {
public:
    // parent: the window the dialog belongs to (modal over it); may be null.
    TDialog(TWindow* parent, TDialogTemplate tmpl);
    virtual ~TDialog();
    TDialog(const TDialog&) = delete;
    TDialog& operator=(const TDialog&) = delete;

    const TDialogTemplate& Template() const { return template_; }
    TWindow* Parent() const { return parent_; }

    // ---- modal -----------------------------------------------------------
    // Runs the dialog modally through the modal seam; returns the result given
    // to EndDialog (IDCANCEL when closed by the close box or Escape).
    int32_t Execute();
    // True between the start of a modal run and its EndDialog.
    bool IsRunning() const { return running_; }

    // ---- modeless --------------------------------------------------------------
    // Builds the dialog window (hidden) and its controls and calls SetupWindow().
    bool Create();
    bool IsCreated() const;
    void Show(TShow how = TShow::ShowNoActivate);
    void Hide() { Show(TShow::Hide); }
    bool IsVisible() const;
    void Destroy();
    // Top-left of the frame in screen coordinates, client size (as TWindow::Move).
    void Move(const TRect& bounds);
    TRect WindowRect() const;
    std::string Caption() const;

    // Ends a modal run with `result` (Execute returns it); a modeless dialog
    // is hidden. The last result stays readable.
    void EndDialog(int32_t result);
    int32_t Result() const { return result_; }

    // ---- handlers ----------------------------------------------------------------
    // After the controls exist, before the dialog is shown.
    virtual void SetupWindow() {}
    // Default: EndDialog(IDOK) when CanClose() agrees.
    virtual void Ok();
    // Default: EndDialog(IDCANCEL).
    virtual void Cancel();
    virtual bool CanClose() { return true; }
    virtual void Command(int32_t id, int32_t notify);
    virtual void ScrollBar(int32_t /*id*/, TScrollCode /*code*/, int32_t /*pos*/) {}
    // Draws an owner-drawn control; `item` has the control's size and keeps
    // what was drawn before.
    virtual void DrawItem(int32_t /*id*/, TBitmap& /*item*/) {}
    // A drag with the left button on an owner-drawn control, in its pixels:
    // from the point pressed to the pointer now (outside the control too);
    // `done` on release.
    virtual void ItemDrag(int32_t /*id*/, TPoint /*from*/, TPoint /*to*/, bool /*done*/) {}
    // Draws one item of a list box with owner-drawn items.
    virtual void DrawListItem(int32_t /*id*/, int32_t /*index*/, TBitmap& /*item*/,
                              bool /*selected*/) {}
    virtual void PaletteChanged(const void* /*sender*/) {}

    // ---- controls (ids that do not exist are ignored; queries give 0 / "") ---------
    bool HasControl(int32_t id) const;
    // Where the last click on an owner-drawn control was, in its pixels.
    TPoint LastClickPoint() const { return clickPoint_; }
    std::string GetText(int32_t id) const;
    void SetText(int32_t id, const std::string& text); // an edit keeps at most MaxLength
    bool GetCheck(int32_t id) const;
    void SetCheck(int32_t id, bool checked); // a radio button unchecks the rest of its group
    void EnableControl(int32_t id, bool enabled);
    bool IsControlEnabled(int32_t id) const;
    void ShowControl(int32_t id, bool shown);
    bool IsControlShown(int32_t id) const;
    void SetFocus(int32_t id);
    int32_t FocusedControl() const; // -1 when none of ours
    // List boxes.
    void ListClear(int32_t id);
    int32_t ListAdd(int32_t id, const std::string& text); // index of the new item
    int32_t ListCount(int32_t id) const;
    std::string ListText(int32_t id, int32_t index) const;
    void ListSelect(int32_t id, int32_t index); // -1: no selection
    int32_t ListSelection(int32_t id) const;    // -1 when none
    // Scroll bars.
    void SetScrollRange(int32_t id, int32_t min, int32_t max);
    void SetScrollPos(int32_t id, int32_t pos);
    int32_t GetScrollPos(int32_t id) const;
    // Owner-drawn controls and list boxes: draw again (DrawItem / DrawListItem)
    // now; the whole dialog when id is -1.
    void InvalidateControl(int32_t id);
    // What an owner-drawn control shows (null for other ids).
    const TBitmap* ControlBitmap(int32_t id) const;
    // Picture controls.
    void SetPicture(int32_t id, const TBitmap& picture);

    // ---- acting as the user (tests and scripted modal runs) ---------------------------
    void Click(int32_t id); // button, radio, check box
    // The left button on an owner-drawn control (its pixels): pressed,
    // moved while held, released; ClickAt presses and releases at one point,
    // DragAt presses at `from`, moves halfway, then to `to` and releases.
    void PressAt(int32_t id, TPoint at);
    void MoveTo(int32_t id, TPoint at);
    void ReleaseAt(int32_t id, TPoint at);
    void ClickAt(int32_t id, TPoint at);
    void DragAt(int32_t id, TPoint from, TPoint to);
    void TypeText(int32_t id, const std::string& text); // edit: clears, then types each character
    void ChooseListItem(int32_t id, int32_t index);     // list box: click on the item
    void DoubleClickListItem(int32_t id, int32_t index);
    void UserScroll(int32_t id, TScrollCode code, int32_t pos = 0); // scroll bar
    void PressEnter();
    void PressEscape();
    // A key pressed and released on the control, as the keyboard would.
    void PressKey(int32_t id, int32_t key, uint32_t keyState = 0);

    // The host's object; for the Qt side only.
    TDialogHost* Host() const { return host_.get(); }

private:
    friend class TDialogHost;
    friend class TQtModalRunner;
    friend class TModalScript;
    TWindow* parent_;
    TDialogTemplate template_;
    std::unique_ptr<TDialogHost> host_;
    bool running_ = false;
    int32_t result_ = IDCANCEL;
    TPoint clickPoint_;
};

} // namespace lw
