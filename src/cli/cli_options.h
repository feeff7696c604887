#pragma once
// What the commands share in reading their arguments and their design file.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/design_file.h"

namespace lw::cli {

// `text` as one whole decimal number, nothing else.
std::optional<int32_t> ParseInt(std::string_view text);

// "A<sep>B" as two whole numbers.
std::optional<std::pair<int32_t, int32_t>> ParsePair(std::string_view text, char sep);

// "a,b,c,d" as exactly `count` whole numbers.
std::optional<std::vector<int32_t>> ParseList(std::string_view text, size_t count);

// Loads `path` as the program would; a file of a later version is loaded
// only when `acceptNewer`. A refusal is told on `err`. `anyway` is what the
// command then does with such a file under --accept-newer ("prints"), added
// to the refusal of a later version; nullptr when the command has no
// --accept-newer.
TFileResult LoadDesignForTool(TDesign& design, TDesignPalette& palette, const std::string& path,
                              bool acceptNewer, const char* anyway, std::ostream& err);

} // namespace lw::cli
