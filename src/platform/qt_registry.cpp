// What all windows and dialogs share: the registry of screen owners, the
// display colour table, the deferred screen sync, palette broadcasts, the
// capture, and look-ups by screen position.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

#include "platform/application.h"
#include "platform/display.h"
#include "platform/qt_host.h"
#include "platform/qt_window_host.h"
#include "platform/window.h"

namespace lw {

namespace {

std::vector<TScreenOwner*>& Owners() {
    static std::vector<TScreenOwner*> owners;
    return owners;
}

bool IsRegistered(TScreenOwner* owner) {
    const auto& owners = Owners();
    return std::find(owners.begin(), owners.end(), owner) != owners.end();
}

int& DispatchDepth() {
    static int depth = 0;
    return depth;
}

int& PendingCounted() {
    static int pending = 0;
    return pending;
}

TWindow*& CaptureWindowRef() {
    static TWindow* capture = nullptr;
    return capture;
}

void IdleAllWindows() {
    const std::vector<TWindow*> snapshot = CreatedWindows();
    for (TWindow* window : snapshot) {
        const auto& now = CreatedWindows();
        // No TDispatch: the sync that runs this one shows what Idle changed.
        if (std::find(now.begin(), now.end(), window) == now.end()) continue;
        window->Idle();
    }
}

// Receives the deferred sync; one is in the queue at a time.
class TSyncReceiver : public QObject {
public:
    bool Posted = false;
    bool event(QEvent* e) override {
        if (static_cast<int>(e->type()) != kSyncEvent) return QObject::event(e);
        CountedEventDone(this);
        Posted = false;
        IdleAllWindows();
        SyncAllScreens();
        return true;
    }
};

TSyncReceiver* SyncReceiver() {
    static QPointer<TSyncReceiver> receiver;
    if (!receiver && QCoreApplication::instance() != nullptr) receiver = new TSyncReceiver;
    return receiver;
}

void ScheduleSync() {
    TSyncReceiver* receiver = SyncReceiver();
    if (receiver == nullptr || receiver->Posted) return;
    receiver->Posted = true;
    PostCounted(receiver, new QEvent(static_cast<QEvent::Type>(kSyncEvent)), Qt::LowEventPriority);
}

} // namespace

TDeviceColourTable& DisplayColourTable() {
    static TDeviceColourTable table;
    return table;
}

void RegisterScreenOwner(TScreenOwner* owner) {
    if (!IsRegistered(owner)) Owners().push_back(owner);
}

void UnregisterScreenOwner(TScreenOwner* owner) {
    auto& owners = Owners();
    owners.erase(std::remove(owners.begin(), owners.end(), owner), owners.end());
}

void SyncAllScreens() {
    const std::vector<TScreenOwner*> snapshot = Owners();
    for (TScreenOwner* owner : snapshot)
        if (IsRegistered(owner)) owner->SyncScreens();
}

void RefreshAllScreens() {
    const std::vector<TScreenOwner*> snapshot = Owners();
    for (TScreenOwner* owner : snapshot)
        if (IsRegistered(owner)) owner->RefreshScreens();
}

void BroadcastPaletteChanged(const void* sender) {
    {
        const std::vector<TScreenOwner*> snapshot = Owners();
        // Each receiver on its own: one that runs out of memory does not
        // keep the others from hearing of the change.
        for (TScreenOwner* owner : snapshot)
            if (IsRegistered(owner)) Dispatch([&] { owner->NotifyPaletteChanged(sender); });
    }
    RefreshAllScreens();
}

TDispatch::TDispatch() {
    ++DispatchDepth();
}

TDispatch::~TDispatch() {
    // Also inside nested loops (a modal run holds the outer dispatch open).
    --DispatchDepth();
    ScheduleSync();
}

// Posted events not yet delivered, by receiver: a receiver deleted first
// takes its undelivered events with it.
std::unordered_map<const QObject*, int>& PendingByReceiver() {
    static std::unordered_map<const QObject*, int> pending;
    return pending;
}

void PostCounted(QObject* receiver, QEvent* event, int priority) {
    auto& byReceiver = PendingByReceiver();
    auto [it, inserted] = byReceiver.try_emplace(receiver, 0);
    if (inserted) {
        QObject::connect(receiver, &QObject::destroyed, [receiver]() {
            auto& pending = PendingByReceiver();
            auto found = pending.find(receiver);
            if (found == pending.end()) return;
            PendingCounted() -= found->second;
            pending.erase(found);
        });
    }
    ++it->second;
    ++PendingCounted();
    QCoreApplication::postEvent(receiver, event, priority);
}

void CountedEventDone(QObject* receiver) {
    auto& byReceiver = PendingByReceiver();
    auto it = byReceiver.find(receiver);
    if (it == byReceiver.end() || it->second == 0) return;
    --it->second;
    --PendingCounted();
}

int CountedEventsPending() {
    return PendingCounted();
}

std::vector<TWindow*>& CreatedWindows() {
    static std::vector<TWindow*> windows;
    return windows;
}

void SetCaptureWindow(TWindow* window) {
    CaptureWindowRef() = window;
}

TWindow* GetCapture() {
    return CaptureWindowRef();
}

TPoint GetCursorScreenPos() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

TSize ScreenSize() {
    if (!EnsureWidgetApplication()) return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    return {screen->geometry().width(), screen->geometry().height()};
}

TWindow* WindowFromPoint(TPoint screen) {
    // The topmost visible window whose client area holds the point: children
    // lie above their parents and later windows above earlier ones.
    const QPoint global(screen.X, screen.Y);
    QWidget* hit = QApplication::widgetAt(global);
    for (QWidget* w = hit; w != nullptr; w = w->parentWidget()) {
        for (TWindow* window : CreatedWindows()) {
            TWindowHost* host = window->Host();
            if (host != nullptr && host->Client() == w) return window;
        }
    }
    // widgetAt cannot see every platform's windows; search ourselves.
    const auto& windows = CreatedWindows();
    TWindow* best = nullptr;
    int bestDepth = -1;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        TWindowHost* host = (*it)->Host();
        if (host == nullptr || host->Client() == nullptr || !host->Client()->isVisible()) continue;
        const QWidget* client = host->Client();
        const QPoint local = client->mapFromGlobal(global);
        if (!client->rect().contains(local)) continue;
        int depth = 0;
        for (TWindow* p = (*it)->Parent(); p != nullptr; p = p->Parent())
            ++depth;
        if (depth > bestDepth) {
            best = *it;
            bestDepth = depth;
        }
    }
    return best;
}

QImage ImageOfBitmap(const TBitmap& bitmap) {
    if (bitmap.Empty()) return {};
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    ConvertToArgb32(bitmap, DisplayColourTable(), reinterpret_cast<uint32_t*>(image.bits()),
                    static_cast<size_t>(image.bytesPerLine()));
    return image;
}

QString WithoutMnemonics(const std::string& text) {
    QString in = QString::fromStdString(text);
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'&') {
            if (i + 1 < in.size() && in[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

} // namespace lw
