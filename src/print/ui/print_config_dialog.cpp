#include "print/ui/print_config_dialog.h"

#include <algorithm>
#include <cstring>

#include "model/design.h"
#include "platform/message_box.h"
#include "resources/dialogs_print.h"

namespace lw {

namespace {

int32_t OrientationControl(TChartOrientation o) {
    switch (o) {
    case TChartOrientation::Portrait:
        return idPrintPortrait;
    case TChartOrientation::Landscape:
        return idPrintLandscape;
    case TChartOrientation::Auto:
        break;
    }
    return idPrintOrientationAuto;
}

} // namespace

TPrintConfigDialog::TPrintConfigDialog(TWindow* parent, TDesign& design, TPrintSettings& settings,
                                       TPrintCheck check)
    : TDialog(parent, PrintConfigTemplate()), design_(design), settings_(settings),
      check_(std::move(check)) {}

void TPrintConfigDialog::SetupWindow() {
    for (int32_t id : {idPrintAutoCrop, idPrintFit, idPrintKeyEach, idPrintSymbol, idPrintGrid,
                       idPrintCentreMarks})
        SetCheck(id, true);
    SetCheck(idPrintCover, settings_.Cover);
    SetCheck(OrientationControl(settings_.Orientation), true);
    SetText(idPrintTitle, std::string(design_.DesignTitle,
                                      strnlen(design_.DesignTitle, sizeof design_.DesignTitle)));
}

void TPrintConfigDialog::Command(int32_t id, int32_t notify) {
    if (notify == BN_CLICKED) {
        TPrintSettings& s = settings_;
        switch (id) {
        case idPrintAutoCrop:
            s.AreaAll = s.AreaManual = false;
            break;
        case idPrintAll:
            s.AreaAll = true, s.AreaManual = false;
            break;
        case idPrintAreaManual:
            s.AreaAll = false, s.AreaManual = true;
            break;
        case idPrintFit:
            s.ScaleFit = true, s.ScaleManual = false;
            break;
        case idPrintScaleManual:
            s.ScaleFit = false, s.ScaleManual = true;
            break;
        case idPrintKeyOwn:
            s.KeyEachSheet = false, s.MasterKey = true;
            break;
        case idPrintKeyEach:
            s.KeyEachSheet = true, s.MasterKey = true;
            break;
        case idPrintKeySheetsOnly:
            s.KeyEachSheet = true, s.MasterKey = false;
            break;
        case idPrintCover:
            s.Cover = !s.Cover;
            break;
        case idPrintPortrait:
            s.Orientation = TChartOrientation::Portrait;
            break;
        case idPrintLandscape:
            s.Orientation = TChartOrientation::Landscape;
            break;
        case idPrintOrientationAuto:
            s.Orientation = TChartOrientation::Auto;
            break;
        case idPrintGrid:
            s.PrintGrid = !s.PrintGrid;
            break;
        case idPrintCentreMarks:
            s.PrintCentreMarks = !s.PrintCentreMarks;
            break;
        case idPrintSymbol:
            s.PrintColours = s.ColourSymbols = false;
            break;
        case idPrintColour:
            s.PrintColours = true, s.ColourSymbols = false;
            break;
        case idPrintColourSymbols:
            s.PrintColours = s.ColourSymbols = true;
            break;
        default:
            break;
        }
    }
    TDialog::Command(id, notify);
}

void TPrintConfigDialog::Ok() {
    TPrintSettings& s = settings_;
    const std::pair<int32_t, int32_t*> numbers[] = {
        {idPrintFromX, &s.FromX},
        {idPrintToX, &s.ToX},
        {idPrintFromY, &s.FromY},
        {idPrintToY, &s.ToY},
        {idPrintPercent, &s.ScalePercent},
        {idPrintMarginTop, &s.MarginTop},
        {idPrintMarginBottom, &s.MarginBottom},
        {idPrintMarginLeft, &s.MarginLeft},
        {idPrintMarginRight, &s.MarginRight},
    };
    for (const auto& [id, field] : numbers)
        *field = ReadSettingNumber(GetText(id));
    const std::string title = GetText(idPrintTitle).substr(0, 30);
    std::memset(design_.DesignTitle, 0, sizeof design_.DesignTitle);
    std::memcpy(design_.DesignTitle, title.data(), title.size());
    const TUsedArea used = GetUsedArea(design_);
    s.PrintMinX = used.MinX, s.PrintMinY = used.MinY;
    s.PrintMaxX = used.MaxX, s.PrintMaxY = used.MaxY;
    if (check_) {
        const TLayoutResult laid = check_(s);
        if (!laid.Ok) {
            MessageBox(Parent(), "The chart cannot be printed so. " + laid.Message, "Print",
                       MB_OK | MB_ICONEXCLAMATION);
            SetFocus(FieldAtFault(laid.Fault));
            return;
        }
    }
    EndDialog(IDOK);
}

int32_t TPrintConfigDialog::FieldAtFault(TLayoutFault fault) const {
    const TPrintSettings& s = settings_;
    switch (fault) {
    case TLayoutFault::Area: {
        const int32_t w = design_.DesignWidth, h = design_.DesignHeight;
        if (s.FromX < 0 || s.FromX >= w) return idPrintFromX;
        if (s.ToX < s.FromX || s.ToX >= w) return idPrintToX;
        if (s.FromY < 0 || s.FromY >= h) return idPrintFromY;
        return idPrintToY;
    }
    case TLayoutFault::Nothing:
        return idPrintAll;
    case TLayoutFault::Scale:
        return idPrintPercent;
    case TLayoutFault::Sheets:
        return s.ScaleManual ? idPrintPercent : idPrintFromX;
    case TLayoutFault::Margins: {
        const std::pair<int32_t, int32_t> margins[] = {{idPrintMarginTop, s.MarginTop},
                                                       {idPrintMarginBottom, s.MarginBottom},
                                                       {idPrintMarginLeft, s.MarginLeft},
                                                       {idPrintMarginRight, s.MarginRight}};
        for (const auto& [id, value] : margins)
            if (value < 0) return id;
        return std::max_element(std::begin(margins), std::end(margins),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    }
    case TLayoutFault::None:
        break;
    }
    return idPrintTitle;
}

} // namespace lw
