// Window timers: real QTimers, or the virtual clock of TManualTimerClock.
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/application.h"
#include "platform/qt_host.h"
#include "platform/timer.h"
#include "platform/window.h"

namespace lw {

namespace {

struct TTimerEntry {
    TWindow* Window;
    int32_t Id;
    int32_t Interval;
    int64_t Due = 0;    // virtual clock only
    uint64_t Order = 0; // ties of the virtual clock go by the order of setting
    QTimer* Timer = nullptr;
};

struct TTimers {
    std::vector<TTimerEntry> Entries;
    bool Manual = false;
    int64_t Now = 0;
    uint64_t NextOrder = 0;
};

TTimers& Timers() {
    static TTimers timers;
    return timers;
}

TTimerEntry* Find(const TWindow* window, int32_t id) {
    for (TTimerEntry& e : Timers().Entries)
        if (e.Window == window && e.Id == id) return &e;
    return nullptr;
}

void Fire(TWindow* window, int32_t id) {
    Dispatch([&] { window->Timer(id); });
}

void StartReal(TTimerEntry& e) {
    EnsureWidgetApplication();
    e.Timer = new QTimer;
    e.Timer->setInterval(std::max(e.Interval, 1));
    TWindow* window = e.Window;
    const int32_t id = e.Id;
    QObject::connect(e.Timer, &QTimer::timeout, e.Timer, [window, id]() { Fire(window, id); });
    e.Timer->start();
}

void StopReal(TTimerEntry& e) {
    if (e.Timer == nullptr) return;
    e.Timer->stop();
    e.Timer->deleteLater(); // it may be the timer whose tick is running
    e.Timer = nullptr;
}

} // namespace

void StartWindowTimer(TWindow* window, int32_t id, int32_t ms) {
    TTimers& timers = Timers();
    StopWindowTimer(window, id);
    TTimerEntry e{window, id, std::max(ms, 1)};
    e.Order = timers.NextOrder++;
    if (timers.Manual)
        e.Due = timers.Now + e.Interval;
    else
        StartReal(e);
    timers.Entries.push_back(e);
}

void StopWindowTimer(TWindow* window, int32_t id) {
    auto& entries = Timers().Entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->Window == window && it->Id == id) {
            StopReal(*it);
            entries.erase(it);
            return;
        }
    }
}

bool WindowHasTimer(const TWindow* window, int32_t id) {
    return Find(window, id) != nullptr;
}

void StopAllWindowTimers(TWindow* window) {
    auto& entries = Timers().Entries;
    for (TTimerEntry& e : entries)
        if (e.Window == window) StopReal(e);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [window](const TTimerEntry& e) { return e.Window == window; }),
                  entries.end());
}

TManualTimerClock::TManualTimerClock() {
    TTimers& timers = Timers();
    timers.Manual = true;
    timers.Now = 0;
    for (TTimerEntry& e : timers.Entries) {
        StopReal(e);
        e.Due = e.Interval;
    }
}

TManualTimerClock::~TManualTimerClock() {
    TTimers& timers = Timers();
    timers.Manual = false;
    for (TTimerEntry& e : timers.Entries)
        StartReal(e);
}

void TManualTimerClock::Advance(int32_t ms) {
    TTimers& timers = Timers();
    const int64_t end = timers.Now + std::max(ms, 0);
    for (;;) {
        // The earliest due timer; a handler may set or kill timers, so look
        // again after each tick.
        TTimerEntry* next = nullptr;
        for (TTimerEntry& e : timers.Entries)
            if (e.Due <= end && (next == nullptr || e.Due < next->Due ||
                                 (e.Due == next->Due && e.Order < next->Order)))
                next = &e;
        if (next == nullptr) break;
        timers.Now = next->Due;
        next->Due += next->Interval;
        Fire(next->Window, next->Id);
    }
    timers.Now = end;
}

int64_t TManualTimerClock::Now() const {
    return Timers().Now;
}

} // namespace lw
