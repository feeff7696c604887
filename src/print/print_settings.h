#pragma once
// TPrintSettings: what the Print command prints, filled by the command and
// its "Print Configuration" dialog. The choices (radio buttons and check
// boxes) start from fixed defaults at every Print; the numbers are whatever
// the user typed (0 for an empty or invalid edit), checked only when the
// chart is laid out (chart_layout.h).
#include <cstdint>
#include <string>

#include "model/design_ops.h"

namespace lw {

// Which way round the chart sheets are printed; Auto takes the one that
// needs fewer chart sheets (portrait on a tie).
enum class TChartOrientation { Portrait, Landscape, Auto };

struct TPrintSettings {
    bool AreaAll = false;    // the whole design
    bool AreaManual = false; // FromX..ToX by FromY..ToY; neither: "Auto Crop"
    int32_t FromX = 0, ToX = 0, FromY = 0, ToY = 0;
    bool ScaleFit = true; // "Fit to Page"
    bool ScaleManual = false;
    int32_t ScalePercent = 0;
    int32_t MarginTop = 0, MarginBottom = 0, MarginLeft = 0, MarginRight = 0; // mm
    bool KeyEachSheet = true; // false: the key on a sheet of its own
    bool PrintGrid = true;
    bool PrintCentreMarks = true;
    bool PrintColours = false; // cells in their colours instead of symbols
    // With PrintColours: each coloured cell also carries its symbol, in
    // black or white, whichever stands out more from the colour.
    bool ColourSymbols = false;
    bool Cover = true;     // a cover sheet before the chart
    bool MasterKey = true; // the full key on sheets of its own after the chart
    TChartOrientation Orientation = TChartOrientation::Auto;
    // What Orientation starts from at every Print ("Printer setup...").
    TChartOrientation SetupOrientation = TChartOrientation::Auto;
    double PrintCentreX = 0, PrintCentreY = 0; // cells, multiples of 0.5
    // The used area when the dialog was confirmed ("Auto Crop").
    int32_t PrintMinX = 0, PrintMinY = 0, PrintMaxX = 0, PrintMaxY = 0;

    // The radio and check-box defaults: Auto Crop, Fit to Page, key on each
    // sheet with the master key, grid, centre marks, symbols, a cover, and
    // the orientation of the printer setup.
    void ResetChoices();
};

// The midpoint of min..max rounded to the nearest half cell, halves up:
// Trunc(2m + 0.5) / 2 with m = min + (max - min) / 2.
double PrintCentreOf(int32_t min, int32_t max);
// PrintCentreX and PrintCentreY from a used area.
void SetPrintCentre(TPrintSettings& settings, const TUsedArea& used);

// An edit's number: its first 30 characters as a signed 32-bit whole number
// after leading blanks; empty, invalid text ("12mm", "1.5", "12 ") or a value
// outside 32 bits gives 0.
int32_t ReadSettingNumber(const std::string& text);

} // namespace lw
