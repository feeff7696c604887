#pragma once
// Qt side: the dialog window and controls behind one TDialog. Not for use
// outside src/platform/.
#include <QDialog>
#include <QPointer>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt_host.h"
#include "platform/qt_screen_view.h"

namespace lw {

class TDialogHost;

class TDialogWidget : public QDialog {
public:
    TDialogWidget(QWidget* parent, TDialogHost* host);
    void Detach() { host_ = nullptr; }
    void reject() override; // Escape: the dialog decides

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TDialogHost* host_;
};

struct TControl {
    TControlTemplate Template;
    QPointer<QWidget> Widget;
    int32_t Group = -1;              // radio group number
    std::unique_ptr<TBitmap> Bitmap; // owner-drawn controls
    TBitmap Picture;                 // picture controls
};

class TDialogHost : public TScreenOwner {
public:
    explicit TDialogHost(TDialog& dialog);
    ~TDialogHost() override;

    bool Build();
    void Tear();
    bool Alive() const { return !widget_.isNull(); }
    TDialogWidget* Widget() const { return widget_; }
    TDialog& Dialog() { return dialog_; }

    TControl* Find(int32_t id);
    const TControl* Find(int32_t id) const;
    std::vector<TControl>& Controls() { return controls_; }

    // A notification from a control to the dialog (none while the program
    // itself changes controls).
    void Notify(int32_t id, int32_t code);
    // The left button on an owner-drawn control, at a point of it: a click
    // or a drag as dialog.h tells.
    void ItemPressed(int32_t id, TPoint at);
    void ItemMoved(int32_t id, TPoint at);
    void ItemReleased(int32_t id, TPoint at);
    void Enter();
    void Escape();
    // An arrow key on radio button `id`: the next (step 1) or previous (-1)
    // enabled, shown button of its group, round at the ends, takes the focus
    // and is clicked, as in every radio group.
    void StepRadio(int32_t id, int step);
    void DrawOwnerDrawn(TControl& control);

    bool Suppress = false;
    bool InExec = false;

    // TScreenOwner.
    void NotifyPaletteChanged(const void* sender) override;
    void SyncScreens() override;
    void RefreshScreens() override;

private:
    QWidget* MakeControl(TControl& control, const QRect& pixels);
    QRect ToPixels(const TRect& r) const;

    TDialog& dialog_;
    QPointer<TDialogWidget> widget_;
    std::vector<TControl> controls_;
    // The owner-drawn control the left button was pressed on (-1: none).
    int32_t pressedItem_ = -1;
    TPoint pressedAt_;
    bool dragging_ = false;
    double unitX_ = 1.5; // pixels per dialog unit
    double unitY_ = 1.625;
};

// The font of every dialog (a 12-pixel face, near the 8-point dialog fonts
// the templates were laid out for).
QFont DialogFont();

} // namespace lw
