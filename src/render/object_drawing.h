#pragma once
// The drawing of design objects over the cells: one drawing for the design
// window's paint, the tools' redraws and lindwell-tool render.
//
// An object is drawn as the stitches it stands for: every cell of its box
// that its pixels do not leave alone (render/object_pixels.h) shows the face
// of a full cross of that entry, exactly as the paint draws such a cell, one
// pixel inside the grid lines; the other cells, and the grid lines, show
// what lies under the object. Cells outside the design are never drawn, so
// an object that hangs over an edge is clipped there.
//
// Each object is drawn from a screen image, W x CellWidth by H x CellHeight
// pixels, built once and copied transparently (fixed white, kPixelWhite,
// marks what shows through) at every paint. A picture keeps its image in its
// ScaledImage, made again when its size or the cell width differs
// (ImageCellWidth) and dropped by every RebuildCellCache; texts, which have
// no image of their own, keep theirs here, found by everything that shapes
// them (font, text, box, colour, cell size, mode and the cell images'
// generation). Images beyond kMaxObjectScreenPixels are not built: such an
// object (only a huge one at a large zoom) is drawn cell by cell.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/design.h"
#include "platform/raster/device_context.h"
#include "platform/raster/font_spec.h"
#include "platform/raster/text_source.h"
#include "render/cell_images.h"
#include "render/grid_painter.h"
#include "render/view_state.h"

namespace lw {

inline constexpr int64_t kMaxObjectScreenPixels = int64_t{1} << 26;

class TObjectDrawing {
public:
    explicit TObjectDrawing(TTextSource& text) : text_(text) {}
    TObjectDrawing(const TObjectDrawing&) = delete;
    TObjectDrawing& operator=(const TObjectDrawing&) = delete;

    TTextSource& Text() { return text_; }

    // Draws the part of `object` in the cells `clip` (both ends included)
    // and in the design, in window coordinates (the context's origin and
    // clip honoured). Nothing while the object's Fresh is 0.
    void DrawObject(TDeviceContext& dc, const TCellRange& clip, TDesignObject& object,
                    const TDesign& design, const TViewState& view, TCellImages& cells);
    // Every object, in collection order, whose cells X..X + W by Y..Y + H
    // (both ends included) meet `clip`, each restricted to `clip`.
    void DrawObjects(TDeviceContext& dc, const TCellRange& clip, TDesign& design,
                     const TViewState& view, TCellImages& cells);

    // The text images kept (for tests).
    size_t KeptTextImages() const { return texts_.size(); }

private:
    struct TTextKey {
        TFontSpec Font;
        std::string Text;
        int32_t W = 0, H = 0;
        uint8_t Colour = 0;
        int32_t CellWidth = 0, CellHeight = 0;
        bool Crosses = false;
        uint32_t Generation = 0;
        bool operator==(const TTextKey&) const = default;
    };
    struct TTextImage {
        TTextKey Key;
        TBitmap Entries; // W x H, the text's colour on its ink
        TBitmap Screen;  // empty beyond kMaxObjectScreenPixels
        uint64_t Used = 0;
    };
    const TTextImage& TextImage(const TDesignObject& object, const TViewState& view,
                                TCellImages& cells);

    TTextSource& text_;
    std::vector<std::unique_ptr<TTextImage>> texts_;
    uint64_t clock_ = 0;
};

// Whether the object's cells X..X + W by Y..Y + H (both ends included) meet
// the cells of `clip`.
bool ObjectMeets(const TDesignObject& object, const TCellRange& clip);

// Makes the painter draw the objects of `design` (the painter's design,
// given without const because pictures keep their screen images in it) at
// every paint (Hooks.DrawObjects) through `drawing`, with the painter's view
// and cell images. Both must outlive the painter's use of the hook.
void InstallObjectDrawing(TGridPainter& painter, TObjectDrawing& drawing, TDesign& design);

} // namespace lw
