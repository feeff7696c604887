#include "model/design.h"

#include "model/design_ops.h"
#include "model/memory.h"

namespace lw {

int PresetOfSize(int32_t width, int32_t height) {
    for (size_t i = 0; i < SizePresets.size(); ++i)
        if (SizePresets[i].Width == width && SizePresets[i].Height == height)
            return static_cast<int>(i);
    return -1;
}

void* TBackLine::operator new(std::size_t size) {
    if (void* block = AllocZeroed(size)) return block;
    throw std::bad_alloc();
}

void* TBackLine::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocZeroed(size);
}

void TBackLine::operator delete(void* block) noexcept {
    Release(block);
}

bool TDesign::EnsurePartGrid() {
    if (PartGrid) return true;
    PartGrid = NewCellArray(sizeof(TPartCell), DesignWidth + 1, DesignHeight + 1);
    return PartGrid != nullptr;
}

bool TDesign::HasExtraStitches() const {
    if (!Knots.Empty() || !Beads.Empty()) return true;
    if (!PartGrid) return false;
    for (int32_t x = 0; x < DesignWidth; ++x) {
        const TPartCell* column = PartColumn(x);
        for (int32_t y = 0; y < DesignHeight; ++y)
            if (!column[y].IsEmpty()) return true;
    }
    return false;
}

TDesign::TDesign() {
    SetDesignSize(*this, 0);
    BackLines = THugeCollection::Init(0, 10);
    DesignObjects = THugeCollection::Init(0, 10);
}

} // namespace lw
