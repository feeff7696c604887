#include "platform/core/out_of_memory.h"

#include <cstdint>
#include <new>

namespace lw {

namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

int64_t& Caught() {
    static int64_t caught = 0;
    return caught;
}

} // namespace

void SetOutOfMemoryHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
}

void ReportOutOfMemory() {
    ++Caught();
    try {
        if (Handler()) Handler()();
    } catch (const std::bad_alloc&) {
        // Not even the title could be changed: the program still goes on.
    }
}

int64_t CaughtOutOfMemoryCount() {
    return Caught();
}

} // namespace lw
