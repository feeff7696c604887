#include "palette/thread_catalogue.h"

#include <algorithm>
#include <cctype>

#include "palette/thread_catalogue_tables.h"

namespace lw {
namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsLettered(std::string_view number) {
    return !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; });
}

// "007" and "7" are one number; lettered numbers stay as they are.
std::string_view WithoutLeadingZeros(std::string_view number) {
    if (number.empty() || IsLettered(number)) return number;
    while (number.size() > 1 && number.front() == '0')
        number.remove_prefix(1);
    return number;
}

// The brand named at the start of `text` followed by a blank, with the rest.
bool TakeBrand(std::string_view& text, std::string_view word) {
    if (text.size() <= word.size() || !SameLetters(text.substr(0, word.size()), word) ||
        (text[word.size()] != ' ' && text[word.size()] != '\t'))
        return false;
    text = Trimmed(text.substr(word.size()));
    return true;
}

} // namespace

std::span<const TCatalogueThread> CatalogueThreads(EThreadBrand brand) {
    if (brand == EThreadBrand::Anchor)
        return {catalogue::kAnchorThreads, catalogue::kAnchorThreadCount};
    return {catalogue::kDmcThreads, catalogue::kDmcThreadCount};
}

const TCatalogueThread* FindThread(EThreadBrand brand, std::string_view number) {
    number = WithoutLeadingZeros(Trimmed(number));
    if (number.empty()) return nullptr;
    if (brand == EThreadBrand::Dmc && SameLetters(number, "White")) number = "Blanc";
    for (const TCatalogueThread& thread : CatalogueThreads(brand))
        if (SameLetters(thread.Number, number)) return &thread;
    return nullptr;
}

bool SameNumberText(std::string_view a, std::string_view b) {
    return SameLetters(Trimmed(a), Trimmed(b));
}

std::string_view BrandPrefix(EThreadBrand brand) {
    return brand == EThreadBrand::Anchor ? "ANC" : "DMC";
}

TThreadReference ParseThreadReference(std::string_view text, EThreadBrand bare) {
    text = Trimmed(text);
    if (TakeBrand(text, "DMC")) return {EThreadBrand::Dmc, text, true};
    if (TakeBrand(text, "ANC") || TakeBrand(text, "Anchor"))
        return {EThreadBrand::Anchor, text, true};
    return {bare, text, false};
}

std::string NumberAndName(EThreadBrand brand, std::string_view number) {
    number = Trimmed(number);
    std::string text(number);
    const TCatalogueThread* known = FindThread(brand, number);
    // "Ecru", not "Ecru Ecru".
    if (known != nullptr && !known->Name.empty() && !SameLetters(known->Name, number))
        text.append(" ").append(known->Name);
    return text;
}

std::string ThreadLabel(std::string_view reference) {
    const TThreadReference thread = ParseThreadReference(reference);
    if (thread.Number.empty()) return {};
    const TCatalogueThread* known = FindThread(thread.Brand, thread.Number);
    if (known == nullptr && !thread.Prefixed && IsLettered(thread.Number))
        return std::string(thread.Number);
    const std::string number =
        known == nullptr ? std::string(thread.Number) : NumberAndName(thread.Brand, known->Number);
    return std::string(BrandPrefix(thread.Brand)) + " " + number;
}

} // namespace lw
