#pragma once
// Deterministic timers for tests. While a TManualTimerClock exists, window
// timers (TWindow::SetTimer) do not run by themselves: they fire only when
// Advance moves the clock past their due time, in time order (ties in the
// order they were set), each through the window's Timer handler exactly as a
// real tick. Timers set before the clock was made move onto it, due one full
// interval after its start; when the clock goes they go back to real time.
#include <cstdint>

namespace lw {

class TManualTimerClock {
public:
    TManualTimerClock();
    ~TManualTimerClock();
    TManualTimerClock(const TManualTimerClock&) = delete;
    TManualTimerClock& operator=(const TManualTimerClock&) = delete;

    // Moves the clock forward by ms milliseconds, firing what falls due
    // (a timer with interval 100 fires 3 times for Advance(300)).
    void Advance(int32_t ms);
    int64_t Now() const; // milliseconds since the clock was made
};

} // namespace lw
