#pragma once
// TDesignPalette: the 220 thread colours of a design. Kept as three arrays
// because each has its own place in the design file: the colour block
// (Red, Green, Blue, Flags per entry), the 31-byte thread names and the
// symbol numbers. Entry 0 is the fabric (white, no stitch); entry 219 also
// colours the thin grid lines.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "palette/thread_charts.h"

namespace lw {

inline constexpr int kPaletteEntries = 220;
inline constexpr int kFabricColour = 0; // white, means "no stitch"
inline constexpr int kGridColour = 219; // also the colour of the thin grid lines
inline constexpr uint8_t kPcReserved = 1;

// One entry of the colour block: four bytes, in file and device order.
struct TPaletteEntry {
    uint8_t Red, Green, Blue, Flags;
    bool operator==(const TPaletteEntry&) const = default;
};
static_assert(sizeof(TPaletteEntry) == 4);

// A thread name: up to 30 characters padded with blanks, then a NUL. The
// fabric entry's name is all zero.
using TThreadName = std::array<char, 31>;

// Index of the candidate nearest to `colour` by squared RGB distance, ties to
// the lowest index; an exact match is always itself (the lowest index among
// equal candidates). -1 for no candidates. A plain loop, cheap enough to run
// per pixel over a few hundred candidates.
int NearestColourIndex(std::span<const TRgb> candidates, TRgb colour);
// The same over the rows of a thread chart; -1 for an empty chart.
int NearestChartRow(std::span<const TThreadColour> chart, TRgb colour);

class TDesignPalette {
public:
    // The default palette: entry i (1..219) takes DMC row i*18/11 (colour,
    // number text), symbol i and flags 1; entry 219's colour is then grey
    // (127,127,127), keeping its name "3799"; entry 0 is white with flags 1,
    // an all-zero name and symbol 0. CurrentColour is 1.
    TDesignPalette();

    // Copying takes the palette contents (colours, names, symbols, current
    // colour) only: subscriptions belong to the object they were made on, so
    // a copy starts with none and an assignment keeps the target's own.
    TDesignPalette(const TDesignPalette& other);
    TDesignPalette& operator=(const TDesignPalette& other);

    std::array<TPaletteEntry, kPaletteEntries> Colours{};
    std::array<TThreadName, kPaletteEntries> Names{};
    std::array<int16_t, kPaletteEntries> Symbols{};
    // The colour the tools draw with and the colour dialogs edit; only the
    // palette window changes it.
    int16_t CurrentColour = 1;

    // Entry access. Indices outside 0..219 read as black / symbol 0 / empty
    // name, and writes to them are ignored.
    TRgb ColourOf(int entry) const;
    void SetColour(int entry, TRgb colour);    // keeps Flags
    void SetName(int entry, const char* text); // at most 30 characters, padded with blanks
    int16_t SymbolOf(int entry) const;
    // The symbol the entry shows: the low byte of its symbol number, or 0
    // when that low byte names no symbol (0 or above 220).
    int ShownSymbol(int entry) const;
    void SetSymbol(int entry, int16_t symbol);
    // The entry takes the row's colour exactly and its 31-byte number text;
    // symbol and flags stay.
    void TakeChartRow(int entry, const TThreadColour& row);

    // Nearest of the 220 entries (see NearestColourIndex).
    int NearestEntry(TRgb colour) const;

    // Replaces entries 1..n (n clamped to 0..219) by their nearest DMC rows,
    // colour and name; symbols, flags, entry 0 and entries above n stay.
    // Then announces the change with no sender.
    void MatchToChart(int n);

    // Publishing a change of palette colours. Every operation that changes
    // palette colours ends with AnnounceChange(sender), sender being the
    // window that made the change (nullptr when none did).
    //
    // Listeners run in the order they subscribed and receive the sender; each
    // listener ignores a change whose sender is itself. The palette window
    // subscribes first: on any announcement it refreshes the Colour Change
    // window's controls from the current entry and applies the colour block
    // to the device colour table, so that what the later listeners (the other
    // windows) see is already on the screen and no stale slider state can
    // overwrite the entry.
    //
    // Unsubscribing during an announcement is safe, also a listener removing
    // itself or another one (a window closing): a removed listener is not
    // called again. A listener subscribed during an announcement is first
    // called by the next one. A listener may announce again (nested). The
    // palette itself must outlive its listeners' calls.
    using Listener = std::function<void(const void* sender)>;
    int Subscribe(Listener listener); // returns a token for Unsubscribe
    void Unsubscribe(int token);      // unknown tokens are ignored
    void AnnounceChange(const void* sender);

private:
    struct Subscription {
        int Token;
        Listener Call;
        bool Active = true;
    };
    std::vector<std::shared_ptr<Subscription>> listeners_;
    int nextToken_ = 1;
};

// The thread name padded with blanks to 30 characters, NUL-terminated;
// longer texts are cut at 30, nullptr gives 30 blanks.
TThreadName PaddedName(const char* text);
// The name without its padding blanks (up to the first NUL, at most 31
// characters).
std::string TrimmedName(const TThreadName& name);

} // namespace lw
