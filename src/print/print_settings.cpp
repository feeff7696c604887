#include "print/print_settings.h"

#include <charconv>
#include <cmath>

namespace lw {

void TPrintSettings::ResetChoices() {
    AreaAll = AreaManual = false;
    ScaleFit = true;
    ScaleManual = false;
    KeyEachSheet = true;
    PrintGrid = true;
    PrintCentreMarks = true;
    PrintColours = false;
    ColourSymbols = false;
    Cover = true;
    MasterKey = true;
    Orientation = SetupOrientation;
}

double PrintCentreOf(int32_t min, int32_t max) {
    const double m = min + (double(max) - double(min)) / 2;
    return std::trunc(2 * m + 0.5) / 2;
}

void SetPrintCentre(TPrintSettings& settings, const TUsedArea& used) {
    settings.PrintCentreX = PrintCentreOf(used.MinX, used.MaxX);
    settings.PrintCentreY = PrintCentreOf(used.MinY, used.MaxY);
}

int32_t ReadSettingNumber(const std::string& text) {
    const std::string head = text.substr(0, 30);
    size_t begin = head.find_first_not_of(' ');
    if (begin == std::string::npos) return 0;
    const char* first = head.data() + begin;
    const char* last = head.data() + head.size();
    if (*first == '+' && ++first != last && *first == '-') return 0;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || end == first) return 0;
    return value;
}

} // namespace lw
