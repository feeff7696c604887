#pragma once
// The pattern an import makes, before it becomes a design: the picture
// cropped, fitted, reduced to thread colours, optionally dithered, cleaned of
// confetti, with its background left as fabric; and the figures a stitcher
// judges it by. File / Import's preview and lindwell-tool import make it the
// same way from the same options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "images/confetti_cleanup.h"
#include "images/picture_pipeline.h"

namespace lw {

enum class TBackground { Off, Auto, Colour };
enum class TDither { None, Light };

// A rectangle of the picture, in its pixels.
struct TCropRect {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const TCropRect&) const = default;
};

inline constexpr int kImportFabricCount = 14; // stitches per inch (14-count Aida)

struct TImportOptions {
    TCleanup Cleanup = TCleanup::Normal;
    TBackground Background = TBackground::Off;
    TRgb BackgroundColour{255, 255, 255}; // for TBackground::Colour
    TDither Dither = TDither::None;
    std::optional<TCropRect> Crop;
    int FabricCount = kImportFabricCount;
    bool operator==(const TImportOptions&) const = default;
};

struct TImportPattern {
    // The thread colours, most used first, and one index per cell (rows top
    // to bottom); the size is the picture fitted into the design.
    TIndexedPicture Cells;
    // One byte per cell, 1 where the fabric is left unstitched.
    std::vector<uint8_t> Fabric;

    bool Empty() const { return Cells.Empty(); }
    bool IsFabric(size_t i) const { return Fabric[i] != 0; }
};

// The crop rectangle clipped to the picture; the whole picture when the
// rectangle leaves nothing of it.
TCropRect ClipCrop(const TCropRect& crop, int32_t w, int32_t h);
// True when the crop's top left corner lies off the w x h picture: it would
// crop nothing, or only what the stitcher did not mean.
bool CropOffPicture(const TCropRect& crop, int32_t w, int32_t h);
// "X,Y,W,H lies outside the w x h picture".
std::string CropOffPictureText(const TCropRect& crop, int32_t w, int32_t h);
// That part of the picture (a copy). Empty when memory ran out.
TRgbPicture CropPicture(const TRgbPicture& picture, const TCropRect& crop);

// The picture (after the crop) fitted into designW x designH (never
// enlarged), reduced to the n - 1 threads (at least one) that represent it
// best, then dithered, cleaned and given its fabric as the options say.
// Empty when memory ran out.
TImportPattern MakeImportPattern(const TRgbPicture& picture, int32_t designW, int32_t designH,
                                 int n, const TImportOptions& options);

// The pattern as it will look: one pixel per cell in its thread colour,
// `fabric` where the fabric shows.
TRgbPicture PatternPicture(const TImportPattern& pattern, TRgb fabric);

struct TImportFigures {
    int Colours = 0;            // threads used
    int64_t Stitches = 0;       // cells not left as fabric
    double IsolatedPer1000 = 0; // stitches whose colour no neighbour (of 8) has, per 1,000
    int RareThreads = 0;        // threads with fewer than kRareThreadStitches stitches
    double WidthInches = 0, HeightInches = 0; // the stitched area on the fabric count
    double WidthCm = 0, HeightCm = 0;
};

inline constexpr int kRareThreadStitches = 20;

TImportFigures PatternFigures(const TImportPattern& pattern, int fabricCount);

// The figures as lines of text, one figure a line, as the preview and
// lindwell-tool show them.
std::string FiguresText(const TImportFigures& figures, int fabricCount);

} // namespace lw
