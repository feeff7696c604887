#!/usr/bin/env python3
"""Ranks the 220 chart symbols for handing out by use and writes
src/palette/symbol_ranking.cpp.

Measured from the bitmaps (src/resources/bitmaps/symbol_N.pbm, 40 x 40):
  ink           black pixels of the 40 x 40 glyph (0..1600);
  distinctness  at print size, a 10 x 10 cell of 4 x 4 pixel blocks, the sum
                of the differences in black pixels per block to the nearest
                other symbol (in 1/16 of a print-size pixel).
The order: symbols that stand at least DISTINCT apart from every other one
first, by ink (lightest first), then the rest by ink. Ties go to the lower
symbol number. The families (shapes that read alike on a chart) are given
here by hand; the program never hands out two of one family while symbols of
unused families remain.

Run from the top of the checkout after changing a symbol bitmap:
  python3 scripts/rank-symbols.py
"""
import os
import subprocess
import sys

DISTINCT = 128  # 8 print-size pixels

FAMILIES = {
    "Ring": [8, 16, 23, 30, 39, 45, 53, 59, 65, 73, 12, 38, 77, 125, 136, 139, 141, 143, 145,
             179, 200, 204, 207],
    "Disc": [2, 48, 54, 63, 69, 81, 106, 163, 211, 214, 220],
    "Box": [7, 33, 80, 89, 96, 103, 111, 115, 123, 130, 137, 144, 146, 147, 151, 154, 157, 193,
            206],
    "SolidBox": [1, 72, 75, 102, 153, 161, 167, 173, 180, 181, 187, 196, 199, 203, 210, 218],
    "Triangle": [3, 9, 10, 15, 27, 29, 41, 46, 52, 56, 61, 92, 128, 132, 178, 197],
    "Arrow": [11, 14, 32, 49, 70, 86, 104, 122, 140, 156, 177, 194, 212],
    "Cross": [20, 22, 83, 138, 192, 201],
    "Star": [40, 47, 124, 135, 182, 202, 219],
    "Bars": [60, 79, 82, 84, 185, 216],
    "Checker": [87, 90, 165],
    "Heart": [37, 198],
    "Spade": [57, 205],
    "Club": [62, 131, 209],
    "Note": [44, 64],
    "Flower": [55, 186, 195],
    "Chess": [121, 152, 155, 158, 162],
    "Psi": [43, 208],
    "Phi": [36, 191],
}
FAMILY_ORDER = ["None"] + list(FAMILIES)


def read_pbm(path):
    tokens = open(path).read().split()
    if tokens[0] != "P1":
        sys.exit(f"{path}: not a plain PBM")
    w, h = int(tokens[1]), int(tokens[2])
    bits = "".join(tokens[3:])
    return [[bits[y * w + x] == "1" for x in range(w)] for y in range(h)]


def blocks(glyph):
    return [sum(glyph[by * 4 + i][bx * 4 + j] for i in range(4) for j in range(4))
            for by in range(10) for bx in range(10)]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    glyphs = {n: read_pbm(os.path.join(root, f"src/resources/bitmaps/symbol_{n}.pbm"))
              for n in range(1, 221)}
    family = {n: "None" for n in glyphs}
    for name, members in FAMILIES.items():
        for n in members:
            if family[n] != "None":
                sys.exit(f"symbol {n} is in two families")
            family[n] = name
    ink = {n: sum(map(sum, g)) for n, g in glyphs.items()}
    small = {n: blocks(g) for n, g in glyphs.items()}
    distinct = {n: min(sum(abs(a - b) for a, b in zip(small[n], small[m]))
                       for m in glyphs if m != n) for n in glyphs}
    order = sorted(glyphs, key=lambda n: (distinct[n] < DISTINCT, ink[n], n))

    rows = "\n".join(f"    {{{n}, {ink[n]}, {distinct[n]}, F::{family[n]}}},"
                     for n in order)
    text = f"""// Made by scripts/rank-symbols.py from the symbol bitmaps: do not edit.
#include "palette/symbol_ranking.h"

namespace lw {{

namespace {{

using F = TSymbolFamily;

constexpr TSymbolRank kRanking[kSymbolCount] = {{
{rows}
}};

}} // namespace

std::span<const TSymbolRank> SymbolRanking() {{
    return kRanking;
}}

}} // namespace lw
"""
    path = os.path.join(root, "src/palette/symbol_ranking.cpp")
    with open(path, "w") as out:
        out.write(text)
    # In the project's layout, as make check-format expects.
    subprocess.run(["clang-format", "-i", path], check=True)


if __name__ == "__main__":
    main()
