#include "model/fabric.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace lw {

std::span<const TNamedFabricColour> NamedFabricColours() {
    // Sources: White, Cream and Ecru are the DMC threads B5200 "Snow White",
    // 712 "Cream" and "Ecru" (data/threads/dmc.tsv), the threads sold to match
    // those fabrics; Antique white, Ivory, Beige, Light blue, Grey and Navy
    // are the CSS Color Module Level 4 named colours of those names.
    static constexpr std::array<TNamedFabricColour, 10> kColours{{
        {"White", {255, 255, 255}},
        {"Antique white", {250, 235, 215}},
        {"Ivory", {255, 255, 240}},
        {"Cream", {255, 251, 239}},
        {"Ecru", {240, 234, 218}},
        {"Beige", {245, 245, 220}},
        {"Light blue", {173, 216, 230}},
        {"Grey", {128, 128, 128}},
        {"Navy", {0, 0, 128}},
        {"Black", {0, 0, 0}},
    }};
    return kColours;
}

std::string FabricColourName(TRgb colour) {
    for (const TNamedFabricColour& named : NamedFabricColours())
        if (named.Colour == colour) {
            std::string name = named.Name;
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return name;
        }
    return "RGB " + std::to_string(colour.Red) + ", " + std::to_string(colour.Green) + ", " +
           std::to_string(colour.Blue);
}

std::string FabricCountText(double count) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", count);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

} // namespace lw
