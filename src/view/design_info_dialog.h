#pragma once
// The "Design Information" dialog (DESINFO): converts the design's stitch
// counts into a finished size on fabric of a given count (holes per inch),
// and a wanted finished width or height into the fabric count that fits.
//
// On opening it shows the exact stitch counts of the used area and the counts
// rounded out to tens ("Autocrop", checked, like "Inches"); the calculated
// values read "******". Every change of an edit and every click on a radio
// button recalculates from the field the user typed in last:
//  - HPI entered: width = stitches / HPI, height likewise;
//  - width entered: HPI = the smallest whole count at which the design fits
//    that width (trunc(stitches / width - 0.0000001) + 1), then width and
//    height at that count; height entered likewise;
//  - in centimetres when "cm" is checked (2.54 cm to the inch).
// A field that is empty, zero or not a number leaves the calculated values as
// they were; a negative entry is calculated like any other. Results are
// rounded with halves away from zero.
//
// Below the stitch counts it shows how many quarter, petite and tent stitches,
// French knots and beads the design holds.
//
// The dialog also sets the design's fabric: the HPI edit opens with the
// design's count, and a list offers the colours fabric is sold in (with the
// design's own colour as "Other" when it is none of them). OK keeps the HPI
// (to the hundredth) as the count when it is one of 1 to 100, else the count
// stays, and the chosen colour; Cancel keeps both.
#include <cstdint>
#include <string>
#include <vector>

#include "model/fabric.h"
#include "platform/dialog.h"

namespace lw {

class TDesign;

// A real number in the text (leading blanks skipped), or 0 when the text is
// not a finite number.
double ParseEnteredReal(const std::string& text);
// A value right-aligned in 8 characters with the given decimals, a half in
// the last place rounded away from zero; "********" when it cannot be shown.
std::string FormatCalculated(double value, int decimals);

class TDesignInfoDialog : public TDialog {
public:
    TDesignInfoDialog(TWindow* parent, TDesign& design);

    void SetupWindow() override;
    void Command(int32_t id, int32_t notify) override;

    // The entered values as last accepted, and the edit they came from (0:
    // none yet).
    double EnteredHpi = 0, EnteredWidth = 0, EnteredHeight = 0;
    int32_t LastEdit = 0;
    // The fabric as OK left it (the design's until then).
    TFabric ChosenFabric;

private:
    void KeepFabric(); // into ChosenFabric
    void ShowResults(double hpi, double widthInches, double heightInches, bool metric);

    TDesign& design_;
    int32_t exactW_ = 0, exactH_ = 0, cropW_ = 0, cropH_ = 0;
    std::vector<TRgb> colours_; // of the list's items
};

// Runs the dialog modally over `parent`. A fabric changed with OK goes into
// the design and marks it modified (no undo step, like the title); returns
// whether it changed.
bool RunDesignInfoDialog(TWindow* parent, TDesign& design);

} // namespace lw
