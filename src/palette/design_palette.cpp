#include "palette/design_palette.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace lw {
namespace {

bool ValidEntry(int entry) {
    return entry >= 0 && entry < kPaletteEntries;
}

int SquaredDistance(int r1, int g1, int b1, TRgb c) {
    const int dr = r1 - c.Red;
    const int dg = g1 - c.Green;
    const int db = b1 - c.Blue;
    return dr * dr + dg * dg + db * db;
}

// One loop for every candidate layout. Stopping at the first zero distance
// keeps ties at the lowest index, because no earlier candidate can be nearer.
template <typename Range> int Nearest(const Range& candidates, TRgb colour) {
    int best = -1;
    int bestDistance = INT_MAX;
    int index = 0;
    for (const auto& c : candidates) {
        const int d = SquaredDistance(c.Red, c.Green, c.Blue, colour);
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
            if (d == 0) break;
        }
        ++index;
    }
    return best;
}

} // namespace

int NearestColourIndex(std::span<const TRgb> candidates, TRgb colour) {
    return Nearest(candidates, colour);
}

int NearestChartRow(std::span<const TThreadColour> chart, TRgb colour) {
    return Nearest(chart, colour);
}

TThreadName PaddedName(const char* text) {
    TThreadName name;
    name.fill(' ');
    name[30] = '\0';
    if (text != nullptr) {
        for (int i = 0; i < 30 && text[i] != '\0'; ++i)
            name[i] = text[i];
    }
    return name;
}

std::string TrimmedName(const TThreadName& name) {
    size_t length = 0;
    while (length < name.size() && name[length] != '\0')
        ++length;
    while (length > 0 && name[length - 1] == ' ')
        --length;
    return std::string(name.data(), length);
}

TDesignPalette::TDesignPalette() {
    const auto dmc = DmcChart();
    for (int i = 1; i < kPaletteEntries; ++i) {
        // 220 entries spread evenly over the 360 rows; 18/11 is 360/220.
        const TThreadColour& row = dmc[i * 18 / 11];
        Colours[i] = {row.Red, row.Green, row.Blue, kPcReserved};
        std::memcpy(Names[i].data(), row.Number, sizeof row.Number);
        Symbols[i] = static_cast<int16_t>(i);
    }
    Colours[kGridColour] = {127, 127, 127, kPcReserved};
    Colours[kFabricColour] = {255, 255, 255, kPcReserved};
    Names[kFabricColour].fill('\0');
    Symbols[kFabricColour] = 0;
    CurrentColour = 1;
}

TDesignPalette::TDesignPalette(const TDesignPalette& other)
    : Colours(other.Colours), Names(other.Names), Symbols(other.Symbols),
      CurrentColour(other.CurrentColour) {}

TDesignPalette& TDesignPalette::operator=(const TDesignPalette& other) {
    Colours = other.Colours;
    Names = other.Names;
    Symbols = other.Symbols;
    CurrentColour = other.CurrentColour;
    return *this;
}

TRgb TDesignPalette::ColourOf(int entry) const {
    if (!ValidEntry(entry)) return {0, 0, 0};
    const TPaletteEntry& e = Colours[entry];
    return {e.Red, e.Green, e.Blue};
}

void TDesignPalette::SetColour(int entry, TRgb colour) {
    if (!ValidEntry(entry)) return;
    TPaletteEntry& e = Colours[entry];
    e.Red = colour.Red;
    e.Green = colour.Green;
    e.Blue = colour.Blue;
}

void TDesignPalette::SetName(int entry, const char* text) {
    if (ValidEntry(entry)) Names[entry] = PaddedName(text);
}

int16_t TDesignPalette::SymbolOf(int entry) const {
    return ValidEntry(entry) ? Symbols[entry] : int16_t{0};
}

int TDesignPalette::ShownSymbol(int entry) const {
    const int low = SymbolOf(entry) & 0xFF;
    return low <= 220 ? low : 0;
}

void TDesignPalette::SetSymbol(int entry, int16_t symbol) {
    if (ValidEntry(entry)) Symbols[entry] = symbol;
}

void TDesignPalette::TakeChartRow(int entry, const TThreadColour& row) {
    if (!ValidEntry(entry)) return;
    SetColour(entry, row.Rgb());
    std::memcpy(Names[entry].data(), row.Number, sizeof row.Number);
}

int TDesignPalette::NearestEntry(TRgb colour) const {
    return Nearest(Colours, colour);
}

void TDesignPalette::MatchToChart(int n) {
    n = std::clamp(n, 0, kPaletteEntries - 1);
    const auto dmc = DmcChart();
    const auto candidates = DmcColours();
    for (int i = 1; i <= n; ++i)
        TakeChartRow(i, dmc[NearestColourIndex(candidates, ColourOf(i))]);
    AnnounceChange(nullptr);
}

int TDesignPalette::Subscribe(Listener listener) {
    const int token = nextToken_++;
    listeners_.push_back(std::make_shared<Subscription>(Subscription{token, std::move(listener)}));
    return token;
}

void TDesignPalette::Unsubscribe(int token) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [token](const auto& s) { return s->Token == token; });
    if (it == listeners_.end()) return;
    // An announcement in progress may still hold this subscription; the flag
    // keeps it from being called after its owner is gone.
    (*it)->Active = false;
    listeners_.erase(it);
}

void TDesignPalette::AnnounceChange(const void* sender) {
    // Walk a snapshot: listeners may unsubscribe (themselves or others) or
    // subscribe while we call them, and the shared pointers keep the function
    // being run alive even if its subscription is dropped meanwhile.
    const std::vector<std::shared_ptr<Subscription>> snapshot = listeners_;
    for (const auto& s : snapshot) {
        if (s->Active && s->Call) s->Call(sender);
    }
}

} // namespace lw
