#pragma once
// The picture loading pipeline shared by picture import and the bitmap tool:
//
//   DecodePictureFile (platform/core/picture_decoder.h)   file -> RGB picture
//   FitPicture                                      size in the design, never enlarged
//   ResizePicture                                   RGB picture of exactly that size
//   ReduceColours / ReduceToThreads                 at most 256 colours + colour table
//   EncodeBmp (images/bmp_image.h)                  the 8-bit BMP form, in memory
//   ReadBmp + BmpToDeviceBitmap (bmp_image.h)       device pixels for the screen
//
// Every step is plain C++ over plain data; nothing here touches a file
// except the decoder. A step that cannot get its memory returns an empty
// result instead of throwing.
//
// Picture import (images/picture_import.h) reduces onto the DMC chart. A
// picture object for the design palette goes, for example:
//
//   const TDecodedPicture d = DecodePictureFile(path);
//   if (!d.Ok()) -> MessageBox(PictureErrorText(d), kLoadErrorCaption, ...)
//   const TPictureSize s = FitPicture(d.Picture.Width, d.Picture.Height, DW, DH);
//   const TRgbPicture r = ResizePicture(d.Picture, s.Width, s.Height);
//   const TIndexedPicture q = ReduceColours(r, paletteColours, 256);
//   const auto bmp = ReadBmp(EncodeBmp(q));
//   TBitmap image = BmpToDeviceBitmap(*bmp, DisplayColourTable());
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "palette/thread_charts.h"
#include "platform/core/picture_decoder.h"

namespace lw {

// ---- messages -----------------------------------------------------------------
inline constexpr const char* kFormatNotRecognised = "Error:Format not recognised";
inline constexpr const char* kLoadErrorCaption = "error loading file";
inline constexpr const char* kNoMemoryForPicture = "Not enough memory to read the picture.";
// The text of a refused picture: "Error:Format not recognised" for damaged or
// unknown files; for one over the size limit a text that says so and gives
// the size and the limit; for a failed allocation that memory ran out; for
// a file that could not be read (missing, no regular file) why.
std::string PictureErrorText(const TDecodedPicture& decoded);

// ---- geometry -----------------------------------------------------------------
struct TPictureSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TPictureSize&) const = default;
};

// The first design size preset (in SizePresets order) at least w wide and h
// high, or -1 when the picture is larger than all of them.
int PreselectedPreset(int32_t w, int32_t h);

// Fits w x h into designW x designH keeping the proportions and never
// enlarging: a picture too wide is scaled to the design width (height
// truncated), then one still too high to the design height (width truncated).
// A side never becomes 0 for a picture that had pixels.
TPictureSize FitPicture(int32_t w, int32_t h, int32_t designW, int32_t designH);

// ---- resizing -------------------------------------------------------------------
// The picture at exactly w x h. Each new pixel is the area-weighted mean of
// the old pixels it covers (a box filter with fractional edges), so shrinking
// a photo averages it instead of dropping pixels, and fine detail does not
// alias into moire. The mean is taken in linear light: a stitch is seen from
// a distance, where the eye mixes the light of the picture it stands for, so
// a fine black-and-white pattern becomes the grey of its light (sRGB 188),
// not the darker grey an average of sRGB codes gives (128). Enlarging uses
// the same rule (each new pixel is a part of one old pixel or a blend of two
// at an edge). The same size returns a copy. Empty on failure or for a size
// below 1.
TRgbPicture ResizePicture(const TRgbPicture& picture, int32_t w, int32_t h);

// ---- colour reduction -------------------------------------------------------------
// A picture of at most 256 colours: one colour-table index per pixel, rows
// top to bottom.
struct TIndexedPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<TRgb> Table;     // 1..256 colours
    std::vector<uint8_t> Pixels; // Width * Height indexes into Table

    bool Empty() const { return Width <= 0 || Height <= 0 || Table.empty(); }
};

// Picks at most maxColours (clamped to 1..256) of the candidate colours and
// gives every pixel the index of its nearest chosen colour. The choice
// minimises the picture's mean colour difference in a perceptual space that
// follows CIEDE2000 (images/perceptual_space.h): a greedy choice of the
// candidate that removes the most error, then a few rounds of moving each
// chosen colour to the candidate that best serves its pixels. When the
// picture's colours have no more than maxColours nearest candidates, those
// are the choice. The table holds only chosen colours that some pixel uses,
// most used first. Empty for an empty picture or no candidates.
TIndexedPicture ReduceColours(const TRgbPicture& picture, std::span<const TRgb> candidates,
                              int maxColours);

// ReduceColours over every DMC thread colour of the chart (the catalogue's
// threads). Every table colour is then a chart row, so matching the palette
// to the chart afterwards keeps it.
TIndexedPicture ReduceToThreads(const TRgbPicture& picture, int maxColours);

} // namespace lw
