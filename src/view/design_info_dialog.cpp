#include "view/design_info_dialog.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "model/design_ops.h"
#include "resources/dialogs_view.h"

namespace lw {

namespace {

constexpr double kCmPerInch = 2.54;

bool IsUnitRadio(int32_t id) {
    return id >= idInfoInches && id <= idInfoAutocrop;
}

} // namespace

double ParsePositiveReal(const std::string& text) {
    // Locale-independent: the decimal point is always '.'.
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return 0;
    if (text[begin] == '+') ++begin;
    const char* first = text.data() + begin;
    const char* last = text.data() + text.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end == first) return 0;
    for (const char* p = end; p != last; ++p)
        if (*p != ' ' && *p != '\t') return 0;
    if (!std::isfinite(value) || value <= 0) return 0;
    return value;
}

std::string FormatCalculated(double value, int decimals) {
    char text[64];
    if (!std::isfinite(value)) return "********";
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return "********";
    std::string result(text, end);
    if (result.size() < 8) result.insert(0, 8 - result.size(), ' ');
    return result;
}

TDesignInfoDialog::TDesignInfoDialog(TWindow* parent, TDesign& design)
    : TDialog(parent, DesignInfoTemplate()), design_(design) {}

void TDesignInfoDialog::SetupWindow() {
    EnteredHpi = EnteredWidth = EnteredHeight = 0;
    LastEdit = 0;
    const TUsedArea used = GetUsedArea(design_);
    int32_t minX = used.MinX, maxX = used.MaxX, minY = used.MinY, maxY = used.MaxY;
    // Nothing drawn counts as 0 x 0.
    if (maxX < minX) minX = 1, maxX = 0;
    if (maxY < minY) minY = 1, maxY = 0;
    SetCheck(idInfoAutocrop, true);
    SetCheck(idInfoInches, true);
    exactW_ = maxX - minX + 1;
    exactH_ = maxY - minY + 1;
    SetText(idInfoExactW, std::to_string(exactW_));
    SetText(idInfoExactH, std::to_string(exactH_));
    // Rounded out to tens.
    minX = minX / 10 * 10;
    minY = minY / 10 * 10;
    maxX = maxX / 10 * 10 + 10;
    maxY = maxY / 10 * 10 + 10;
    cropW_ = maxX - minX;
    cropH_ = maxY - minY;
    SetText(idInfoCropW, std::to_string(cropW_));
    SetText(idInfoCropH, std::to_string(cropH_));
    for (int32_t id : {idInfoCalcHpi, idInfoCalcWidth, idInfoCalcHeight})
        SetText(id, "******");
}

void TDesignInfoDialog::ShowResults(double hpi, double width, double height, bool metric) {
    if (metric) {
        width *= kCmPerInch;
        height *= kCmPerInch;
    }
    SetText(idInfoCalcHpi, FormatCalculated(hpi, 0));
    SetText(idInfoCalcWidth, FormatCalculated(width, 2));
    SetText(idInfoCalcHeight, FormatCalculated(height, 2));
}

void TDesignInfoDialog::Command(int32_t id, int32_t notify) {
    if (id == IDOK || id == IDCANCEL) {
        TDialog::Command(id, notify);
        return;
    }
    const bool exact = GetCheck(idInfoExact);
    const double sw = exact ? exactW_ : cropW_;
    const double sh = exact ? exactH_ : cropH_;
    const bool metric = GetCheck(idInfoCm);
    auto from = [&](int32_t edit) { return id == edit || (IsUnitRadio(id) && LastEdit == edit); };

    if (from(idInfoHpi)) {
        LastEdit = idInfoHpi;
        const double hpi = ParsePositiveReal(GetText(idInfoHpi));
        if (hpi == 0) return;
        EnteredHpi = hpi;
        ShowResults(hpi, sw / hpi, sh / hpi, metric);
        return;
    }
    // A wanted width or height: the smallest whole count at which the design
    // fits it, then the size at that count.
    auto fit = [&](int32_t edit, double& entered, double stitches) {
        LastEdit = edit;
        const double value = ParsePositiveReal(GetText(edit));
        if (value == 0) return;
        entered = value;
        const double inches = metric ? value / kCmPerInch : value;
        const double hpi = std::trunc(stitches / inches - 0.0000001) + 1;
        ShowResults(hpi, sw / hpi, sh / hpi, metric);
    };
    if (from(idInfoWidth)) {
        fit(idInfoWidth, EnteredWidth, sw);
    } else if (from(idInfoHeight)) {
        fit(idInfoHeight, EnteredHeight, sh);
    }
}

double RunDesignInfoDialog(TWindow* parent, TDesign& design) {
    TDesignInfoDialog dialog(parent, design);
    dialog.Execute();
    return dialog.EnteredHpi;
}

} // namespace lw
