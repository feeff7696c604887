// libFuzzer entry over the picture path (decoder, import pipeline, BMP
// reader); the property is in picture_oracle.h.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "picture_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (!lw::fuzz::CheckPictureInput({data, size}, why)) {
        std::fprintf(stderr, "picture property broken: %s\n", why.c_str());
        __builtin_trap();
    }
    return 0;
}
