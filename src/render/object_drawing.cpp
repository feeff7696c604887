#include "render/object_drawing.h"

#include <algorithm>
#include <cstring>

#include "render/object_font.h"
#include "render/object_pixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lw {

namespace {

// Texts kept at most, and the bytes of their images; the least recently
// drawn goes first.
constexpr size_t kKeptTexts = 64;
constexpr size_t kKeptTextBytes = size_t{1} << 27;

size_t BytesOf(const TBitmap& b) {
    return size_t(b.Width()) * size_t(b.Height());
}

bool ScreenImageFits(int32_t w, int32_t h, const TViewState& view) {
    return int64_t{w} * view.CellWidth * int64_t{h} * view.CellHeight <= kMaxObjectScreenPixels;
}

// The object's cells as they look on the screen: each entry the face of a
// full cross of it at (i * CellWidth + 1, j * CellHeight + 1) (the fabric's
// face for entry 0), kPixelWhite where the object leaves the cell.
TBitmap ScreenImageOf(const TBitmap& entries, const TViewState& view, TCellImages& cells) {
    const int32_t cw = view.CellWidth, ch = view.CellHeight;
    TBitmap out(entries.Width() * cw, entries.Height() * ch, kPixelWhite);
    if (cw < 2 || ch < 2) return out;
    for (int32_t j = 0; j < entries.Height(); ++j) {
        const uint8_t* row = entries.Row(j);
        for (int32_t i = 0; i < entries.Width(); ++i) {
            if (row[i] == kLeaveCell) continue;
            const TBitmap* face = cells.PaintImage(row[i], row[i], 1);
            if (!face) continue;
            for (int32_t y = 0; y < ch - 1; ++y)
                std::memcpy(out.Row(j * ch + 1 + y) + i * cw + 1, face->Row(y), size_t(cw - 1));
        }
    }
    return out;
}

// The cells of the object to draw: the clip, the box and the design
// intersected. Empty when they do not meet.
TCellRange DrawnCells(const TDesignObject& o, const TCellRange& clip, const TDesign& design) {
    TCellRange r;
    r.FirstColumn = std::max({clip.FirstColumn, o.X, 0});
    r.FirstRow = std::max({clip.FirstRow, o.Y, 0});
    r.LastColumn = int32_t(std::min<int64_t>(
        {clip.LastColumn, int64_t{o.X} + o.W - 1, int64_t{design.DesignWidth} - 1}));
    r.LastRow = int32_t(std::min<int64_t>(
        {clip.LastRow, int64_t{o.Y} + o.H - 1, int64_t{design.DesignHeight} - 1}));
    return r;
}

// d[i] = s[i] except where s[i] is kPixelWhite. Sixteen pixels at a time;
// where all of them show through (most of a text) the target is not
// touched at all.
void KeyedRow(uint8_t* d, const uint8_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i key = _mm_set1_epi8(static_cast<char>(kPixelWhite));
    for (; i + 16 <= n; i += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i keep = _mm_cmpeq_epi8(sv, key);
        const int through = _mm_movemask_epi8(keep);
        if (through == 0xFFFF) continue;
        auto* dp = reinterpret_cast<__m128i*>(d + i);
        if (through == 0) {
            _mm_storeu_si128(dp, sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(dp);
        _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, sv)));
    }
#endif
    for (; i < n; ++i)
        if (s[i] != kPixelWhite) d[i] = s[i];
}

// The part of the screen image for the cells r, drawn transparently: the
// same as TransparentBlt, row by row straight into the target (the paint
// spends most of an object's time here).
void BlitCells(TDeviceContext& dc, const TCellRange& r, const TDesignObject& o,
               const TViewState& view, const TBitmap& screen) {
    const int32_t cw = view.CellWidth, ch = view.CellHeight;
    const TPoint origin = dc.Origin();
    const int64_t x0 = int64_t{view.WindowX(r.FirstColumn)} - origin.X;
    const int64_t y0 = int64_t{view.WindowY(r.FirstRow)} - origin.Y;
    const int64_t sx0 = int64_t{r.FirstColumn - o.X} * cw, sy0 = int64_t{r.FirstRow - o.Y} * ch;
    const int64_t w = int64_t{r.LastColumn - r.FirstColumn + 1} * cw;
    const int64_t h = int64_t{r.LastRow - r.FirstRow + 1} * ch;
    const TRect clip = dc.ClipRect();
    const int64_t left = std::max<int64_t>({x0, clip.Left, x0 - sx0});
    const int64_t top = std::max<int64_t>({y0, clip.Top, y0 - sy0});
    const int64_t right = std::min<int64_t>({x0 + w, clip.Right, x0 - sx0 + screen.Width()});
    const int64_t bottom = std::min<int64_t>({y0 + h, clip.Bottom, y0 - sy0 + screen.Height()});
    if (left >= right || top >= bottom) return;
    TBitmap& target = dc.Target();
    for (int64_t y = top; y < bottom; ++y)
        KeyedRow(target.Row(int32_t(y)) + left,
                 screen.Row(int32_t(y - y0 + sy0)) + (left - x0 + sx0), int32_t(right - left));
}

// Without a screen image: face by face.
void DrawCellByCell(TDeviceContext& dc, const TCellRange& r, const TDesignObject& o,
                    const TViewState& view, TCellImages& cells, const TBitmap& entries) {
    for (int32_t y = r.FirstRow; y <= r.LastRow; ++y) {
        const uint8_t* row = entries.Row(y - o.Y);
        for (int32_t x = r.FirstColumn; x <= r.LastColumn; ++x) {
            const uint8_t e = row[x - o.X];
            if (e == kLeaveCell) continue;
            if (const TBitmap* face = cells.PaintImage(e, e, 1))
                dc.BitBlt(view.WindowX(x) + 1, view.WindowY(y) + 1, view.CellWidth - 1,
                          view.CellHeight - 1, *face, 0, 0);
        }
    }
}

} // namespace

bool ObjectMeets(const TDesignObject& o, const TCellRange& clip) {
    return o.X <= clip.LastColumn && int64_t{o.X} + o.W >= clip.FirstColumn &&
           o.Y <= clip.LastRow && int64_t{o.Y} + o.H >= clip.FirstRow;
}

const TObjectDrawing::TTextImage&
TObjectDrawing::TextImage(const TDesignObject& o, const TViewState& view, TCellImages& cells) {
    TTextKey key;
    key.Font = FontSpecOf(o.Font);
    key.Text.assign(o.Text, strnlen(o.Text, sizeof o.Text));
    key.W = o.W;
    key.H = o.H;
    key.Colour = o.Colour;
    key.CellWidth = view.CellWidth;
    key.CellHeight = view.CellHeight;
    key.Crosses = view.CrossesMode;
    key.Generation = cells.FaceGeneration();
    ++clock_;
    for (auto& kept : texts_) {
        if (kept->Key == key) {
            kept->Used = clock_;
            return *kept;
        }
    }
    auto made = std::make_unique<TTextImage>();
    made->Key = key;
    made->Used = clock_;
    TDeviceColourTable unused; // texts need no colour matching
    TNearestEntries nearest(unused);
    made->Entries = ObjectCellEntries(o, nearest, text_);
    if (!made->Entries.Empty() && ScreenImageFits(o.W, o.H, view))
        made->Screen = ScreenImageOf(made->Entries, view, cells);
    // Images of another cell size, mode or generation are never drawn again.
    std::erase_if(texts_, [&](const auto& kept) {
        const TTextKey& k = kept->Key;
        return k.CellWidth != key.CellWidth || k.CellHeight != key.CellHeight ||
               k.Crosses != key.Crosses || k.Generation != key.Generation;
    });
    auto bytes = [this] {
        size_t n = 0;
        for (const auto& kept : texts_)
            n += BytesOf(kept->Screen) + BytesOf(kept->Entries);
        return n;
    };
    const size_t needed = BytesOf(made->Screen) + BytesOf(made->Entries);
    while (!texts_.empty() && (texts_.size() >= kKeptTexts || bytes() + needed > kKeptTextBytes)) {
        auto oldest =
            std::min_element(texts_.begin(), texts_.end(),
                             [](const auto& a, const auto& b) { return a->Used < b->Used; });
        texts_.erase(oldest);
    }
    texts_.push_back(std::move(made));
    return *texts_.back();
}

void TObjectDrawing::DrawObject(TDeviceContext& dc, const TCellRange& clip, TDesignObject& o,
                                const TDesign& design, const TViewState& view, TCellImages& cells) {
    if (!o.Fresh || !HasObjectPixels(o)) return;
    const TCellRange r = DrawnCells(o, clip, design);
    if (r.Empty()) return;
    const TDcState saved = dc.State();
    dc.SetDrawMode(EDrawMode::Copy);
    if (o.Kind == kObjectText) {
        const TTextImage& image = TextImage(o, view, cells);
        if (!image.Screen.Empty())
            BlitCells(dc, r, o, view, image.Screen);
        else if (!image.Entries.Empty())
            DrawCellByCell(dc, r, o, view, cells, image.Entries);
    } else if (o.Kind == kObjectBitmap && o.Image) {
        const int32_t cw = view.CellWidth, ch = view.CellHeight;
        const bool current = o.ScaledImage && o.ImageCellWidth == cw &&
                             o.ScaledImage->Width() == o.W * cw &&
                             o.ScaledImage->Height() == o.H * ch;
        if (!current) {
            o.ScaledImage.reset();
            if (ScreenImageFits(o.W, o.H, view)) {
                TNearestEntries nearest(dc.Table());
                const TBitmap entries = ObjectCellEntries(o, nearest, text_);
                if (!entries.Empty())
                    o.ScaledImage = std::make_unique<TBitmap>(ScreenImageOf(entries, view, cells));
                o.ImageCellWidth = static_cast<uint16_t>(cw);
                o.Colour = PictureColourOf(entries);
            }
        }
        if (o.ScaledImage) {
            BlitCells(dc, r, o, view, *o.ScaledImage);
        } else {
            TNearestEntries nearest(dc.Table());
            const TBitmap entries = ObjectCellEntries(o, nearest, text_);
            o.Colour = PictureColourOf(entries);
            if (!entries.Empty()) DrawCellByCell(dc, r, o, view, cells, entries);
        }
    }
    dc.SetState(saved);
}

void TObjectDrawing::DrawObjects(TDeviceContext& dc, const TCellRange& clip, TDesign& design,
                                 const TViewState& view, TCellImages& cells) {
    if (!design.DesignObjects) return;
    for (int32_t i = 0; i < design.DesignObjects->Count(); ++i) {
        TDesignObject& o = design.ObjectAt(i);
        if (ObjectMeets(o, clip)) DrawObject(dc, clip, o, design, view, cells);
    }
}

void InstallObjectDrawing(TGridPainter& painter, TObjectDrawing& drawing, TDesign& design) {
    painter.Hooks.DrawObjects = [&painter, &drawing, &design](TDeviceContext& dc,
                                                              const TCellRange& cells) {
        drawing.DrawObjects(dc, cells, design, painter.View(), painter.Cells());
    };
}

} // namespace lw
