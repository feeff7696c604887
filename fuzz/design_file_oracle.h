#pragma once
// The property the design-file fuzzer checks, shared with the unit test that
// replays the corpus and the regressions: an input is either refused with the
// design, the palette and the flags unchanged, or it loads into a design that
// saves, reloads without repairs and saves to the same bytes again.
//
// CheckDesignFileLayer then puts the same input through the file layer.
//
// An input starting with 'Z' is a compact form: the rest is a file without
// its cell section, and zero cells for the size it names are inserted, so
// that small inputs reach the back lines, objects and symbols.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "model/design_file.h"
#include "model/design_ops.h"
#include "model/safe_file.h"

namespace lw::fuzz {

inline std::vector<uint8_t> ExpandCompactInput(std::span<const uint8_t> compact) {
    std::vector<uint8_t> out(compact.begin(), compact.end());
    if (compact.size() < 6) return out;
    const TSixByteReal version = SixByteRealFromBytes(compact.data());
    size_t cellsAt = 0;
    uint64_t cellBytes = 0;
    if (CompareSixByteReals(version, kVersion10) < 0) {
        const bool names = CompareSixByteReals(version, kVersion02) > 0;
        cellsAt = 6 + 64 + (names ? 15 * 31 : 0);
        cellBytes = 150 * 100 * 4;
    } else {
        if (compact.size() < 14) return out;
        int32_t w, h;
        std::memcpy(&w, compact.data() + 6, 4);
        std::memcpy(&h, compact.data() + 10, 4);
        if (PresetOfSize(w, h) < 0) return out;
        cellsAt = 6 + 8 + 31 + 880 + 219 * 31;
        cellBytes = uint64_t(w) * uint64_t(h) * 4;
    }
    if (compact.size() < cellsAt) return out;
    out.insert(out.begin() + std::ptrdiff_t(cellsAt), size_t(cellBytes), uint8_t{0});
    return out;
}

// A petite, a tent, a knot and a bead in the design a refused file must
// leave as it was.
inline void AddExtraStitches(TDesign& design) {
    if (!design.EnsurePartGrid()) return;
    design.PartColumn(3)[4].SetSlot(qTopRight, 6, true);
    design.PartColumn(3)[4].SetSlot(psTentFall, 7, false);
    design.Knots.Set({2, 3, 8, 0});
    design.Beads.Set({5, 5, 9, 20});
}

// True when the property holds; otherwise `why` says what broke. `loaded`
// tells whether the input was accepted.
inline bool CheckDesignFileInput(std::span<const uint8_t> data, std::string& why,
                                 bool* loaded = nullptr) {
    std::vector<uint8_t> expanded;
    if (!data.empty() && data[0] == 'Z') {
        expanded = ExpandCompactInput(data.subspan(1));
        data = expanded;
    }
    TDesign design;
    TDesignPalette palette;
    design.Stitch(1, 1) = {4, 4, 1, 0};
    design.BackLines->Insert(new TBackLine(0, 0, 3, 3, 9));
    design.Fabric = {18, {1, 2, 3}}; // a refused file must leave it too
    AddExtraStitches(design);
    design.Modified = true;
    const std::vector<uint8_t> before = DesignFileBytes(design, palette);

    const TFileResult r = LoadDesignBytes(design, palette, data, [] { return true; });
    if (loaded) *loaded = r.Ok;
    if (!r.Ok) {
        if (r.Message.empty())
            why = "refused without a message";
        else if (DesignFileBytes(design, palette) != before)
            why = "a refused file changed the design";
        else if (!design.Modified || !design.Untitled)
            why = "a refused file changed the flags";
        return why.empty();
    }
    if (design.Modified || design.Untitled) {
        why = "loading left Modified or Untitled set";
        return false;
    }
    const std::vector<uint8_t> saved = DesignFileBytes(design, palette);
    if (saved.empty() || saved.size() != DesignFileSize(design)) {
        why = "the saved size differs from DesignFileSize";
        return false;
    }
    TDesign again;
    TDesignPalette againPalette;
    const TFileResult reloaded = LoadDesignBytes(again, againPalette, saved, {});
    if (!reloaded.Ok)
        why = "its own saved bytes were refused: " + reloaded.Message;
    else if (reloaded.Repaired != 0)
        why = "its own saved bytes needed repairs";
    else if (DesignFileBytes(again, againPalette) != saved)
        why = "saving again gave other bytes";
    return why.empty();
}

// A scratch folder for the file-layer check, made once per process and
// removed at its end.
inline const std::string& ScratchFolder() {
    struct TScratch {
        std::string Path;
        TScratch() {
            std::string pattern = "/tmp/lw-fuzz-XXXXXX";
            if (::mkdtemp(pattern.data())) Path = pattern;
        }
        ~TScratch() {
            std::error_code ec;
            if (!Path.empty()) std::filesystem::remove_all(Path, ec);
        }
    };
    static const TScratch scratch;
    return scratch.Path;
}

// The same input through the file layer: written to a real file, opened and
// read by LoadDesign (the later-version question is answered Cancel for
// inputs of odd length, OK otherwise, and asked only for versions above
// 11.97, always for one that loads), which must agree with the reader from memory; a Cancel must
// leave everything as it was. A loaded design is saved over an existing file
// by SaveDesign and must read back as the bytes DesignFileBytes gives.
inline bool CheckDesignFileLayer(std::span<const uint8_t> data, std::string& why) {
    std::vector<uint8_t> expanded;
    if (!data.empty() && data[0] == 'Z') {
        expanded = ExpandCompactInput(data.subspan(1));
        data = expanded;
    }
    const std::string& folder = ScratchFolder();
    if (folder.empty()) {
        why = "no scratch folder";
        return false;
    }
    const std::string input = folder + "/input.tpz";
    const TWriteOutcome written = WriteBytesSafely(input, data, {.Sync = false});
    if (!written.Ok) {
        why = "the input could not be written: " + written.Message;
        return false;
    }
    const bool answer = data.size() % 2 == 0;
    const bool later = data.size() >= 6 &&
                       CompareSixByteReals(SixByteRealFromBytes(data.data()), kVersion1197) > 0;
    int asked = 0;
    auto ask = [&] {
        ++asked;
        return answer;
    };

    TDesign design;
    TDesignPalette palette;
    design.Stitch(2, 3) = {5, 5, 1, 0};
    AddExtraStitches(design);
    design.Modified = true;
    const std::vector<uint8_t> before = DesignFileBytes(design, palette);
    const TFileResult fromFile = LoadDesign(design, palette, input, ask);

    TDesign memoryDesign;
    TDesignPalette memoryPalette;
    const TFileResult fromMemory = LoadDesignBytes(memoryDesign, memoryPalette, data, ask);
    // Both readers ask, or neither; only for a later version, and always for
    // one that loads (one refused as another kind of file or for its size
    // is refused before the question).
    if ((asked != 0 && asked != 2) || (asked && !later) || (later && !asked && fromFile.Ok)) {
        why = "the later-version question was asked " + std::to_string(asked) + " times";
    } else if (fromFile.Ok != fromMemory.Ok || fromFile.Cancelled != fromMemory.Cancelled ||
               fromFile.Repaired != fromMemory.Repaired) {
        why = "the file and the same bytes in memory were read differently: " + fromFile.Message +
              " / " + fromMemory.Message;
    } else if (fromFile.Cancelled && (answer || !later)) {
        why = "cancelled without a Cancel";
    } else if (!fromFile.Ok) {
        if (DesignFileBytes(design, palette) != before || !design.Modified || !design.Untitled)
            why = "a refused or cancelled file changed the design or its flags";
    } else if (DesignFileBytes(design, palette) != DesignFileBytes(memoryDesign, memoryPalette)) {
        why = "the file loaded as another design than its bytes";
    } else {
        design.Modified = true;
        const std::string saved = folder + "/saved.tpz";
        const TFileResult r = SaveDesign(design, palette, saved, {.Sync = false});
        std::vector<uint8_t> back;
        std::string message;
        if (!r.Ok || design.Modified)
            why = "saving failed: " + r.Message;
        else if (!ReadFileBytes(saved, kMaxDesignFileBytes, back, message))
            why = "the saved file could not be read: " + message;
        else if (back != DesignFileBytes(design, palette))
            why = "the saved file holds other bytes";
    }
    return why.empty();
}

} // namespace lw::fuzz
