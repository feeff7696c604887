// Menu texts: accelerator names and the choice of each item's mnemonic.
#include "platform/menu_text.h"

#include <cctype>
#include <set>

namespace lw {

namespace {

// Turns accelerator keys into the text shown beside a menu item and settles which letter of each
// item is underlined. AcceleratorText joins modifier prefixes, in a fixed order, to a key name.
// UniqueMnemonicTexts takes one popup's texts in order: Parse strips the markers, a letter is
// chosen against those already taken, and WithMarker writes the text back with a single marker.
// Earlier items therefore have priority over later ones.
std::string KeyName(int32_t key) {
    if (key >= VK_A && key < VK_A + 26) return std::string(1, char(key));
    if (key >= VK_0 && key < VK_0 + 10) return std::string(1, char(key));
    if (key >= VK_F1 && key < VK_F1 + 12) return "F" + std::to_string(key - VK_F1 + 1);
    switch (key) {
    case VK_ADD:
        return "+";
    case VK_SUBTRACT:
        return "-";
    case VK_OEM_PLUS:
        return "=";
    case VK_MULTIPLY:
        return "*";
    case VK_DIVIDE:
        return "/";
    case VK_INSERT:
        return "Ins";
    case VK_DELETE:
        return "Del";
    case VK_ESCAPE:
        return "Esc";
    case VK_RETURN:
        return "Enter";
    case VK_SPACE:
        return "Space";
    default:
        return "?";
    }
}

// The text without its markers ("&&" stays a literal '&'), and where in that
// text the marked characters are.
struct TParsedText {
    std::string Plain;
    std::vector<size_t> Marked;
};

TParsedText Parse(const std::string& text) {
    TParsedText parsed;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '&' that ends the text has nothing to mark and falls through as a literal character.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&') parsed.Marked.push_back(parsed.Plain.size());
        }
        parsed.Plain += text[i];
    }
    return parsed;
}

std::string WithMarker(const std::string& plain, size_t at) {
    std::string out;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i == at) out += '&';
        out += plain[i];
        // Doubles a literal '&' again, undoing what Parse collapsed, so that it is not read as a
        // marker.
        if (plain[i] == '&') out += '&';
    }
    return out;
}

char Folded(char c) {
    return char(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

std::string AcceleratorText(const TAccelerator& a) {
    std::string text;
    if (a.Modifiers & MK_CONTROL) text += "Ctrl+";
    if (a.Modifiers & MK_SHIFT) text += "Shift+";
    if (a.Modifiers & MK_ALT) text += "Alt+";
    return text + KeyName(a.Key);
}

std::vector<std::string> UniqueMnemonicTexts(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    std::set<char> taken;
    for (const std::string& text : texts) {
        const TParsedText parsed = Parse(text);
        // Passed on exactly as written, with any "&&" still doubled, and reserves no letter.
        if (parsed.Marked.empty()) {
            out.push_back(text);
            continue;
        }
        // The last mark wins: "&A&utoSave" parses to "AutoSave" with marks 0 and 1, giving
        // "A&utoSave".
        size_t chosen = parsed.Marked.back();
        // The search starts at the beginning of the text, not at the mark: after "&Save",
        // "&Select" finds 's' taken and becomes "S&elect". When no letter or digit is free, the
        // marked one stays.
        if (taken.count(Folded(parsed.Plain[chosen])) != 0) {
            for (size_t i = 0; i < parsed.Plain.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(parsed.Plain[i]);
                if (std::isalnum(c) && taken.count(Folded(char(c))) == 0) {
                    chosen = i;
                    break;
                }
            }
        }
        taken.insert(Folded(parsed.Plain[chosen]));
        out.push_back(WithMarker(parsed.Plain, chosen));
    }
    return out;
}

} // namespace lw
