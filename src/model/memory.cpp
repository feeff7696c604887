#include "model/memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/raster/bitmap.h"

namespace lw {
namespace {

// The failure plan and the block count are the seam's only state. The plan
// is read on every allocation, so an unarmed plan costs one atomic load.
struct TAllocState {
    std::atomic<bool> armed{false};
    std::mutex lock;
    int64_t successesLeft = 0;
    int64_t failuresLeft = 0; // negative: unlimited
    int64_t failed = 0;
    std::atomic<int64_t> live{0};
};

TAllocState& State() {
    static TAllocState state;
    return state;
}

// True when the hook makes this attempt fail.
bool HookFails() {
    TAllocState& s = State();
    if (!s.armed.load(std::memory_order_relaxed)) return false;
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.successesLeft > 0) {
        --s.successesLeft;
        return false;
    }
    if (s.failuresLeft == 0) return false;
    if (s.failuresLeft > 0 && --s.failuresLeft == 0) s.armed = false;
    ++s.failed;
    return true;
}

} // namespace

void* AllocZeroed(size_t bytes) {
    if (HookFails()) return nullptr;
    void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (block) State().live.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void* ReallocZeroTail(void* block, size_t oldBytes, size_t newBytes) {
    if (!block) return AllocZeroed(newBytes);
    if (HookFails()) return nullptr;
    void* grown = std::realloc(block, newBytes == 0 ? 1 : newBytes);
    if (!grown) return nullptr;
    if (newBytes > oldBytes)
        std::memset(static_cast<char*>(grown) + oldBytes, 0, newBytes - oldBytes);
    return grown;
}

void Release(void* block) {
    if (!block) return;
    std::free(block);
    State().live.fetch_sub(1, std::memory_order_relaxed);
}

void SetAllocationFailures(int64_t successes, int64_t failures) {
    TAllocState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.successesLeft = successes < 0 ? 0 : successes;
    s.failuresLeft = failures;
    s.failed = 0;
    s.armed = failures != 0;
}

void ClearAllocationFailures() {
    SetAllocationFailures(0, 0);
}

int64_t FailedAllocationCount() {
    TAllocState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.failed;
}

namespace {

std::atomic<size_t> pictureMinBytes{0};
std::atomic<int64_t> picturesRefused{0};

bool RefusePicture(size_t bytes) {
    if (bytes < pictureMinBytes.load(std::memory_order_relaxed)) return false;
    picturesRefused.fetch_add(1, std::memory_order_relaxed);
    return true;
}

} // namespace

void SetPictureAllocationFailures(size_t minBytes) {
    pictureMinBytes = minBytes;
    picturesRefused = 0;
    SetPixelAllocationHook(&RefusePicture);
}

void ClearPictureAllocationFailures() {
    SetPixelAllocationHook(nullptr);
}

int64_t FailedPictureCount() {
    return picturesRefused.load();
}

int64_t LiveBlockCount() {
    return State().live.load(std::memory_order_relaxed);
}

} // namespace lw
