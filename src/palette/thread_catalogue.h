#pragma once
// The thread catalogue: every current thread of a maker with its published
// colour and the maker's colour name, compiled in from data/threads at build
// time. The catalogue is the reference the charts, the import and the labels
// take their colours and names from.
#include <span>
#include <string>
#include <string_view>

#include "palette/thread_charts.h"

namespace lw {

enum class EThreadBrand { Dmc, Anchor };

struct TCatalogueThread {
    std::string_view Number; // as the maker writes it: "321", "Blanc", "B5200", "Ecru"
    std::string_view Name;   // the maker's colour name ("Red"); empty where none is published
    TRgb Colour;             // sRGB
};

// The brand's threads in catalogue order: lettered threads first (Blanc,
// B5200, Ecru), then the numbered ones in ascending number.
std::span<const TCatalogueThread> CatalogueThreads(EThreadBrand brand);

// The thread with this number, or nullptr. Blanks around the number, letter
// case and leading zeros do not matter ("01" is 1), and DMC's "White" is its
// Blanc, as the charts write it.
const TCatalogueThread* FindThread(EThreadBrand brand, std::string_view number);

// Whether two number texts are the same text but for blanks around them and
// the case of letters ("ecru " and "ECRU").
bool SameNumberText(std::string_view a, std::string_view b);

// The short brand name stitchers write before a number: "DMC", "ANC".
std::string_view BrandPrefix(EThreadBrand brand);

// A thread reference as written in a palette name or a file: "DMC 321",
// "ANC 403", "Anchor 403", or a bare number, which is `bare`'s. Number is
// the text after the brand, without surrounding blanks.
struct TThreadReference {
    EThreadBrand Brand;
    std::string_view Number;
    bool Prefixed = false; // the text named the brand
};
TThreadReference ParseThreadReference(std::string_view text, EThreadBrand bare = EThreadBrand::Dmc);

// A chart row's number and, when the catalogue knows the thread, its name
// ("321 Red"), as the pickers and the chart pop-up show a row.
std::string NumberAndName(EThreadBrand brand, std::string_view number);

// The label of a thread reference: brand, number and, when the catalogue
// knows the thread, its name ("DMC 321 Red"); a name of the user's own
// ("sky") as written; empty for an empty number.
std::string ThreadLabel(std::string_view reference);

} // namespace lw
