#include "palette/ui/chart_popup.h"

#include <algorithm>
#include <climits>

#include "palette/thread_catalogue.h"
#include "palette/ui/colour_change_window.h"
#include "palette/ui/palette_geometry.h"
#include "platform/display.h"
#include "platform/raster/device_context.h"

namespace lw {

uint8_t NearestPixelExcept(const TDeviceColourTable& table, TDeviceRgb rgb, uint8_t excluded) {
    int best = -1;
    int bestDistance = INT_MAX;
    auto consider = [&](int pixel) {
        if (pixel == excluded) return;
        const TDeviceRgb c = table.Rgb(static_cast<uint8_t>(pixel));
        const int dr = c.Red - rgb.Red, dg = c.Green - rgb.Green, db = c.Blue - rgb.Blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = pixel;
        }
    };
    // The order of TDeviceColourTable::NearestPixel: fixed colours first.
    for (int p = 0; p < kFixedLow; ++p)
        consider(p);
    for (int p = 256 - kFixedHigh; p < 256; ++p)
        consider(p);
    for (int p = kDesignPixelBase; p < kDesignPixelBase + kDesignEntries; ++p)
        consider(p);
    return static_cast<uint8_t>(best);
}

TChartPopup::TChartPopup(TWindow* owner, TDesignPalette& palette, TColourChangeWindow& colourChange)
    : TWindow(owner), palette_(palette), colourChange_(colourChange) {
    Attr.Kind = TWindowKind::Tool;
    Attr.Title = "";
    Attr.Visible = false;
    Attr.DoubleClicks = false;
    Attr.AcceptFocus = false;
    Attr.BackgroundPixel = kPixelWhite;
    Attr.Bounds = TRect::FromSize(0, 0, 400, kChartPopupHeight);
}

void TChartPopup::ShowAt(const TRect& frame) {
    lastChartRow_ = -1;
    openedEntry_ = palette_.CurrentColour;
    if (openedEntry_ >= 0 && openedEntry_ < kPaletteEntries) {
        openedColour_ = palette_.Colours[openedEntry_];
        openedName_ = palette_.Names[openedEntry_];
    }
    Show(TShow::ShowNoActivate);
    // Move takes the client size; what the frame adds around the client area
    // is known once the window is shown.
    const TRect window = WindowRect();
    const int32_t extraW = std::max(0, window.Width() - ClientRect().Width());
    const int32_t extraH = std::max(0, window.Height() - ClientRect().Height());
    Move(TRect::FromSize(frame.Left, frame.Top, std::max(1, frame.Width() - extraW),
                         std::max(1, frame.Height() - extraH)));
    shown_ = true;
    Invalidate(true);
}

void TChartPopup::Close() {
    Show(TShow::Hide);
    shown_ = false;
}

void TChartPopup::Cancel() {
    if (!shown_) return;
    Close();
    if (lastChartRow_ < 0 || openedEntry_ < 0 || openedEntry_ >= kPaletteEntries) return;
    palette_.Colours[openedEntry_] = openedColour_;
    palette_.Names[openedEntry_] = openedName_;
    DisplayColourTable().SetDesignEntriesFrom(palette_.Colours);
    colourChange_.Refresh();
    palette_.AnnounceChange(this);
}

void TChartPopup::Paint(TBitmap& screen, const TRect& area) {
    chartRowHeight_ = kChartRowHeight;
    chartCellWidth_ = screen.Width() / double(kChartColumns);
    const TDeviceColourTable& table = DisplayColourTable();
    TDeviceContext dc(screen, table);
    dc.SetClipRect(area);
    const int current = palette_.CurrentColour;
    const auto chart = DmcChart();
    for (int r = 0; r < static_cast<int>(chart.size()); ++r) {
        const TRgb rgb = chart[r].Rgb();
        const int n = palette_.NearestEntry(rgb);
        TColour colour;
        if (n >= 0 && n != current && palette_.ColourOf(n) == rgb)
            colour = PaletteIndex(n);
        else
            colour = TColour::Pixel(
                NearestPixelExcept(table, {rgb.Red, rgb.Green, rgb.Blue}, DesignPixel(current)));
        dc.SetPen(TPen::Solid(colour));
        dc.SetBrush(TBrush::Solid(colour));
        dc.Rectangle(ChartCellRect(r, chartCellWidth_));
    }
}

void TChartPopup::MouseMove(TPoint point, uint32_t) {
    if (chartCellWidth_ == 0 || !shown_) return;
    const int r = ChartRowAt(point, chartCellWidth_, chartRowHeight_, lastChartRow_);
    if (r == lastChartRow_ || r < 0) return;
    const TThreadColour& row = DmcChart()[r];
    SetTitle(NumberAndName(EThreadBrand::Dmc, TrimmedName(PaddedName(row.Number))));
    palette_.TakeChartRow(palette_.CurrentColour, row);
    DisplayColourTable().SetDesignEntriesFrom(palette_.Colours);
    colourChange_.Refresh();
    palette_.AnnounceChange(this);
    lastChartRow_ = r;
}

void TChartPopup::LButtonDown(TPoint, uint32_t) {
    Close();
}

void TChartPopup::LButtonDblClk(TPoint, uint32_t) {
    Close();
}

bool TChartPopup::CanClose() {
    Close();
    return false;
}

} // namespace lw
