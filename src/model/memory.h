#pragma once
// The allocation seam of the model: every block the cell arrays, the
// collections and the temporary-grid buffers hold comes from here, so that a
// test can make allocations fail and see the failure paths really run.
//
// Blocks are plain zero-filled heap memory. A failed allocation yields nullptr
// and changes nothing; no function here throws (TSeamAllocator below does, as
// a standard allocator must). Back lines (TBackLine) come from here as well.
#include <cstddef>
#include <cstdint>
#include <new>

namespace lw {

// A zero-filled block of `bytes` bytes (0 gives a valid block with no usable
// bytes), or nullptr when memory cannot be had.
void* AllocZeroed(size_t bytes);

// Resizes `block` (of `oldBytes`) to `newBytes`, keeping the contents and
// zero-filling any bytes beyond `oldBytes`. The result may move. On failure
// nullptr is returned and `block` is left as it was, still owned by the
// caller. A nullptr `block` behaves as AllocZeroed(newBytes).
void* ReallocZeroTail(void* block, size_t oldBytes, size_t newBytes);

// Frees a block from AllocZeroed or ReallocZeroTail; nullptr is ignored.
void Release(void* block);

// A standard allocator over the seam, for the model's and the tools' working
// vectors, so that the failure plan reaches them too. Unlike the functions
// above it throws std::bad_alloc on failure, as an allocator must; the code
// using it catches that where it can go on.
template <class T> struct TSeamAllocator {
    using value_type = T;
    TSeamAllocator() = default;
    template <class U> TSeamAllocator(const TSeamAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        void* block = AllocZeroed(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) noexcept { Release(block); }
    template <class U> bool operator==(const TSeamAllocator<U>&) const noexcept { return true; }
};

// ---- Test hook ----------------------------------------------------------
// The hook counts allocation attempts (AllocZeroed and ReallocZeroTail).
// After `successes` more attempts have succeeded, the following `failures`
// attempts fail (a negative count: every later attempt fails), then
// allocation works normally again. A new plan replaces the old one.
void SetAllocationFailures(int64_t successes, int64_t failures);
inline void FailNextAllocations(int64_t n) {
    SetAllocationFailures(0, n);
}
void ClearAllocationFailures();

// Attempts that the hook made fail since the last plan was set.
int64_t FailedAllocationCount();

// Blocks handed out and not yet released; lets tests see that failure paths
// leak nothing.
int64_t LiveBlockCount();

// ---- Pictures --------------------------------------------------------------
// The raster device's bitmaps (cell images, screen bitmaps, outlines, the
// palette window's pictures) take their pixels from their own allocator,
// which throws std::bad_alloc when it cannot have them. While a picture plan
// is set every pixel store of at least `minBytes` bytes is refused that way;
// the counts above are not touched.
void SetPictureAllocationFailures(size_t minBytes);
void ClearPictureAllocationFailures();
// Pixel stores refused since the picture plan was set.
int64_t FailedPictureCount();

class TPictureFailureScope {
public:
    explicit TPictureFailureScope(size_t minBytes = 0) { SetPictureAllocationFailures(minBytes); }
    ~TPictureFailureScope() { ClearPictureAllocationFailures(); }
    TPictureFailureScope(const TPictureFailureScope&) = delete;
    TPictureFailureScope& operator=(const TPictureFailureScope&) = delete;
};

// Sets a plan for the lifetime of the scope and clears it at the end.
class TAllocationFailureScope {
public:
    TAllocationFailureScope(int64_t successes, int64_t failures) {
        SetAllocationFailures(successes, failures);
    }
    ~TAllocationFailureScope() { ClearAllocationFailures(); }
    TAllocationFailureScope(const TAllocationFailureScope&) = delete;
    TAllocationFailureScope& operator=(const TAllocationFailureScope&) = delete;
};

} // namespace lw
