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

double ParseEnteredReal(const std::string& text) {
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
    if (!std::isfinite(value)) return 0;
    return value;
}

std::string FormatCalculated(double value, int decimals) {
    constexpr const char* kTooLong = "********";
    if (!std::isfinite(value) || decimals < 0 || decimals > 20) return kTooLong;
    // The digits far past the ones shown are those of the exact binary value,
    // so a half is seen exactly where it is one; it is then rounded away
    // from zero by hand (the library rounds halves to even).
    char exact[800];
    const auto [end, error] = std::to_chars(exact, exact + sizeof exact, std::fabs(value),
                                            std::chars_format::fixed, decimals + 400);
    if (error != std::errc()) return kTooLong;
    std::string digits(exact, end);
    const size_t point = digits.find('.');
    const size_t keep = decimals > 0 ? point + 1 + static_cast<size_t>(decimals) : point;
    const bool up = digits[point + 1 + static_cast<size_t>(decimals)] >= '5';
    digits.resize(keep);
    if (up) {
        size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '.') continue;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) digits.insert(0, 1, '1');
        }
    }
    // No minus sign on a value that shows as zero.
    if (value < 0 && digits.find_first_not_of("0.") != std::string::npos) digits.insert(0, 1, '-');
    if (digits.size() > 63) return kTooLong;
    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), ' ');
    return digits;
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
    const TExtraCounts extras = CountExtraStitches(design_);
    SetText(idInfoQuarters, std::to_string(extras.Quarters));
    SetText(idInfoPetites, std::to_string(extras.Petites));
    SetText(idInfoTents, std::to_string(extras.Tents));
    SetText(idInfoKnots, std::to_string(extras.Knots));
    SetText(idInfoBeads, std::to_string(extras.Beads));

    ChosenFabric = design_.Fabric;
    SetText(idInfoHpi, FabricCountText(design_.Fabric.Count));
    ListClear(idInfoFabricColour);
    colours_.clear();
    int32_t selected = -1;
    for (const TNamedFabricColour& named : NamedFabricColours()) {
        if (named.Colour == design_.Fabric.Colour) selected = int32_t(colours_.size());
        ListAdd(idInfoFabricColour, named.Name);
        colours_.push_back(named.Colour);
    }
    if (selected < 0) { // a colour of the design's own (from an OXS file)
        selected = int32_t(colours_.size());
        ListAdd(idInfoFabricColour, "Other (" + FabricColourName(design_.Fabric.Colour) + ")");
        colours_.push_back(design_.Fabric.Colour);
    }
    ListSelect(idInfoFabricColour, selected);
}

void TDesignInfoDialog::KeepFabric() {
    const double hpi = ParseEnteredReal(GetText(idInfoHpi));
    if (FabricCountUsable(hpi)) ChosenFabric.Count = std::round(hpi * 100) / 100;
    const int32_t chosen = ListSelection(idInfoFabricColour);
    if (chosen >= 0 && size_t(chosen) < colours_.size())
        ChosenFabric.Colour = colours_[size_t(chosen)];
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
        if (id == IDOK) KeepFabric();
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
        const double hpi = ParseEnteredReal(GetText(idInfoHpi));
        if (hpi == 0) return;
        EnteredHpi = hpi;
        ShowResults(hpi, sw / hpi, sh / hpi, metric);
        return;
    }
    // A wanted width or height: the smallest whole count at which the design
    // fits it, then the size at that count.
    auto fit = [&](int32_t edit, double& entered, double stitches) {
        LastEdit = edit;
        const double value = ParseEnteredReal(GetText(edit));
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

bool RunDesignInfoDialog(TWindow* parent, TDesign& design) {
    TDesignInfoDialog dialog(parent, design);
    if (dialog.Execute() != IDOK || dialog.ChosenFabric == design.Fabric) return false;
    design.Fabric = dialog.ChosenFabric;
    design.Modified = true;
    return true;
}

} // namespace lw
