#pragma once
// Cell images: the ready-made CellWidth x CellHeight pictures of a cell's
// stitches that the paint and the drawing tools copy onto cell faces.
//
// An image holds only pixels of design entries (upper, lower and, in Crosses
// mode, entry 0 for the fabric), so it follows palette edits through the
// device colour table without being made again. The cache of full cells
// (CellCache, entries 0..CellCacheTop) is rebuilt with RebuildCellCache after
// every change of CellWidth, CellHeight or CrossesMode; the paint keeps a
// second, internal store of the other images it met (half stitches, two
// colours) and of stretched symbols, valid for the same geometry and mode.
//
// Fabric in Crosses mode: after the cross texture has whitened the pixels
// between the strokes, every pixel whose colour-table RGB equals neither
// entry upper's nor entry lower's becomes entry 0's pixel. This is done
// always, also while entry 0 is pure white: on this device the white the
// texture leaves is the fixed white, which would stay white when entry 0 is
// edited, whereas entry 0's pixel follows the fabric colour live. A pixel that
// the rule keeps because its RGB equals an entry without being that entry's
// pixel (only the texture white, when upper or lower is itself pure white) is
// stored as that entry's pixel, entry 0 preferred, so it looks the same now
// and follows the palette later.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/raster/bitmap.h"
#include "platform/raster/colour_table.h"
#include "render/view_state.h"

namespace lw {

class TDesign;

inline constexpr int kCellCacheSlots = 220;
inline constexpr int16_t kStartCellCacheTop = 32;

// An image that this store keeps, with what the fabric rule saw when it was
// made: in Crosses mode an image whose upper or lower entry has since turned
// pure white, or stopped being so, is made again before it is used.
struct TStoredImage {
    std::unique_ptr<TBitmap> Image;
    bool UpperWhite = false, LowerWhite = false;
};

// A cell image and who owns it. Cached images belong to TCellImages and stay
// valid until its next rebuild; others are owned here.
struct TCellImage {
    const TBitmap* Bitmap = nullptr; // nullptr: no image
    bool Cached = false;
    std::unique_ptr<TBitmap> Owned;

    explicit operator bool() const { return Bitmap != nullptr; }
};

// The 40 x 40 monochrome symbol bitmap SYMBOL_n (0 = black, 1 = white), or
// nullptr when there is none of that number.
using TSymbolSource = std::function<const TBitmap*(int number)>;

class TCellImages {
public:
    // Reads the geometry and mode from `view` and colours from `colours`
    // (both must outlive this object). `stitchTexture` is the 23 x 23 cross
    // texture (0 = black stroke, 1 = white); `symbols` gives the symbol
    // bitmaps. Empty arguments mean the program's own resources (STITCH and
    // SYMBOL_1..SYMBOL_220).
    TCellImages(const TViewState& view, const TDeviceColourTable& colours,
                const TBitmap* stitchTexture = nullptr, TSymbolSource symbols = {});
    ~TCellImages();
    TCellImages(const TCellImages&) = delete;
    TCellImages& operator=(const TCellImages&) = delete;

    int16_t CellCacheTop = kStartCellCacheTop; // highest entry kept in CellCache, <= 219
    bool CellCacheValid = false;
    uint8_t LastUpper = 0, LastLower = 0, LastDiagonal = 0;

    // The image of a cell with these values: from the cache for a full cell
    // of an entry up to CellCacheTop when the cache is valid and useCache is
    // set, else made now. Every kept image (the cache, LastCellImage, the
    // paint's store) is made again when it no longer matches the entries'
    // whiteness (TStoredImage).
    TCellImage CellImage(uint8_t upper, uint8_t lower, uint8_t diagonal, bool useCache);

    // Remakes CellCache[0..CellCacheTop] and LastCellImage for the current
    // view and colours, forgets the paint's other images and, when `design`
    // is given, drops the ScaledImage of every bitmap object (made again at
    // the new cell size). Without memory for the images it returns false
    // with no cached image and no LastCellImage left (CellCacheValid false);
    // PaintImage then makes images one by one.
    bool RebuildCellCache(TDesign* design = nullptr);

    // CellCache[i], or nullptr outside 0..CellCacheTop or before the first build.
    const TBitmap* CachedImage(int i);
    // The image of (LastUpper, LastLower, LastDiagonal), for the drawing
    // tools; nullptr before the first SetLastCell or rebuild, and when there
    // is no memory for it.
    const TBitmap* LastCellImage();
    // Sets LastUpper, LastLower, LastDiagonal and remakes LastCellImage.
    void SetLastCell(uint8_t upper, uint8_t lower, uint8_t diagonal);

    // The image the paint copies for a non-empty cell: the cache, else an
    // image kept from earlier paints, made on first use. Valid until the next
    // call; nullptr only for a zero cell size.
    const TBitmap* PaintImage(uint8_t upper, uint8_t lower, uint8_t diagonal);

    // The face of a cell image: its top-left (CellWidth - 1) x (CellHeight - 1)
    // pixels, rows Stride bytes apart.
    struct TFace {
        const uint8_t* Pixels = nullptr;
        int32_t Stride = 0;
        bool Kept = false; // stays valid until the store is cleared
    };
    // Call before a run of PaintFace calls: drops what no longer matches the
    // geometry, the mode or the palette's pure white entries.
    void BeginPaint();
    // Full cells, cells with only the upper and cells with only the lower
    // colour, by their bytes: the index of their face in a small table, or
    // kSmallFaces for a cell of two colours. Written to compile without jumps.
    static constexpr uint32_t kSmallFaces = 256 * 5;
    // The table: entry u for a full cell of u (also 0 for an empty cell),
    // 256 + 2 * upper + d for the upper colour alone, 768 + 2 * lower + d for
    // the lower colour alone (d = diagonal != 0).
    static uint32_t SmallFaceIndex(uint8_t upper, uint8_t lower, uint8_t diagonal) {
        // Masks instead of conditions: on random stitches a branch here
        // would be mispredicted for every few cells.
        const uint32_t d = diagonal != 0;
        const uint32_t upperZero = upper == 0, lowerZero = lower == 0;
        const uint32_t half = 256 + (upperZero << 9) + 2 * (uint32_t{upper} | lower) + d;
        const uint32_t two = 0u - uint32_t((upperZero | lowerZero) == 0);
        const uint32_t other = (half & ~two) | (kSmallFaces & two);
        const uint32_t same = 0u - uint32_t(upper == lower);
        return (upper & same) | (other & ~same);
    }
    // Changes whenever kept faces are dropped (a geometry, mode or white
    // entry change, a rebuild): what a caller derived from faces of one
    // generation stays right while the generation is the same.
    uint32_t FaceGeneration() const { return faceGeneration_; }
    // The table itself, kSmallFaces + 1 entries indexed by SmallFaceIndex
    // (the last always nullptr), for lookups without a range check. Entries
    // change only through PaintFace and the store's clearing.
    const uint8_t* const* SmallFaceTable() const { return smallFaces_.data(); }

    // The face of PaintImage(upper, lower, diagonal), kept packed for fast
    // copying. Valid until the next PaintFace, PaintImage or rebuild.
    TFace PaintFace(uint8_t upper, uint8_t lower, uint8_t diagonal) {
        const uint8_t* const* slot = FaceSlot(upper, lower, diagonal);
        if (slot && *slot) return {*slot, view_.CellWidth - 1, true};
        return MakeFace(upper, lower, diagonal);
    }
    // The symbol SYMBOL_number stretched to a side x side square of black and
    // white pixels, kept for the current geometry; nullptr when there is no
    // such symbol or side < 1.
    const TBitmap* SymbolImage(int number, int32_t side);
    // The symbol source itself (for drawing a symbol without the store).
    const TBitmap* SymbolBitmap(int number) const;

    // Whether a cell image's pixel (x, y) always shows the colour of the
    // triangle it lies in: in Blocks mode everywhere, in Crosses mode where
    // the stretched cross texture is black (its strokes keep the colours, the
    // fabric rule changes nothing there). False outside the image.
    bool KeepsStitchColour(int32_t x, int32_t y) const;

    const TViewState& View() const { return view_; }
    const TDeviceColourTable& Colours() const { return colours_; }

private:
    std::unique_ptr<TBitmap> MakeImage(uint8_t upper, uint8_t lower, uint8_t diagonal) const;
    // Whether the made image depends on entry `e` being pure white.
    bool EntryIsWhite(int e) const;
    // The slot's image, made (again) for these values unless it matches.
    const TBitmap* Fresh(TStoredImage& slot, uint8_t upper, uint8_t lower, uint8_t diagonal);
    bool Matches(const TStoredImage& slot, uint8_t upper, uint8_t lower) const;
    void CheckPaintStore();

    const TViewState& view_;
    const TDeviceColourTable& colours_;
    const TBitmap* texture_;
    TSymbolSource symbols_;

    std::array<TStoredImage, kCellCacheSlots> cache_;
    TStoredImage last_;

    // The paint's store, keyed by StoreKey; storedKeys_ lists the slots in use.
    static size_t StoreKey(uint8_t upper, uint8_t lower, uint8_t diagonal) {
        const size_t u = upper < kCellCacheSlots ? upper : 0;
        const size_t l = lower < kCellCacheSlots ? lower : 0;
        return (u * kCellCacheSlots + l) * 2 + (diagonal != 0);
    }
    std::vector<TStoredImage> stored_;
    std::vector<uint32_t> storedKeys_;
    size_t storedBytes_ = 0;
    std::unique_ptr<TBitmap> scratch_; // an image made over the store's budget
    // Packed faces, in blocks that never move. Full cells (their image does
    // not depend on the diagonal) and half stitches, most of any design, are
    // found in one small table by SmallFaceIndex; other pairs by the store's
    // key.
    const uint8_t** FaceSlot(uint8_t upper, uint8_t lower, uint8_t diagonal) {
        const uint32_t i = SmallFaceIndex(upper, lower, diagonal);
        if (i < kSmallFaces) return &smallFaces_[i];
        if (faceIndex_.empty()) return nullptr;
        return &faceIndex_[StoreKey(upper, lower, diagonal)];
    }
    TFace MakeFace(uint8_t upper, uint8_t lower, uint8_t diagonal);
    void ClearFaces();
    std::array<const uint8_t*, kSmallFaces + 1> smallFaces_{};
    std::vector<const uint8_t*> faceIndex_;
    std::vector<uint32_t> faceKeys_; // the entries of faceIndex_ in use
    std::vector<std::unique_ptr<uint8_t[]>> faceBlocks_;
    size_t faceCount_ = 0; // faces stored
    uint32_t faceGeneration_ = 0;
    size_t faceBlockUsed_ = 0;                   // bytes used of the last block
    std::array<bool, kCellCacheSlots> whites_{}; // entries that were pure white
    void ClearStore();
    std::vector<std::unique_ptr<TBitmap>> symbolStore_;
    int32_t symbolSide_ = 0;
    // Geometry and mode the store was made for.
    int32_t storeWidth_ = 0, storeHeight_ = 0;
    bool storeCrosses_ = true;
};

} // namespace lw
