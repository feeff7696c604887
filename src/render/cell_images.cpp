#include "render/cell_images.h"

#include <algorithm>
#include <new>

#include "model/design.h"
#include "platform/raster/device_context.h"
#include "resources/bitmaps.h"

namespace lw {

namespace {

// Above this many bytes the paint's store keeps no more images (a paint then
// makes the rare extra ones afresh); far more than every cell combination at
// the usual cell sizes needs.
constexpr size_t kMaxStoredBytes = size_t{64} << 20;
constexpr int kStoreKeys = kCellCacheSlots * kCellCacheSlots * 2;
constexpr int kSymbolNumbers = 256;

// Colour indices outside the palette draw as entry 0, as palette-relative
// colours of the device do.
constexpr int Entry(uint8_t index) {
    return index < kCellCacheSlots ? index : 0;
}

constexpr TDeviceRgb kWhite{255, 255, 255};

} // namespace

TCellImages::TCellImages(const TViewState& view, const TDeviceColourTable& colours,
                         const TBitmap* stitchTexture, TSymbolSource symbols)
    : view_(view), colours_(colours), texture_(stitchTexture ? stitchTexture : &StitchTexture()),
      symbols_(std::move(symbols)) {
    if (!symbols_) {
        // SYMBOL_1..SYMBOL_220; no resource of any other number.
        symbols_ = [](int n) -> const TBitmap* {
            return n >= 1 && n <= kSymbolBitmapCount ? &lw::SymbolBitmap(n) : nullptr;
        };
    }
}

TCellImages::~TCellImages() = default;

bool TCellImages::EntryIsWhite(int e) const {
    return colours_.DesignEntry(e) == kWhite;
}

std::unique_ptr<TBitmap> TCellImages::MakeImage(uint8_t upperIndex, uint8_t lowerIndex,
                                                uint8_t diagonal) const {
    const int32_t w = view_.CellWidth, h = view_.CellHeight;
    if (w <= 0 || h <= 0) return nullptr;
    const int upper = Entry(upperIndex), lower = Entry(lowerIndex);
    const uint8_t upperPixel = DesignPixel(upper), lowerPixel = DesignPixel(lower);

    // Filled with the lower colour first so that no pixel is left undefined.
    auto image = std::make_unique<TBitmap>(w, h, lowerPixel);
    TDeviceContext dc(*image, colours_);

    if (!view_.CrossesMode && upper == lower) {
        dc.FillRect({0, 0, w, h}, PaletteIndex(upper));
        return image;
    }

    auto triangle = [&dc](int entry, std::array<TPoint, 3> points) {
        dc.SetPen(TPen::Solid(PaletteIndex(entry)));
        dc.SetBrush(TBrush::Solid(PaletteIndex(entry)));
        dc.Polygon(points);
    };
    if (diagonal == 0) {
        triangle(upper, {{{-1, -1}, {w - 1, -1}, {w - 1, h - 1}}});
        triangle(lower, {{{-1, -1}, {w, h}, {-1, h}}});
    } else {
        triangle(upper, {{{-1, -1}, {w - 1, -1}, {-1, h - 1}}});
        triangle(lower, {{{w, -1}, {w, h}, {-1, h}}});
    }
    if (!view_.CrossesMode) return image;

    // The texture: a black mask with the texture ORed on, ORed onto the image,
    // whitens everything between the cross strokes.
    TBitmap mask(w, h, kPixelBlack);
    if (texture_) {
        TDeviceContext maskDc(mask, colours_);
        maskDc.StretchMonoBlt(0, 0, w, h, *texture_, 0, 0, texture_->Width(), texture_->Height(),
                              {}, EMonoMode::Opaque, ERop::SrcPaint);
    }
    dc.BitBlt(0, 0, w, h, mask, 0, 0, ERop::SrcPaint);

    // The fabric (see the header): anything that shows neither stitch colour
    // becomes entry 0.
    const TDeviceRgb upperRgb = colours_.Rgb(upperPixel);
    const TDeviceRgb lowerRgb = colours_.Rgb(lowerPixel);
    const uint8_t fabric = DesignPixel(0);
    uint8_t* p = image->Data();
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        if (p[i] == upperPixel || p[i] == lowerPixel) continue;
        const TDeviceRgb rgb = colours_.Rgb(p[i]);
        const bool likeUpper = rgb == upperRgb, likeLower = rgb == lowerRgb;
        if (!likeUpper && !likeLower)
            p[i] = fabric;
        else if (likeLower && (lower == 0 || !likeUpper))
            p[i] = lowerPixel;
        else
            p[i] = upperPixel;
    }
    return image;
}

bool TCellImages::Matches(const TStoredImage& slot, uint8_t upper, uint8_t lower) const {
    if (!slot.Image) return false;
    // Only the texture's fabric depends on the colours.
    return !view_.CrossesMode || (slot.UpperWhite == EntryIsWhite(Entry(upper)) &&
                                  slot.LowerWhite == EntryIsWhite(Entry(lower)));
}

const TBitmap* TCellImages::Fresh(TStoredImage& slot, uint8_t upper, uint8_t lower,
                                  uint8_t diagonal) {
    if (Matches(slot, upper, lower)) return slot.Image.get();
    slot.Image = MakeImage(upper, lower, diagonal);
    slot.UpperWhite = EntryIsWhite(Entry(upper));
    slot.LowerWhite = EntryIsWhite(Entry(lower));
    return slot.Image.get();
}

TCellImage TCellImages::CellImage(uint8_t upper, uint8_t lower, uint8_t diagonal, bool useCache) {
    TCellImage result;
    if (useCache && upper == lower) {
        if (const TBitmap* cached = CachedImage(upper)) {
            result.Bitmap = cached;
            result.Cached = true;
            return result;
        }
    }
    result.Owned = MakeImage(upper, lower, diagonal);
    result.Bitmap = result.Owned.get();
    return result;
}

bool TCellImages::RebuildCellCache(TDesign* design) {
    CellCacheValid = false;
    CellCacheTop = std::clamp<int16_t>(CellCacheTop, 0, kCellCacheSlots - 1);
    ClearStore();
    if (design && design->DesignObjects) {
        design->DesignObjects->ForEach([](TCollectionItem* item) {
            auto* object = static_cast<TDesignObject*>(item);
            if (object->Kind == kObjectBitmap) object->ScaledImage.reset();
        });
    }
    try {
        for (int i = 0; i < kCellCacheSlots; ++i) {
            cache_[i].Image.reset();
            if (i <= CellCacheTop) Fresh(cache_[i], uint8_t(i), uint8_t(i), 0);
        }
        last_.Image.reset();
        Fresh(last_, LastUpper, LastLower, LastDiagonal);
    } catch (const std::bad_alloc&) {
        // No image of another size or mode may stay behind: the paint makes
        // what it needs one by one until a rebuild succeeds.
        for (TStoredImage& slot : cache_)
            slot.Image.reset();
        last_.Image.reset();
        return false;
    }
    CellCacheValid = true;
    return true;
}

const TBitmap* TCellImages::CachedImage(int i) {
    if (!CellCacheValid || i < 0 || i > CellCacheTop || i >= kCellCacheSlots) return nullptr;
    TStoredImage& slot = cache_[i];
    if (!slot.Image) return nullptr;
    return Fresh(slot, uint8_t(i), uint8_t(i), 0);
}

const TBitmap* TCellImages::LastCellImage() {
    if (!last_.Image) return nullptr;
    try {
        return Fresh(last_, LastUpper, LastLower, LastDiagonal);
    } catch (const std::bad_alloc&) {
        last_.Image.reset();
        return nullptr;
    }
}

void TCellImages::SetLastCell(uint8_t upper, uint8_t lower, uint8_t diagonal) {
    LastUpper = upper;
    LastLower = lower;
    LastDiagonal = diagonal;
    last_.Image.reset();
    try {
        Fresh(last_, upper, lower, diagonal);
    } catch (const std::bad_alloc&) {
        last_.Image.reset(); // LastCellImage() is null: the tools report it
    }
}

void TCellImages::ClearStore() {
    // Only the slots in use are emptied: the tables stay allocated, so that
    // a zoom does not pay for them again.
    for (const uint32_t key : storedKeys_)
        stored_[key].Image.reset();
    storedKeys_.clear();
    storedBytes_ = 0;
    symbolStore_.clear();
    ClearFaces();
    storeWidth_ = view_.CellWidth;
    storeHeight_ = view_.CellHeight;
    storeCrosses_ = view_.CrossesMode;
    for (int e = 0; e < kCellCacheSlots; ++e)
        whites_[e] = EntryIsWhite(e);
}

void TCellImages::CheckPaintStore() {
    if (storeWidth_ != view_.CellWidth || storeHeight_ != view_.CellHeight ||
        storeCrosses_ != view_.CrossesMode)
        ClearStore();
}

void TCellImages::BeginPaint() {
    CheckPaintStore();
    if (!view_.CrossesMode) return; // only the texture's fabric depends on colours
    for (int e = 0; e < kCellCacheSlots; ++e) {
        if (whites_[e] == EntryIsWhite(e)) continue;
        // Faces are re-taken from the images, which check themselves.
        ClearFaces();
        for (int i = 0; i < kCellCacheSlots; ++i)
            whites_[i] = EntryIsWhite(i);
        return;
    }
}

void TCellImages::ClearFaces() {
    ++faceGeneration_;
    smallFaces_.fill(nullptr);
    for (const uint32_t key : faceKeys_)
        faceIndex_[key] = nullptr;
    faceKeys_.clear();
    faceBlocks_.clear();
    faceCount_ = 0;
    faceBlockUsed_ = 0;
}

TCellImages::TFace TCellImages::MakeFace(uint8_t upper, uint8_t lower, uint8_t diagonal) {
    const int32_t faceW = view_.CellWidth - 1, faceH = view_.CellHeight - 1;
    const TBitmap* image = PaintImage(upper, lower, diagonal);
    if (!image) return {};
    const size_t faceBytes = static_cast<size_t>(std::max(faceW, 0)) * std::max(faceH, 0);
    if (faceBytes == 0 || (faceCount_ + 1) * faceBytes > kMaxStoredBytes)
        return {image->Data(), image->Width()};
    if (faceIndex_.empty()) faceIndex_.assign(kStoreKeys, nullptr);
    const size_t blockBytes = std::max<size_t>(faceBytes, size_t{64} << 10);
    if (faceBlocks_.empty() || faceBlockUsed_ + faceBytes > blockBytes) {
        faceBlocks_.push_back(std::make_unique<uint8_t[]>(blockBytes));
        faceBlockUsed_ = 0;
    }
    uint8_t* face = faceBlocks_.back().get() + faceBlockUsed_;
    faceBlockUsed_ += faceBytes;
    ++faceCount_;
    for (int32_t r = 0; r < faceH; ++r)
        std::copy_n(image->Row(r), faceW, face + static_cast<size_t>(r) * faceW);
    const uint32_t index = SmallFaceIndex(upper, lower, diagonal);
    if (index >= kSmallFaces) faceKeys_.push_back(uint32_t(StoreKey(upper, lower, diagonal)));
    *FaceSlot(upper, lower, diagonal) = face;
    return {face, faceW, true};
}

const TBitmap* TCellImages::PaintImage(uint8_t upper, uint8_t lower, uint8_t diagonal) {
    if (upper == lower)
        if (const TBitmap* cached = CachedImage(upper)) return cached;
    CheckPaintStore();
    const size_t key = StoreKey(upper, lower, diagonal);
    if (stored_.empty()) stored_.resize(kStoreKeys);
    TStoredImage& slot = stored_[key];
    if (Matches(slot, upper, lower)) return slot.Image.get();

    const size_t bytes = static_cast<size_t>(view_.CellWidth) * view_.CellHeight;
    if (!slot.Image && storedBytes_ + bytes > kMaxStoredBytes) {
        // Over budget: keep it only until the next call.
        scratch_ = MakeImage(upper, lower, diagonal);
        return scratch_.get();
    }
    if (!slot.Image) {
        storedBytes_ += bytes;
        storedKeys_.push_back(uint32_t(key));
    }
    return Fresh(slot, upper, lower, diagonal);
}

bool TCellImages::KeepsStitchColour(int32_t x, int32_t y) const {
    const int32_t w = view_.CellWidth, h = view_.CellHeight;
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    if (!view_.CrossesMode || !texture_) return true;
    // The mask MakeImage ORs onto the image.
    TBitmap mask(w, h, kPixelBlack);
    TDeviceContext maskDc(mask, colours_);
    maskDc.StretchMonoBlt(0, 0, w, h, *texture_, 0, 0, texture_->Width(), texture_->Height(), {},
                          EMonoMode::Opaque, ERop::SrcPaint);
    return mask.Pixel(x, y) == kPixelBlack;
}

const TBitmap* TCellImages::SymbolBitmap(int number) const {
    return symbols_ ? symbols_(number) : nullptr;
}

const TBitmap* TCellImages::SymbolImage(int number, int32_t side) {
    if (side < 1 || number < 0 || number >= kSymbolNumbers) return nullptr;
    CheckPaintStore();
    if (symbolSide_ != side) {
        symbolStore_.clear();
        symbolSide_ = side;
    }
    if (symbolStore_.empty()) symbolStore_.resize(kSymbolNumbers);
    std::unique_ptr<TBitmap>& slot = symbolStore_[number];
    if (!slot) {
        const TBitmap* symbol = SymbolBitmap(number);
        if (!symbol || symbol->Empty()) return nullptr;
        slot = std::make_unique<TBitmap>(side, side, kPixelWhite);
        TDeviceContext dc(*slot, colours_);
        dc.StretchMonoBlt(0, 0, side, side, *symbol, 0, 0, symbol->Width(), symbol->Height());
    }
    return slot.get();
}

} // namespace lw
