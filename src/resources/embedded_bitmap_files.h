#pragma once
// The PBM files of src/resources/bitmaps/, embedded by the build (embed_bitmaps.cmake writes
// the definitions). Internal to the resources library; use bitmaps.h.
#include <cstddef>

namespace lw {

struct TEmbeddedBitmapFile {
    const char* Name; // the file name without ".pbm", upper case: "SYMBOL_12"
    const unsigned char* Data;
    size_t Size;
};

extern const TEmbeddedBitmapFile kEmbeddedBitmapFiles[];
extern const size_t kEmbeddedBitmapFileCount;

} // namespace lw
