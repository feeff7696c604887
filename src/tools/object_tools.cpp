#include "tools/object_tools.h"

#include <memory>
#include <optional>
#include <string>

#include "editing/undo_manager.h"
#include "images/object_to_stitches.h"
#include "images/picture_objects.h"
#include "images/picture_pipeline.h"
#include "images/text_objects.h"
#include "images/ui/text_object_dialogs.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "render/object_frame.h"
#include "tools/block_tool.h"
#include "tools/object_geometry.h"
#include "view/block_menu.h"
#include "view/design_window.h"

namespace lw {

namespace {

TDesignObject* Selected(TMouseDispatch& d) {
    const int32_t i = d.View().SelectedObject;
    THugeCollection* objects = d.Design().DesignObjects.get();
    if (!objects || i < 0 || i >= objects->Count()) return nullptr;
    return &d.Design().ObjectAt(i);
}

void InvalidateObject(TMouseDispatch& d, const TDesignObject& o) {
    d.Window().Invalidate(ObjectFrameRect(o, d.View()), true);
}

void Frame(TMouseDispatch& d, const TDesignObject& o, bool shown) {
    if (!shown) {
        InvalidateObject(d, o);
        return;
    }
    WithStrokeDC(d, [&](TDeviceContext& dc) { ShowObjectFrame(dc, o, true, d.View()); });
}

TTextSource& TextOf(TMouseDispatch& d) {
    return d.Window().ObjectDrawing().Text();
}

// Placing an object is an undo step of its own.
void Add(TMouseDispatch& d, std::unique_ptr<TDesignObject> o) {
    d.SetModified();
    TDesignObject* added = d.Design().DesignObjects->Append(std::move(o));
    if (!added) {
        d.Window().ShowOutOfMemory();
        return;
    }
    if (TUndoManager* undo = d.Undo()) {
        undo->BeginGroup();
        undo->RecordObjectAdded(d.Design(), *added);
    }
}

// A change of the object's box, font, text or colour since `before`, as an
// undo step; nothing when it is as it was.
void RecordChange(TMouseDispatch& d, TDesignObject& o, const TObjectState& before) {
    TUndoManager* undo = d.Undo();
    if (!undo || TObjectState::Of(o) == before) return;
    undo->BeginGroup();
    undo->RecordObjectState(d.Design(), o, before);
}

// ---- placing and deleting ---------------------------------------------------------

class TPlacingTool : public TToolHandler {
public:
    explicit TPlacingTool(uint8_t kind) : kind_(kind) {}

    void LeftPress(TMouseDispatch& d, TPoint, TPoint client) override { steps_.Start(d, client); }

    void LeftRelease(TMouseDispatch& d) override {
        const TPoint cell = steps_.Release(d);
        // The dialogs that follow need the mouse.
        d.Window().ReleaseCapture();
        Place(d, cell);
        // The pressed cell was only the placement point: its marquee goes.
        d.Window().EndBlock();
        d.View().SelectedObject = -1;
        d.Window().Invalidate(true);
    }

    void RightPress(TMouseDispatch& d, TPoint p, TPoint) override {
        const int32_t i = ObjectAt(d.Design(), p.X, p.Y);
        if (i < 0) return;
        TDesignObject& o = d.Design().ObjectAt(i);
        if (o.Kind != kind_) return;
        const TRect rect = ObjectFrameRect(o, d.View());
        // Undo brings it back; without a history it is simply freed.
        if (TUndoManager* undo = d.Undo()) {
            undo->BeginGroup();
            undo->RemoveObject(d.Design(), i);
        } else {
            d.Design().DesignObjects->AtFree(i);
        }
        d.View().SelectedObject = -1;
        d.SetModified();
        d.Window().Invalidate(rect, true);
    }

protected:
    // Makes the object at the pressed cell (the wait cursor once the user
    // has answered).
    virtual void Place(TMouseDispatch& d, TPoint cell) = 0;

private:
    uint8_t kind_;
    TMarqueeSteps steps_;
};

class TTextTool final : public TPlacingTool {
public:
    TTextTool() : TPlacingTool(kObjectText) {}

protected:
    void Place(TMouseDispatch& d, TPoint cell) override {
        std::unique_ptr<TDesignObject> o =
            MakeTextObject(&d.Window(), cell.X, cell.Y, d.CurrentColour(), TextOf(d));
        if (!o) return;
        TWaitCursor wait;
        Add(d, std::move(o));
    }
};

class TBitmapTool final : public TPlacingTool {
public:
    TBitmapTool() : TPlacingTool(kObjectBitmap) {}

protected:
    void Place(TMouseDispatch& d, TPoint cell) override {
        TDesignWindow& w = d.Window();
        const std::optional<std::string> path = OpenFileDialog(&w, "*.*");
        if (!path) return;
        TPictureObjectResult made;
        {
            TWaitCursor wait;
            const TDesign& design = d.Design();
            made = LoadPictureObject(*path, cell.X, cell.Y, design.DesignWidth, design.DesignHeight,
                                     w.Palette(), d.View().CellWidth);
            if (made.Object) Add(d, std::move(made.Object));
        }
        if (!made.Error.empty())
            MessageBox(&w, made.Error, kLoadErrorCaption, MB_OK | MB_ICONEXCLAMATION);
    }
};

// ---- selecting, moving, resizing ----------------------------------------------------

class TSelectTool final : public TToolHandler {
public:
    void Hover(TMouseDispatch& d, TPoint client) override {
        const TDesignObject* o = Selected(d);
        // Without a selection only the arrow (a sizing cursor may be left
        // from before the object was deselected).
        if (o) grabMode_ = GrabModeAt(BoxOf(*o), d.PointToCell(client));
        d.Window().SetCursor(GrabCursor(o ? grabMode_ : uint8_t{kGrabMove}));
    }

    void LeftPress(TMouseDispatch& d, TPoint p, TPoint) override {
        resized_ = false;
        TDesignObject* old = Selected(d);
        if (old && grabMode_ != kGrabMove) return; // a corner is grabbed
        const int32_t i = ObjectAt(d.Design(), p.X, p.Y);
        if (old && i != d.View().SelectedObject) Frame(d, *old, false);
        d.View().SelectedObject = static_cast<int16_t>(i);
        grabMode_ = kGrabMove;
        TDesignObject* o = Selected(d);
        if (!o) return;
        grabOffset_ = {p.X - o->X, p.Y - o->Y};
        Frame(d, *o, true);
    }

    void LeftDrag(TMouseDispatch& d, TPoint p, TPoint) override {
        TDesignObject* o = Selected(d);
        if (!o) return;
        if (grabMode_ == kGrabMove && !d.EnteredCell()) return;
        if (!dragging_) {
            // The cells under the object, without it and its frame.
            dragging_ = true;
            before_ = TObjectState::Of(*o);
            o->Fresh = 0;
            const int16_t selected = d.View().SelectedObject;
            d.View().SelectedObject = -1;
            InvalidateObject(d, *o);
            d.Window().UpdateWindow();
            d.View().SelectedObject = selected;
            SaveBackground(d, *o);
            o->Fresh = 1;
        } else {
            RestoreBackground(d);
        }
        if (grabMode_ == kGrabMove) {
            SetBox(*o, MovedBox(BoxOf(*o), p, grabOffset_, d.Design().DesignWidth,
                                d.Design().DesignHeight));
            SaveBackground(d, *o);
            WithStrokeDC(d, [&](TDeviceContext& dc) {
                const TCellRange own{o->X, o->Y, o->X + o->W, o->Y + o->H};
                d.Window().ObjectDrawing().DrawObject(dc, own, *o, d.Design(), d.View(), d.Cells());
            });
        } else {
            o->Fresh = 0;
            SetBox(*o, ResizedBox(BoxOf(*o), grabMode_, p));
            resized_ = true;
            SaveBackground(d, *o);
            InvalidateObject(d, *o);
        }
        d.SetModified();
    }

    void LeftRelease(TMouseDispatch& d) override {
        TDesignObject* o = Selected(d);
        if (o) {
            TWaitCursor wait;
            o->Fresh = 1;
            if (resized_) {
                FitFontToBox(*o, TextOf(d));
                Frame(d, *o, false);
            }
            Frame(d, *o, true);
            if (dragging_) RecordChange(d, *o, before_);
        }
        dragging_ = false;
        resized_ = false;
        background_ = {};
    }

    void DoubleClick(TMouseDispatch& d, TPoint) override {
        TDesignObject* o = Selected(d);
        if (!o) return;
        if (o->Kind == kObjectText)
            EditText(d, *o);
        else if (o->Kind == kObjectBitmap)
            Convert(d);
    }

    void ColourPicked(TMouseDispatch& d) override {
        TDesignObject* o = Selected(d);
        if (!o) return;
        const TObjectState before = TObjectState::Of(*o);
        o->Colour = d.CurrentColour();
        RecordChange(d, *o, before);
        d.SetModified();
        Frame(d, *o, false);
        Frame(d, *o, true);
    }

private:
    // The screen under the object's window rectangle, as far as it is on
    // the screen.
    void SaveBackground(TMouseDispatch& d, const TDesignObject& o) {
        const TBitmap& screen = d.Window().Screen();
        backgroundRect_ = ObjectFrameRect(o, d.View()).Intersect(d.Window().ClientRect());
        if (backgroundRect_.IsEmpty()) {
            background_ = {};
            return;
        }
        background_ = TBitmap(backgroundRect_.Width(), backgroundRect_.Height());
        TDeviceContext copy(background_, DisplayColourTable());
        copy.BitBlt(0, 0, backgroundRect_.Width(), backgroundRect_.Height(), screen,
                    backgroundRect_.Left, backgroundRect_.Top);
    }
    void RestoreBackground(TMouseDispatch& d) {
        if (background_.Empty()) return;
        WithStrokeDC(d, [&](TDeviceContext& dc) {
            const TDcState saved = dc.State();
            dc.ResetClip();
            dc.SetOrigin({0, 0});
            dc.BitBlt(backgroundRect_.Left, backgroundRect_.Top, background_.Width(),
                      background_.Height(), background_, 0, 0);
            dc.SetState(saved);
        });
    }

    void EditText(TMouseDispatch& d, TDesignObject& o) {
        const TRect old = ObjectFrameRect(o, d.View());
        const TObjectState before = TObjectState::Of(o);
        const bool confirmed = EditTextObject(&d.Window(), o, TextOf(d));
        if (confirmed) d.SetModified();
        RecordChange(d, o, before);
        d.Window().Invalidate(old, true);
        Frame(d, o, false);
        Frame(d, o, true);
    }

    void Convert(TMouseDispatch& d) {
        TDesignWindow& w = d.Window();
        if (MessageBox(&w, kConvertText, kConvertCaption, MB_OKCANCEL) != IDOK) return;
        const int32_t i = d.View().SelectedObject;
        const TRect rect = ObjectFrameRect(d.Design().ObjectAt(i), d.View());
        TWaitCursor wait;
        ConvertPictureToStitches(d.Design(), d.Undo(), i, DisplayColourTable());
        SetBlockMenu(w, false);
        d.View().SelectedObject = -1;
        w.Invalidate(rect, true);
        w.UpdateWindow();
    }

    uint8_t grabMode_ = kGrabMove;
    TPoint grabOffset_{};
    bool dragging_ = false;
    bool resized_ = false;
    TObjectState before_; // the object when the drag began
    TBitmap background_;  // DragBackground
    TRect backgroundRect_{};
};

} // namespace

void RegisterObjectTools(TMouseDispatch& dispatch) {
    dispatch.Register(toolText, std::make_unique<TTextTool>());
    dispatch.Register(toolBitmap, std::make_unique<TBitmapTool>());
    dispatch.Register(toolSelect, std::make_unique<TSelectTool>());
    TDesignWindow& w = dispatch.Window();
    dispatch.DrawObject = [&w](TDeviceContext& dc, const TCellRange& cells, TDesignObject& o) {
        w.ObjectDrawing().DrawObject(dc, cells, o, w.Design(), w.View(), w.CellImages());
    };
}

} // namespace lw
