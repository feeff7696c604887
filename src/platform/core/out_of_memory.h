#pragma once
// What the host does when a program handler runs out of memory. Every call
// of a handler from the host (window messages, commands, paints, timers,
// dialog notifications) ends with that handler when it throws
// std::bad_alloc: the installed handler is told (the design window shows
// "Lindwell - Out of Memory"), and the program goes on with its next message.
// Nothing here depends on Qt.
#include <cstdint>
#include <functional>

namespace lw {

// The function told of a memory shortage; empty: nobody is told. One for the
// process (the design window installs it).
void SetOutOfMemoryHandler(std::function<void()> handler);

// Tells the installed function; a shortage inside it is swallowed.
void ReportOutOfMemory();

// How many shortages the host has caught (for tests).
int64_t CaughtOutOfMemoryCount();

} // namespace lw
