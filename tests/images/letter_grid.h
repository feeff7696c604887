#pragma once
// Small indexed pictures written as rows of letters, 'a' for entry 0 of the
// colour table, 'b' for entry 1 and so on.
#include <cstdint>
#include <string>
#include <vector>

#include "images/picture_pipeline.h"

namespace lw::test {

inline TIndexedPicture LetterGrid(const std::vector<std::string>& rows,
                                  const std::vector<TRgb>& table) {
    TIndexedPicture p;
    p.Width = int32_t(rows.front().size());
    p.Height = int32_t(rows.size());
    p.Table = table;
    for (const std::string& row : rows)
        for (const char c : row)
            p.Pixels.push_back(uint8_t(c - 'a'));
    return p;
}

} // namespace lw::test
