#pragma once
// PNG files of plain RGB pixels (0x00RRGGBB, rows top to bottom), for
// lindwell-tool's renders and the golden-picture tests. File names are bytes,
// used as they are (never re-encoded).
#include <cstdint>
#include <string>
#include <vector>

#include "model/safe_file.h"

namespace lw {

// The PNG encoding of a w x h picture; false with a message.
bool EncodePng(int width, int height, const uint32_t* rgb, std::vector<uint8_t>* png,
               std::string* error);

// Encodes the picture in memory, then writes it with WriteBytesSafely
// (model/safe_file.h): on failure an existing file at `path` keeps its old
// content (written in place, it is put back; only if that fails too is it
// reported as possibly incomplete), a target that is no
// regular file, is write-protected or is one of options.Protected is refused.
// False with a readable message.
bool WritePng(const std::string& path, int width, int height, const uint32_t* rgb,
              std::string* error, const TSafeWriteOptions& options = {});

// Reads any PNG into RGB pixels (alpha dropped); a name that is no regular
// file is refused without blocking. False with a message.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint32_t>* rgb,
             std::string* error);

} // namespace lw
