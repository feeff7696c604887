#pragma once
// PNG files of plain RGB pixels (0x00RRGGBB, rows top to bottom), for
// lindwell-tool's renders and the golden-picture tests.
#include <cstdint>
#include <string>
#include <vector>

namespace lw {

// Writes a w x h picture. Atomic: the file is written beside `path` and renamed
// over it only when complete, so on failure no file (and no half file) is left
// and an existing file at `path` is untouched. False with a readable message.
bool WritePng(const std::string& path, int width, int height, const uint32_t* rgb,
              std::string* error);

// Reads any PNG into RGB pixels (alpha dropped). False with a message.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint32_t>* rgb,
             std::string* error);

} // namespace lw
