#pragma once
// TDesignPalette: the 220 thread colours of a design. Kept as three arrays
// because each has its own place in the design file: the colour block
// (Red, Green, Blue, Flags per entry), the 31-byte thread names and the
// symbol numbers. Entry 0 is the fabric (white, no stitch); entry 219 also
// colours the thin grid lines.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <span>
#include <vector>

#include "palette/thread_charts.h"

namespace lw {

inline constexpr int kPaletteEntries = 220;
inline constexpr uint8_t kPcReserved = 1;

struct TPaletteEntry {
    uint8_t Red, Green, Blue, Flags;
    bool operator==(const TPaletteEntry&) const = default;
};
static_assert(sizeof(TPaletteEntry) == 4);

struct TRgb {
    uint8_t Red, Green, Blue;
    bool operator==(const TRgb&) const = default;
};

using TThreadName = std::array<char, 31>;

// Index of the candidate nearest to `colour` by squared RGB distance, ties to
// the lowest index; an exact match is always itself. -1 for no candidates.
int NearestColourIndex(std::span<const TRgb> candidates, TRgb colour);

class TDesignPalette {
public:
    TDesignPalette(); // the default palette, CurrentColour 1

    std::array<TPaletteEntry, kPaletteEntries> Colours{};
    std::array<TThreadName, kPaletteEntries> Names{};
    std::array<int16_t, kPaletteEntries> Symbols{};
    int16_t CurrentColour = 1;

    TRgb ColourOf(int entry) const;
    void SetColour(int entry, TRgb colour); // keeps Flags
    void SetName(int entry, const char* text); // pads with blanks to 30

    // Nearest of the 220 entries.
    int NearestEntry(TRgb colour) const;

    // Replaces entries 1..n by their nearest DMC rows (colour and name), then
    // announces the change with no sender.
    void MatchToChart(int n);

    // Publishing a change of palette colours. Listeners run in the order they
    // subscribed; a listener ignores a change whose sender is itself.
    using Listener = std::function<void(const void* sender)>;
    int Subscribe(Listener listener); // returns a token for Unsubscribe
    void Unsubscribe(int token);
    void AnnounceChange(const void* sender);

private:
    struct Subscription {
        int Token;
        Listener Call;
    };
    std::vector<Subscription> listeners_;
    int nextToken_ = 1;
};

// The thread name padded with blanks to 30 characters, NUL-terminated.
TThreadName PaddedName(const char* text);
// The name without its padding blanks.
std::string TrimmedName(const TThreadName& name);

} // namespace lw
