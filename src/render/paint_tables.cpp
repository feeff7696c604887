// What the paint's kernels share: the back-stitch stamps, the face cache,
// face lookup, the edge cells and the table of kernels.
#include <algorithm>

#include "model/design.h"
#include "palette/design_palette.h"
#include "render/paint_kernels.h"

namespace lw::paint_detail {

// Draws the strokes chosen by the mask's bits in the colour of the pen the context already holds,
// so callers set that pen first. Half the pen width, e, keeps thick strokes off the neighbouring
// cells: in a cell 6 wide at left 0, a pen of 1 gives x from 1 to 6, and a pen of 3 gives 2 to 5.
// The saved state comes back at the end.
void BackStitchStrokes(TDeviceContext& dc, int32_t left, int32_t top, int32_t cellW, int32_t cellH,
                       int32_t p, uint8_t mask) {
    const int32_t e = p / 2;
    const int32_t right = left + cellW, bottom = top + cellH;
    const TDcState saved = dc.State();
    dc.SetDrawMode(EDrawMode::Copy);
    dc.SetPen(TPen::Solid(saved.Pen.Colour, p));
    if (mask & bsTop) dc.Line(left + e + 1, top + e + 1, right - e, top + e + 1);
    if (mask & bsLeft) dc.Line(left + e + 1, top + e + 1, left + e + 1, bottom - e);
    if (mask & bsFall) dc.Line(left + e + 1, top + e + 1, right - e, bottom - e);
    if (mask & bsRise) dc.Line(right - e, top + e + 1, left + e + 1, bottom - e);
    dc.SetState(saved);
}

// ---- stamps -----------------------------------------------------------------------

void TStamps::Build(const TViewState& view) {
    // Only the cell size is compared, so scrolling or switching the display keeps the stamps.
    if (CellW == view.CellWidth && CellH == view.CellHeight) return;
    try {
        Make(view);
    } catch (...) {
        // Stamps left half made belong to no size, so that the next paint
        // makes them again instead of using those of the old size.
        CellW = CellH = 0;
        Rows.clear();
        for (TStamp& stamp : Masks)
            stamp.Spans.clear();
        throw;
    }
}

void TStamps::Make(const TViewState& view) {
    // The size is stored before any drawing, so after an exception the stamps would pass for
    // finished ones if Build did not reset it.
    CellW = view.CellWidth;
    CellH = view.CellHeight;
    PenWidth = BackStitchPenWidth(view);
    // Each mask drawn once on a scratch bitmap with room around the cell, and
    // kept as spans.
    const int32_t room = PenWidth + 2;
    const int32_t w = CellW + 2 * room, h = CellH + 2 * room;
    Union = {};
    for (int mask = 0; mask < 16; ++mask) {
        TStamp& stamp = Masks[mask];
        stamp.Spans.clear();
        stamp.Bounds = {};
        // Mask 0 keeps an empty stamp, so that a mask can index the array directly.
        if (mask == 0) continue;
        TBitmap scratch(w, h, 0);
        TDeviceContext sdc(scratch);
        sdc.SetPen(TPen::Solid(TColour::Pixel(1)));
        BackStitchStrokes(sdc, room, room, CellW, CellH, PenWidth, uint8_t(mask));
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = scratch.Row(y);
            for (int32_t x = 0; x < w;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                int32_t end = x;
                while (end < w && row[end])
                    ++end;
                // Coordinates are kept relative to the cell's corner, and ink left of it or above
                // it becomes negative. With a pen of 1 room is 3, so ink in scratch columns 4 to 8
                // becomes X0 = 1 and X1 = 6, the end being exclusive.
                const TSpan span{y - room, x - room, end - room};
                stamp.Spans.push_back(span);
                stamp.Bounds = stamp.Bounds.Union({span.X0, span.Dy, span.X1, span.Dy + 1});
                x = end;
            }
        }
        Union = Union.Union(stamp.Bounds);
    }

    // Row masks, when every stroke stays on the face rows, between the face's
    // first column and the grid pixel right of it.
    Rows.clear();
    const int32_t rows = CellH - 1;
    // Leaving here keeps Rows empty, which Pairs and PairRuleOf read as no row masks for this
    // size. The limits allow cells up to 8 wide and 17 high.
    if (CellW > kMaxMaskCellWidth || rows < 1 || rows > kMaxMaskRows) return;
    // Byte 0 of a row mask is column 1 of the cell and the last usable byte is column CellW, the
    // grid pixel. Ink outside that span, or on the grid row, has no place in the words.
    if (!Union.IsEmpty() &&
        (Union.Left < 1 || Union.Right > CellW + 1 || Union.Top < 1 || Union.Bottom > CellH))
        return;
    // The rows of one mask lie together. With CellH 6 there are 5 rows, so mask 3 at Dy 2 is word
    // 3 * 5 + 1 = 16, and a span from X0 1 to X1 4 sets its bytes 0 to 2. Words are combined by OR
    // because a row can hold several spans.
    Rows.assign(size_t{16} * size_t(rows), 0);
    for (int mask = 1; mask < 16; ++mask)
        for (const TSpan& span : Masks[mask].Spans)
            Rows[size_t(mask) * size_t(rows) + size_t(span.Dy - 1)] |=
                ByteSpan(span.X0 - 1, span.X1 - 1);
}

// ---- the face cache ------------------------------------------------------------------

const uint8_t* TFaceCache::NoFace() {
    // The address is the same on each call and differs from null and from cached pixels, so a
    // pointer comparison is enough to recognise it.
    static const uint8_t none = 0;
    return &none;
}

const uint64_t* TFaceCache::NoTile() {
    static const uint64_t none = 0;
    return &none;
}

// Faces of an older generation must not be used again, so what was derived from them goes too:
// tiles, pairs, two-colour entries and the pair rule. Tile pointers handed out earlier are dead
// after this. The flag makes the first call store its generation whatever number it brings.
void TFaceCache::Follow(uint32_t faceGeneration) {
    if (haveGeneration_ && generation_ == faceGeneration) return;
    generation_ = faceGeneration;
    haveGeneration_ = true;
    faces_.clear();
    tiles_.clear();
    pairs_.clear();
    tileBlocks_.clear();
    tileBlockUsed_ = 0;
    twoColour_.clear();
    PairRuleKnown = false;
    PairRule = {};
}

// Packs each face row into one word, pixels first and zero bytes after them. A row goes through a
// buffer of 8 bytes, so faceW must not exceed 8. The tile belongs to the cache and lasts until
// Follow drops the blocks.
const uint64_t* TFaceCache::MakeTile(const uint8_t* face, int32_t faceW, int32_t faceH) {
    const size_t words = static_cast<size_t>(faceH);
    // A tile never crosses from one block to the next. With 8192 words and tiles of 5, a block
    // takes 1638 tiles and leaves 2 words unused. Adding a block moves only the owning pointers,
    // so earlier tiles stay where they are.
    if (tileBlocks_.empty() || tileBlockUsed_ + words > kTileBlockWords) {
        tileBlocks_.push_back(std::make_unique<uint64_t[]>(std::max(kTileBlockWords, words)));
        tileBlockUsed_ = 0;
    }
    uint64_t* tile = tileBlocks_.back().get() + tileBlockUsed_;
    tileBlockUsed_ += words;
    for (int32_t r = 0; r < faceH; ++r) {
        uint8_t bytes[8] = {};
        std::memcpy(bytes, face + static_cast<ptrdiff_t>(r) * faceW, static_cast<size_t>(faceW));
        std::memcpy(&tile[r], bytes, 8);
    }
    return tile;
}

// The full 24-bit key is compared after hashing, so two values sharing a slot cost a second making
// of the face but never give a wrong one.
const uint8_t* TFaceCache::TwoColour(uint32_t value) const {
    if (twoColour_.empty()) return kUnknownFace;
    const uint32_t key = value & 0xFFFFFFu;
    const TTwoColour& slot = twoColour_[FaceHash(key)];
    return slot.Key == key ? slot.Face : kUnknownFace;
}

// A newer face replaces whatever held the slot. The filler key 0xFFFFFFFF cannot equal a key of 24
// bits, so fresh slots match nothing. Only the pointer is stored, and the pixels must outlive the
// entry.
void TFaceCache::KeepTwoColour(uint32_t value, const uint8_t* face) {
    if (twoColour_.empty()) twoColour_.assign(kFaceHashSize, {0xFFFFFFFFu, nullptr});
    const uint32_t key = value & 0xFFFFFFu;
    twoColour_[FaceHash(key)] = {key, face};
}

const uint8_t** TFaceCache::SymbolSlot(uint8_t upper, bool* known) {
    *known = symbolKnown_[upper];
    // The slot counts as known from the next call on, so a caller that is told false has to fill
    // it at once. SymbolFace also stores null for a missing image, which saves asking for it
    // again.
    symbolKnown_[upper] = true;
    return &symbols_[upper];
}

// ---- faces of cells -------------------------------------------------------------------

namespace {

// Colours past the palette take the symbol of entry 0, and the mask brings the number into 0 to
// 255.
int SymbolNumber(const TCellLoop& loop, uint8_t colour) {
    const int entry = colour < kPaletteEntries ? colour : 0;
    return loop.Palette->Symbols[entry] & 0xFF;
}

void CopyFaceClipped(const TCellLoop& loop, const uint8_t* pixels, int32_t stride, int32_t x,
                     int32_t y) {
    const TRect r = TRect::FromSize(x, y, loop.FaceW, loop.FaceH).Intersect(loop.Clip);
    if (r.IsEmpty()) return;
    // The source start moves by as much as the clip cut off at the top and left. A face at x = -2
    // with the clip starting at 0 is read from its column 2.
    pixels += static_cast<ptrdiff_t>(r.Top - y) * stride + (r.Left - x);
    uint8_t* d = loop.Screen + static_cast<ptrdiff_t>(r.Top) * loop.Stride + r.Left;
    for (int32_t row = r.Top; row < r.Bottom; ++row, pixels += stride, d += loop.Stride)
        std::memcpy(d, pixels, static_cast<size_t>(r.Width()));
}

const uint8_t* SymbolFace(const TCellLoop& loop, uint8_t upper) {
    bool known = false;
    const uint8_t** slot = loop.Tables->Faces.SymbolSlot(upper, &known);
    if (!known) {
        const TBitmap* image = loop.Cells->SymbolImage(SymbolNumber(loop, upper), loop.FaceW);
        *slot = image ? image->Data() : nullptr;
    }
    return *slot;
}

// Two-colour cells and faces the cell images have not made yet.
const uint8_t* SlowFace(const TCellLoop& loop, uint32_t value, int32_t x, int32_t y) {
    TFaceCache& cache = loop.Tables->Faces;
    if (const uint8_t* kept = cache.TwoColour(value)) return kept;
    const TCellImages::TFace face =
        loop.Cells->PaintFace(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16));
    if (!face.Pixels) return nullptr;
    if (face.Kept) {
        cache.KeepTwoColour(value, face.Pixels);
        return face.Pixels;
    }
    // Pixels the cell images do not keep cannot be handed out for later use. They are copied to
    // the screen here, and null tells the caller that nothing is left to draw.
    CopyFaceClipped(loop, face.Pixels, face.Stride, loop.Left0 + x * loop.CellW + 1,
                    loop.Top0 + y * loop.CellH + 1);
    return nullptr;
}

} // namespace

// The value holds the upper colour in its low byte, then the lower colour, then the diagonal:
// 0x010203 is upper 3, lower 2, diagonal 1. Null means that there is nothing to copy, either
// because the cell shows no face or because SlowFace has drawn it already. The position matters
// only in that last case.
const uint8_t* LookupFace(const TCellLoop& loop, uint32_t value, int32_t x, int32_t y) {
    const uint8_t upper = uint8_t(value), lower = uint8_t(value >> 8);
    if (loop.Symbols) return upper != 0 ? SymbolFace(loop, upper) : nullptr;
    if (upper == 0 && lower == 0) return nullptr;
    const uint8_t* face =
        loop.Cells
            ->SmallFaceTable()[TCellImages::SmallFaceIndex(upper, lower, uint8_t(value >> 16))];
    return face ? face : SlowFace(loop, value, x, y);
}

void PaintEdgeCell(const TCellLoop& loop, int32_t x, int32_t y) {
    // Device position of the corner, which may lie outside the screen.
    const int32_t cx = loop.Left0 + x * loop.CellW, cy = loop.Top0 + y * loop.CellH;
    // Face and strokes are tested separately, since strokes can show on the grid pixel when the
    // face itself is clipped away.
    if (!TRect::FromSize(cx + 1, cy + 1, loop.FaceW, loop.FaceH).Intersect(loop.Clip).IsEmpty()) {
        if (const uint8_t* face = LookupFace(loop, loop.Cell(x, y), x, y))
            CopyFaceClipped(loop, face, loop.FaceW, cx + 1, cy + 1);
    }
    const uint8_t mask = loop.Mask(x, y);
    if (mask == 0) return;
    const TRect b = loop.Tables->Stamps.Masks[mask & 15].Bounds.Offset(cx, cy);
    const TRect seen = b.Intersect(loop.Clip);
    if (seen.IsEmpty()) return;
    // The direct stroke writer receives only a corner and a mask, so it is used when the whole
    // stamp lies inside the clip. A stamp cut by the clip goes through the device context.
    if (seen == b)
        loop.Strokes(loop.Corner(x, y), mask);
    else
        loop.Painter->DrawBackStitches(*loop.Dc, x, y);
}

// Works out how the one face pixel of a 2 x 2 cell follows from colours, diagonal and mask. The
// answer, including a refusal, is kept until Follow clears it, so the tests run once.
const TPairRule& PairRuleOf(const TCellLoop& loop) {
    TFaceCache& cache = loop.Tables->Faces;
    if (cache.PairRuleKnown) return cache.PairRule;
    cache.PairRuleKnown = true;
    cache.PairRule = {};
    const std::vector<uint64_t>& rows = loop.Tables->Stamps.Rows;
    if (loop.CellW != 2 || loop.CellH != 2 || loop.Symbols || rows.empty() ||
        !loop.Cells->KeepsStitchColour(0, 0))
        return cache.PairRule;
    // Which triangle holds the face pixel: seen on a cell of two colours.
    auto owner = [&loop](uint8_t diagonal, bool* upper) {
        const TCellImages::TFace face = loop.Cells->PaintFace(1, 2, diagonal);
        if (!face.Pixels) return false;
        *upper = face.Pixels[0] == DesignPixel(1);
        // A pixel showing neither test colour belongs to no triangle, and the rule is given up.
        return *upper || face.Pixels[0] == DesignPixel(2);
    };
    TPairRule rule;
    if (!owner(0, &rule.FallingUpper) || !owner(1, &rule.RisingUpper)) return cache.PairRule;
    // Each mask's strokes are those of its bits together.
    auto reaches = [&rows](int mask, int byte) {
        // With CellH 2 there is one row, hence one word per mask. Its byte 0 is the face pixel and
        // byte 1 the grid pixel to the right.
        uint8_t bytes[8];
        std::memcpy(bytes, &rows[size_t(mask)], 8);
        return bytes[byte] != 0;
    };
    for (int bit = 1; bit < 16; bit <<= 1) {
        if (reaches(bit, 0)) rule.FaceBits |= uint8_t(bit);
        if (reaches(bit, 1)) rule.LineBits |= uint8_t(bit);
    }
    // Bits gathered one by one must also explain every combination. If bits 1 and 4 reach the
    // face, FaceBits is 5: mask 6 has to cover it and mask 2 must not.
    for (int mask = 0; mask < 16; ++mask)
        if (reaches(mask, 0) != ((mask & rule.FaceBits) != 0) ||
            reaches(mask, 1) != ((mask & rule.LineBits) != 0))
            return cache.PairRule;
    rule.Valid = true;
    cache.PairRule = rule;
    return cache.PairRule;
}

// ---- the kernels ------------------------------------------------------------------------

namespace {

bool Pairs(const TCellLoop& loop) {
    return !loop.Symbols && loop.CellW == 2 && loop.CellH == 2 && !loop.Tables->Stamps.Rows.empty();
}
// Only the width is fixed by the template; the cell height is left to the kernel.
template <int kCellW> bool Units(const TCellLoop& loop) {
    return loop.FusedGrid && loop.CellW == kCellW;
}
bool Any(const TCellLoop&) {
    return true;
}

// In order: the first that fits draws the inner cells.
constexpr TKernel kKernels[] = {
    {"pairs by rule", PairsByRuleFit, PaintPairsByRule},
    {"pairs", Pairs, PaintPairs},
    {"units 2", Units<2>, PaintUnits2},
    {"units 4", Units<4>, PaintUnits4},
    {"units 6", Units<6>, PaintUnits6},
    {"units 8", Units<8>, PaintUnits8},
    {"faces", Any, PaintFaces},
};

} // namespace

// The last entry fits every loop, so the search always ends inside the for, and the final return
// only completes the function.
const TKernel& ChooseKernel(const TCellLoop& loop) {
    for (const TKernel& k : kKernels)
        if (k.Fits(loop)) return k;
    return kKernels[std::size(kKernels) - 1];
}

} // namespace lw::paint_detail
