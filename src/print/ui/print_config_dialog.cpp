#include "print/ui/print_config_dialog.h"

#include <algorithm>
#include <cstring>

#include "model/design.h"
#include "resources/dialogs_print.h"

namespace lw {

TPrintConfigDialog::TPrintConfigDialog(TWindow* parent, TDesign& design, TPrintSettings& settings)
    : TDialog(parent, PrintConfigTemplate()), design_(design), settings_(settings) {}

void TPrintConfigDialog::SetupWindow() {
    for (int32_t id : {idPrintAutoCrop, idPrintFit, idPrintKeyEach, idPrintSymbol, idPrintGrid,
                       idPrintCentreMarks})
        SetCheck(id, true);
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
            s.KeyEachSheet = false;
            break;
        case idPrintKeyEach:
            s.KeyEachSheet = true;
            break;
        case idPrintGrid:
            s.PrintGrid = !s.PrintGrid;
            break;
        case idPrintCentreMarks:
            s.PrintCentreMarks = !s.PrintCentreMarks;
            break;
        case idPrintSymbol:
            s.PrintColours = false;
            break;
        case idPrintColour:
            s.PrintColours = true;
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
    EndDialog(IDOK);
}

} // namespace lw
