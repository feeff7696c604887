#pragma once
// The design file (*.tpz): reader and writer.
//
// Layout, little-endian. Current layout (version 10.0 up to 11.97, later
// versions after the user agrees): version (6-byte real), width, height
// (int32, one of the SizePresets), title (31 bytes), 220 colour entries of
// 4 bytes, the names of entries 1..219 (31 bytes each), height x width cells
// row by row (Upper, Lower, Diagonal, back-stitch mask), back-line count and
// 9-byte back lines (X1, Y1, X2, Y2 int16, Colour), object count and object
// records, the symbols of entries 1..219 (int16). An object record is Kind,
// X, Y, W, H; text objects add Text (31), the 50-byte LOGFONT and Colour;
// bitmap objects add BW, BH and (BW + 1) x (BH + 1) int16 palette indices,
// column by column (the values at x = BW and y = BH are padding). Any other
// Kind ends after H.
// Old layout (version below 10.0): version, 16 colour entries, the names of
// entries 1..15 only when the version is above 0.2, then 150 x 100 cells.
//
// Reading is all or nothing: the whole file is read and checked into a
// TDesignFileImage first, and only a file that is complete and consistent is
// applied to the design and the palette. A refused file changes nothing.
// Counts are checked against the bytes left in the file before anything is
// made for them, so the reader never reads or allocates more than the file can
// hold. After the symbols may follow the extension block
// (model/design_file_extension.h: the fabric, part stitches, French knots and
// beads); other bytes there are ignored, as they always were, but a block
// that starts there must be whole and sound.
//
// Saving goes through WriteFileSafely (model/safe_file.h): atomically through
// a temporary file beside the target where the folder allows it, else in
// place once the whole content is in memory; links are followed, targets
// that are not regular files or are write-protected are refused, and every
// write is checked. A failed atomic save leaves the old file as it was.
//
// Limits against hostile files, far above any real design: at most
// kMaxBackLines back lines and kMaxDesignObjects objects, and the memory the
// file's records take at most kMaxMemoryPerFileByte times the file's size
// (plus kMemorySlackBytes), and at most kMaxExtensionRecords records in the
// extension block. Beyond them the file is refused with a message.
//
// Nothing here throws; every failure comes back as a TFileResult with a
// message a person can read.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/design.h"
#include "model/safe_file.h"
#include "model/six_byte_real.h"
#include "palette/design_palette.h"

namespace lw {

inline constexpr const char* kDesignFileMask = "*.tpz";

// The version SaveDesign writes: the newest this reader takes without asking.
inline constexpr TSixByteReal kWrittenVersion = kVersion1197;

// Larger files are refused: the biggest design with generous back lines and
// pictures stays far below this.
inline constexpr uint64_t kMaxDesignFileBytes = uint64_t{256} << 20;

// Object positions and extents beyond this (in cells, either sign) are
// refused as damage: no design comes near it, and it keeps pixel arithmetic
// on objects inside 32 bits.
inline constexpr int32_t kMaxObjectCoordinate = 1000000;

// Limits of what a file may ask the reader to make (see above).
inline constexpr int32_t kMaxBackLines = 300000;
inline constexpr int32_t kMaxDesignObjects = 300000;
inline constexpr uint64_t kMaxMemoryPerFileByte = 4;
inline constexpr uint64_t kMemorySlackBytes = uint64_t{16} << 20;

// The symbol an entry shows is the low byte of its stored symbol number; a
// low byte of 0 or above 220 names no symbol.
inline constexpr bool SymbolNumberUsable(int16_t stored) {
    const int shown = stored & 0xFF;
    return shown >= 1 && shown <= 220;
}

// The question asked when a file's version is above 11.97.
inline constexpr const char* kLaterVersionText =
    "File was created with a later program release. Data formats may not be compatible.";
inline constexpr const char* kLaterVersionCaption = "Warning";

// Answers the later-version question: true for OK (go on), false for Cancel.
// An empty function counts as Cancel.
using TAskLaterVersion = std::function<bool()>;

struct TFileResult {
    bool Ok = false;
    bool Cancelled = false; // the version question was answered Cancel
    std::string Message;    // why it failed (also set when Cancelled); empty when Ok
    // Loading only: values outside their range that were read as a safe value
    // (colour indices above 219 as 0, mask bits above bsRise cleared, symbol
    // numbers whose low byte names no symbol as the entry's own number,
    // unterminated texts cut at 30).
    int32_t Repaired = 0;
};

enum class TFileLayout { Current, Old16 };

// Everything a design file holds, read and checked, not yet applied.
struct TDesignFileImage {
    TSixByteReal Version;
    TFileLayout Layout = TFileLayout::Current;
    bool HasNames = true; // false only for old files of version 0.2 or below
    int PaletteCount = 0; // entries the file holds: 220, or 16 in the old layout
    int32_t Width = 0, Height = 0;
    char Title[31] = {};                                  // current layout only
    std::array<TPaletteEntry, kPaletteEntries> Colours{}; // 0..PaletteCount-1
    std::array<TThreadName, kPaletteEntries> Names{};     // 1..PaletteCount-1 when HasNames
    std::array<int16_t, kPaletteEntries> Symbols{};       // 1..219, current layout only, as stored
    // Symbol numbers that were repaired: the entry (1..219) and the value
    // the file holds, in entry order.
    std::vector<std::pair<int, int16_t>> RepairedSymbols;
    // (Width + 1) x (Height + 1), laid out exactly as the design's grids; the
    // fourth byte of each stitch cell is 0, the file's fourth byte is in BackGrid.
    std::unique_ptr<TCellArray> StitchGrid;
    std::unique_ptr<TCellArray> BackGrid;
    std::vector<std::unique_ptr<TBackLine>> BackLines;
    std::vector<std::unique_ptr<TDesignObject>> Objects; // Fresh = 1
    // From the extension block (design_file_extension.h); the default when
    // the file has none. PartGrid is (Width + 1) x (Height + 1) TPartCell,
    // nullptr when the file holds no part stitches.
    TFabric Fabric;
    std::unique_ptr<TCellArray> PartGrid;
    TPointStitches Knots;
    TPointStitches Beads;
    bool HasExtension = false;
    bool FabricStored = false;  // the block holds a fabric record
    uint64_t TrailingBytes = 0; // ignored bytes after the last section
    int32_t Repaired = 0;
};

// Reads and checks a whole design file (or the same bytes from memory). The
// question is asked right after the version is read, before the rest is
// parsed; a refusal or Cancel leaves `image` in an unspecified state.
TFileResult ReadDesignFile(const std::string& path, TDesignFileImage& image,
                           const TAskLaterVersion& askLaterVersion);
TFileResult ParseDesignBytes(std::span<const uint8_t> bytes, TDesignFileImage& image,
                             const TAskLaterVersion& askLaterVersion);

// Replaces the design with a checked image: size (new grids), cells, back
// lines and objects, and for the current layout the title, all colours,
// names and symbols; for the old layout colours 0..15 and, when present,
// names 1..15 only. The fabric, part stitches, knots and beads come from the
// image too (none for a file without them). Modified := false, Untitled := false. It makes room in
// the collections first; if that fails nothing changes and Ok is false.
// It does not announce the palette change (see LoadDesign).
TFileResult ApplyDesignFile(TDesign& design, TDesignPalette& palette, TDesignFileImage&& image);

// ReadDesignFile / ParseDesignBytes, then ApplyDesignFile.
TFileResult LoadDesignFile(TDesign& design, TDesignPalette& palette, const std::string& path,
                           const TAskLaterVersion& askLaterVersion);
TFileResult LoadDesignBytes(TDesign& design, TDesignPalette& palette,
                            std::span<const uint8_t> bytes,
                            const TAskLaterVersion& askLaterVersion);

// The reader as the Open command uses it: loads the file and, when it was
// applied, announces the new palette with `sender` as the changing window
// (the design window passes itself, and ignores its own announcement), then
// leaves Modified false. On refusal or Cancel the design, the palette and the
// flags are untouched. The caller keeps FileName and sets SelectedObject := -1
// on success.
inline TFileResult LoadDesign(TDesign& design, TDesignPalette& palette, const std::string& path,
                              const TAskLaterVersion& askLaterVersion,
                              const void* sender = nullptr) {
    TFileResult result = LoadDesignFile(design, palette, path, askLaterVersion);
    if (result.Ok) {
        palette.AnnounceChange(sender);
        design.Modified = false;
    }
    return result;
}

// Sync (fsync, on by default) and Protected (files the save must not
// replace); see model/safe_file.h.
using TSaveOptions = TSafeWriteOptions;

// Writes the current layout to `path` with WriteFileSafely (see above).
// Flags are not touched.
TFileResult WriteDesignFile(const TDesign& design, const TDesignPalette& palette,
                            const std::string& path, const TSaveOptions& options = {});

// WriteDesignFile; on success Modified := false and Untitled := false, on
// failure both stay as they were.
TFileResult SaveDesign(TDesign& design, const TDesignPalette& palette, const std::string& path,
                       const TSaveOptions& options = {});

// The bytes SaveDesign would write, and their count.
std::vector<uint8_t> DesignFileBytes(const TDesign& design, const TDesignPalette& palette);
uint64_t DesignFileSize(const TDesign& design);

} // namespace lw
