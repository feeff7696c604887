#pragma once
// TBitmap: the raster device's pixel store. Pixels are 8-bit values into the
// device colour table (see colour_table.h); monochrome bitmaps are the same
// type holding only 0 and 1. Rows are stored top to bottom, Width() bytes each.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace lw {

// Pixel stores are allocated through a hook that a test can make refuse
// (the allocation seam's picture plan, model/memory.h): a refused store
// throws std::bad_alloc, as a real shortage does. Null: never refused.
using TPixelAllocationHook = bool (*)(size_t bytes);
void SetPixelAllocationHook(TPixelAllocationHook hook);
bool PixelAllocationRefused(size_t bytes);

template <class T> struct TPixelAllocator {
    using value_type = T;
    TPixelAllocator() = default;
    template <class U> TPixelAllocator(const TPixelAllocator<U>&) {}
    T* allocate(size_t n) {
        if (PixelAllocationRefused(n * sizeof(T))) throw std::bad_alloc();
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) { std::allocator<T>().deallocate(p, n); }
    template <class U> bool operator==(const TPixelAllocator<U>&) const { return true; }
};

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int32_t width, int32_t height, uint8_t fill = 0);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    bool Contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // Unchecked access; callers keep (x, y) inside the bitmap.
    uint8_t Pixel(int32_t x, int32_t y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int32_t x, int32_t y, uint8_t value) { pixels_[Index(x, y)] = value; }
    uint8_t* Row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint8_t* Row(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint8_t* Data() { return pixels_.data(); }
    const uint8_t* Data() const { return pixels_.data(); }

    void Fill(uint8_t value);
    bool operator==(const TBitmap& other) const = default;

private:
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * width_ + x; }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t, TPixelAllocator<uint8_t>> pixels_;
};

} // namespace lw
