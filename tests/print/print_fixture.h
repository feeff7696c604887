#pragma once
// Shared pieces of the printing tests: a canvas that records what is drawn,
// a printer that runs jobs like the printing layer but onto that canvas, and
// small designs.
#include <functional>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/design_ops.h"
#include "platform/core/print_canvas.h"
#include "platform/core/printer.h"

namespace lw::test {

struct TDrawn {
    enum TKind { Line, Frame, Fill, Polygon, Label, Glyph } Kind;
    std::vector<TCanvasPoint> Points; // line ends, polygon corners, rect corners
    double Size = 0;                  // pen width, text size, symbol side
    TCanvasRgb Colour{};
    std::string Text;
    int Symbol = 0;
};

class TRecordingCanvas final : public TPrintCanvas {
public:
    TRecordingCanvas(double w = 540, double h = 780) : w_(w), h_(h) {}
    double Width() const override { return w_; }
    double Height() const override { return h_; }
    void Line(TCanvasPoint a, TCanvasPoint b, double width, TCanvasRgb c) override {
        Drawn.push_back({TDrawn::Line, {a, b}, width, c, {}, 0});
    }
    void FrameRect(double x, double y, double w, double h, double width, TCanvasRgb c) override {
        Drawn.push_back({TDrawn::Frame, {{x, y}, {x + w, y + h}}, width, c, {}, 0});
    }
    void FillRect(double x, double y, double w, double h, TCanvasRgb c) override {
        Drawn.push_back({TDrawn::Fill, {{x, y}, {x + w, y + h}}, 0, c, {}, 0});
    }
    void FillPolygon(std::span<const TCanvasPoint> p, TCanvasRgb c) override {
        Drawn.push_back({TDrawn::Polygon, {p.begin(), p.end()}, 0, c, {}, 0});
    }
    void Text(double x, double y, const std::string& t, double size, bool, TCanvasAlign,
              TCanvasRgb c) override {
        Drawn.push_back({TDrawn::Label, {{x, y}}, size, c, t, 0});
    }
    double TextWidth(const std::string& t, double size, bool) override {
        return double(t.size()) * size * 0.5;
    }
    void DefineSymbols(std::span<const TSymbolOutline> outlines) override {
        Defined = int(outlines.size());
    }
    void Symbol(int n, double x, double y, double side, TCanvasRgb c) override {
        Drawn.push_back({TDrawn::Glyph, {{x, y}}, side, c, {}, n});
    }

    std::vector<const TDrawn*> Of(TDrawn::TKind kind) const {
        std::vector<const TDrawn*> r;
        for (const TDrawn& d : Drawn)
            if (d.Kind == kind) r.push_back(&d);
        return r;
    }
    bool HasText(const std::string& part) const {
        for (const TDrawn& d : Drawn)
            if (d.Kind == TDrawn::Label && d.Text.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<TDrawn> Drawn;
    int Defined = 0;

private:
    double w_, h_;
};

// Runs jobs as the printing layer does, onto recording canvases (turned
// when the printout asks for landscape); the setup is kept as given.
class TFakePrinter final : public TPrinter {
public:
    TPrinterSetup CurrentSetup() override { return Setup; }
    void ApplySetup(const TPrinterSetup& setup) override {
        ++Setups;
        Setup.Printer = setup.Printer, Setup.PdfPath = setup.PdfPath, Setup.Paper = setup.Paper;
    }
    TPageInfo JobPage() override { return Page; }
    TPrintResult Print(TWindow*, TPrintout& printout) override {
        Titles.push_back(printout.Title);
        TPrintResult r;
        printout.SetPrintParams(Page);
        int32_t count = 0;
        printout.GetDialogInfo(count);
        if (!printout.Failure.empty()) {
            r.Message = printout.Failure;
            return r;
        }
        if (DuringJob) DuringJob();
        const bool turn = printout.Landscape != (Page.PrintableWidth > Page.PrintableHeight);
        const double w = turn ? Page.PrintableHeight : Page.PrintableWidth;
        const double h = turn ? Page.PrintableWidth : Page.PrintableHeight;
        for (int32_t n = 1; printout.HasNextPage(n); ++n) {
            if (CancelAt == n) {
                r.Outcome = TPrintOutcome::Cancelled;
                return r;
            }
            Pages.emplace_back(w, h);
            printout.PrintPage(Pages.back(), n);
            r.Pages = n;
        }
        r.Outcome = Fail ? TPrintOutcome::Failed : TPrintOutcome::Printed;
        if (Fail) r.Message = "The printer is out of paper.";
        return r;
    }

    TPageInfo Page = PdfPage(TPaperSize::A4);
    TPrinterSetup Setup{{"Office laser"}, "Office laser", "", TPaperSize::A4};
    int Setups = 0;
    std::vector<std::string> Titles;
    std::vector<TRecordingCanvas> Pages;
    std::function<void()> DuringJob;
    int32_t CancelAt = 0;
    bool Fail = false;
};

inline void Cross(TDesign& d, int32_t x, int32_t y, uint8_t colour) {
    d.Stitch(x, y) = {colour, colour, 1, 0};
}

} // namespace lw::test
