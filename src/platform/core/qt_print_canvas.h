#pragma once
// The Qt side of TPrintCanvas: draws with a QPainter on a printer or a PDF
// writer. Not for use outside src/platform/.
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <map>
#include <vector>

#include "platform/core/print_canvas.h"

namespace lw {

class TQtPrintCanvas final : public TPrintCanvas {
public:
    // `pixelsPerPoint`: device pixels per point; `origin`: the drawable
    // area's top-left corner in device pixels.
    TQtPrintCanvas(QPainter& painter, double pixelsPerPoint, QPointF origin, double width,
                   double height);
    ~TQtPrintCanvas() override;

    double Width() const override { return width_; }
    double Height() const override { return height_; }
    void Line(TCanvasPoint a, TCanvasPoint b, double width, TCanvasRgb colour) override;
    void FrameRect(double x, double y, double w, double h, double width,
                   TCanvasRgb colour) override;
    void FillRect(double x, double y, double w, double h, TCanvasRgb colour) override;
    void FillPolygon(std::span<const TCanvasPoint> points, TCanvasRgb colour) override;
    void Text(double x, double y, const std::string& text, double size, bool bold,
              TCanvasAlign align, TCanvasRgb colour) override;
    double TextWidth(const std::string& text, double size, bool bold) override;
    void DefineSymbols(std::span<const TSymbolOutline> outlines) override;
    void Symbol(int n, double x, double y, double side, TCanvasRgb colour) override;

    // Draws what waits to be drawn together (consecutive symbols, lines or
    // polygons of one style go out as one glyph run or one path); before a
    // new page and before the painter ends.
    void Flush();

private:
    QPointF P(double x, double y) const { return {origin_.x() + x * k_, origin_.y() + y * k_}; }
    QFont TextFont(double size, bool bold) const;
    const QRawFont& RawFont(double side);

    QPainter& painter_;
    double k_;
    QPointF origin_;
    double width_, height_;
    bool defined_ = false;
    int fontId_ = -1;
    QString family_;
    std::map<int64_t, QRawFont> rawFonts_; // by size in 1/1000 device pixels
    std::vector<QPainterPath> paths_;      // the outlines in their own units, by symbol - 1
    int32_t pathSide_ = 40;
    enum class TBatch { None, Glyphs, Lines, Polygons };
    // Starts a batch of that kind and style unless it is the one waiting.
    void Batch(TBatch kind, double size, const QColor& colour);
    TBatch batch_ = TBatch::None;
    double batchSize_ = 0; // symbol side or pen width, in points
    QColor batchColour_;
    QVector<quint32> glyphs_;
    QVector<QPointF> positions_;
    QPainterPath path_; // lines or polygons
};

} // namespace lw
