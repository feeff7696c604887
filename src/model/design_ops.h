#pragma once
// Operations on the design model that the commands build on.
#include <string>

#include "model/design.h"

namespace lw {

struct TUsedArea {
    int32_t MinX, MinY, MaxX, MaxY; // MaxX < MinX means nothing is drawn
    bool Empty() const { return MaxX < MinX || MaxY < MinY; }
};

// Bounding box of everything drawn; also stored in design.Used*.
TUsedArea GetUsedArea(TDesign& design);

// The model part of File/New: clears cells and masks, frees back lines and
// objects, Modified := false, Untitled := true. Size, title and palette stay.
void ClearDesign(TDesign& design);

// Changes the size to SizePresets[preset], keeping the top-left content that
// fits, through the temporary grid file in `folder` (the current directory
// when empty). Back lines are clamped to the new size; objects stay. On any
// failure (memory, temp file) the design is left exactly as it was and false
// is returned with a message in `error`. Modified is not changed.
bool ResizeDesign(TDesign& design, int preset, std::string* error = nullptr,
                  const std::string& folder = {});

// Replaces the grids by empty ones of the preset's size (content not kept).
bool SetDesignSize(TDesign& design, int preset);

// Temporary grid file: width, height (int32), then 4 bytes per cell row by
// row (Upper, Lower, Diagonal, mask). Load stores records inside the current
// size, discards the rest and deletes the file. Both report failure.
bool SaveTempGrid(const TDesign& design, const std::string& path, std::string* error = nullptr);
bool LoadTempGrid(TDesign& design, const std::string& path, std::string* error = nullptr);

} // namespace lw
