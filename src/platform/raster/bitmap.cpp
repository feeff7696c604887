/*
 * Creates and fills pixel stores, and asks a process-wide hook before allocating.
 */
#include "platform/raster/bitmap.h"

#include <algorithm>
#include <atomic>

namespace lw {

namespace {
std::atomic<TPixelAllocationHook> pixelHook{nullptr};
} // namespace

void SetPixelAllocationHook(TPixelAllocationHook hook) {
    pixelHook.store(hook);
}

bool PixelAllocationRefused(size_t bytes) {
    const TPixelAllocationHook hook = pixelHook.load(std::memory_order_relaxed);
    return hook != nullptr && hook(bytes);
}

// Negative sizes count as 0. The members are initialised in declaration order, so both sizes are
// ready for the 64-bit product.
TBitmap::TBitmap(int32_t width, int32_t height, uint8_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

void TBitmap::Fill(uint8_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}

} // namespace lw
