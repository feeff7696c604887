#include "platform/core/qt_print_canvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPolygonF>
#include <cmath>

#include "platform/core/symbol_font.h"
#include "platform/core/text_rasteriser.h"

namespace lw {

namespace {

QColor ColourOf(TCanvasRgb c) {
    return QColor(c.Red, c.Green, c.Blue);
}

// Design texts are UTF-8 or the 8-bit text of old design files.
QString TextOf(const std::string& text) {
    return QString::fromStdU32String(DecodeText(text));
}

} // namespace

TQtPrintCanvas::TQtPrintCanvas(QPainter& painter, double pixelsPerPoint, QPointF origin,
                               double width, double height)
    : painter_(painter), k_(pixelsPerPoint), origin_(origin), width_(width), height_(height) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
}

TQtPrintCanvas::~TQtPrintCanvas() {
    Flush();
    if (fontId_ >= 0) QFontDatabase::removeApplicationFont(fontId_);
}

void TQtPrintCanvas::Batch(TBatch kind, double size, const QColor& colour) {
    if (batch_ == kind && batchSize_ == size && batchColour_ == colour) return;
    Flush();
    batch_ = kind;
    batchSize_ = size;
    batchColour_ = colour;
}

void TQtPrintCanvas::Line(TCanvasPoint a, TCanvasPoint b, double width, TCanvasRgb colour) {
    Batch(TBatch::Lines, width, ColourOf(colour));
    path_.moveTo(P(a.X, a.Y));
    path_.lineTo(P(b.X, b.Y));
}

void TQtPrintCanvas::FrameRect(double x, double y, double w, double h, double width,
                               TCanvasRgb colour) {
    Flush();
    painter_.setPen(
        QPen(ColourOf(colour), width * k_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(P(x, y), P(x + w, y + h)));
}

void TQtPrintCanvas::FillRect(double x, double y, double w, double h, TCanvasRgb colour) {
    Flush();
    painter_.fillRect(QRectF(P(x, y), P(x + w, y + h)), ColourOf(colour));
}

void TQtPrintCanvas::FillPolygon(std::span<const TCanvasPoint> points, TCanvasRgb colour) {
    if (points.size() < 3) return;
    Batch(TBatch::Polygons, 0, ColourOf(colour));
    path_.moveTo(P(points[0].X, points[0].Y));
    for (size_t i = 1; i < points.size(); ++i)
        path_.lineTo(P(points[i].X, points[i].Y));
    path_.closeSubpath();
}

QFont TQtPrintCanvas::TextFont(double size, bool bold) const {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(std::max(1.0, size));
    font.setBold(bold);
    return font;
}

void TQtPrintCanvas::Text(double x, double y, const std::string& text, double size, bool bold,
                          TCanvasAlign align, TCanvasRgb colour) {
    Flush();
    const QString s = TextOf(text);
    const QFont font = TextFont(size, bold);
    painter_.setFont(font);
    painter_.setPen(ColourOf(colour));
    double left = x;
    if (align != TCanvasAlign::Left) {
        const double w = QFontMetricsF(font, painter_.device()).horizontalAdvance(s) / k_;
        left = align == TCanvasAlign::Centre ? x - w / 2 : x - w;
    }
    painter_.drawText(P(left, y), s);
}

double TQtPrintCanvas::TextWidth(const std::string& text, double size, bool bold) {
    return QFontMetricsF(TextFont(size, bold), painter_.device()).horizontalAdvance(TextOf(text)) /
           k_;
}

void TQtPrintCanvas::DefineSymbols(std::span<const TSymbolOutline> outlines) {
    if (defined_) return;
    defined_ = true;
    // Paths for the case that the font cannot be had.
    for (const TSymbolOutline& o : outlines) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const auto& contour : o.Contours) {
            if (contour.size() < 3) continue;
            path.moveTo(contour[0].X, contour[0].Y);
            for (size_t i = 1; i < contour.size(); ++i)
                path.lineTo(contour[i].X, contour[i].Y);
            path.closeSubpath();
        }
        paths_.push_back(path);
        pathSide_ = o.Side;
    }
    family_ = QStringLiteral("Lindwell Symbols");
    const std::vector<uint8_t> data = SymbolFontData(outlines, family_.toStdString());
    if (data.empty()) return;
    fontId_ = QFontDatabase::addApplicationFontFromData(
        QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
    if (fontId_ < 0) return;
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId_);
    if (!families.isEmpty()) family_ = families.front();
    // The font must give our glyphs back, else the paths are used.
    const QRawFont probe = RawFont(100);
    if (!probe.isValid() || probe.familyName() != family_) {
        QFontDatabase::removeApplicationFont(fontId_);
        fontId_ = -1;
        rawFonts_.clear();
    }
}

const QRawFont& TQtPrintCanvas::RawFont(double side) {
    const int64_t key = std::llround(side * k_ * 1000);
    auto it = rawFonts_.find(key);
    if (it == rawFonts_.end()) {
        QFont font(family_);
        font.setStyleStrategy(QFont::NoFontMerging);
        QRawFont raw = QRawFont::fromFont(font);
        raw.setPixelSize(side * k_);
        it = rawFonts_.emplace(key, raw).first;
    }
    return it->second;
}

void TQtPrintCanvas::Symbol(int n, double x, double y, double side, TCanvasRgb colour) {
    if (n < 1 || n > int(paths_.size()) || side <= 0) return;
    const QColor c = ColourOf(colour);
    if (fontId_ < 0) {
        Flush();
        painter_.save();
        painter_.translate(P(x, y));
        painter_.scale(side * k_ / pathSide_, side * k_ / pathSide_);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(c);
        painter_.drawPath(paths_[size_t(n - 1)]);
        painter_.restore();
        return;
    }
    Batch(TBatch::Glyphs, side, c);
    glyphs_.push_back(quint32(n));
    // The glyph's square stands on the baseline.
    positions_.push_back(P(x, y + side));
}

void TQtPrintCanvas::Flush() {
    switch (batch_) {
    case TBatch::None:
        break;
    case TBatch::Glyphs: {
        QGlyphRun run;
        run.setRawFont(RawFont(batchSize_));
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        painter_.setPen(batchColour_);
        painter_.drawGlyphRun(QPointF(0, 0), run);
        glyphs_.clear();
        positions_.clear();
        break;
    }
    case TBatch::Lines:
        painter_.strokePath(
            path_, QPen(batchColour_, batchSize_ * k_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        break;
    case TBatch::Polygons:
        path_.setFillRule(Qt::WindingFill);
        painter_.fillPath(path_, batchColour_);
        break;
    }
    path_.clear();
    batch_ = TBatch::None;
}

} // namespace lw
