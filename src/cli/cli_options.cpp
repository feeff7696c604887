#include "cli/cli_options.h"

#include <charconv>

namespace lw::cli {

std::optional<int32_t> ParseInt(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<std::pair<int32_t, int32_t>> ParsePair(std::string_view text, char sep) {
    const size_t at = text.find(sep);
    if (at == std::string_view::npos) return std::nullopt;
    const auto a = ParseInt(text.substr(0, at)), b = ParseInt(text.substr(at + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

std::optional<std::vector<int32_t>> ParseList(std::string_view text, size_t count) {
    std::vector<int32_t> values;
    while (true) {
        const size_t at = text.find(',');
        const auto v = ParseInt(text.substr(0, at));
        if (!v) return std::nullopt;
        values.push_back(*v);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    if (values.size() != count) return std::nullopt;
    return values;
}

TFileResult LoadDesignForTool(TDesign& design, TDesignPalette& palette, const std::string& path,
                              bool acceptNewer, const char* anyway, std::ostream& err) {
    const TFileResult loaded =
        LoadDesign(design, palette, path, [acceptNewer] { return acceptNewer; });
    if (!loaded.Ok) {
        err << "lindwell-tool: " << loaded.Message;
        if (loaded.Cancelled && anyway)
            err << " (" << path << "; --accept-newer " << anyway << " it anyway)";
        err << "\n";
    }
    return loaded;
}

} // namespace lw::cli
