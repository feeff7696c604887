#pragma once
// Qt side of the host: what the qt_*.cpp files share. Not for use outside
// src/platform/.
#include <QEvent>
#include <QPointer>
#include <functional>
#include <map>
#include <new>
#include <vector>

#include "platform/core/out_of_memory.h"
#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

class QWidget;
class QAction;
class QMenuBar;

namespace lw {

class TWindow;
class TDialog;

// Something that shows screens and takes palette broadcasts: a window host or
// a dialog host. Registered in creation order.
class TScreenOwner {
public:
    virtual ~TScreenOwner() = default;
    virtual void NotifyPaletteChanged(const void* sender) = 0;
    virtual void SyncScreens() = 0;    // show what changed
    virtual void RefreshScreens() = 0; // convert everything again
};

void RegisterScreenOwner(TScreenOwner* owner);
void UnregisterScreenOwner(TScreenOwner* owner);
void SyncAllScreens();

// Brackets every call of a program handler from the host. When the outermost
// one ends, a sync of every screen is scheduled (once), so that drawing done
// straight into a screen gets shown.
class TDispatch {
public:
    TDispatch();
    ~TDispatch();
    TDispatch(const TDispatch&) = delete;
    TDispatch& operator=(const TDispatch&) = delete;
};

// Runs a call of a program handler inside a TDispatch. This is the boundary
// between the host and the program: a memory shortage (std::bad_alloc) ends
// the handler, is reported (ReportOutOfMemory) and never reaches Qt.
template <class F> void Dispatch(F&& handler) {
    TDispatch dispatch;
    try {
        handler();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    }
}

// Our own posted events are counted so that ProcessPendingEvents knows when
// none is left.
void PostCounted(QObject* receiver, QEvent* event, int priority = Qt::NormalEventPriority);
void CountedEventDone(QObject* receiver);
int CountedEventsPending();

// Event types of the host.
enum : int {
    kPaintRequestEvent = QEvent::User + 100,
    kUserMessageEvent,
    kMouseMessageEvent,
    kSyncEvent,
};

// The help viewer's window, null when it is not open (for tests).
QWidget* HelpViewerWindow();

// Windows registry (created windows, creation order).
std::vector<TWindow*>& CreatedWindows();
void SetCaptureWindow(TWindow* window);

// Timers (qt_timers.cpp).
void StartWindowTimer(TWindow* window, int32_t id, int32_t ms);
void StopWindowTimer(TWindow* window, int32_t id);
bool WindowHasTimer(const TWindow* window, int32_t id);
void StopAllWindowTimers(TWindow* window);

// Key mapping (qt_keys.cpp).
int32_t VirtualKeyOfQtKey(int qtKey);
int QtKeyOfVirtualKey(int32_t key);
uint32_t KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// A picture for Qt (menu items, picture controls): the bitmap through the
// display colour table.
QImage ImageOfBitmap(const TBitmap& bitmap);

// Texts: '&' mnemonics removed ("&&" -> "&"), for widgets that show them plainly.
QString WithoutMnemonics(const std::string& text);

} // namespace lw
