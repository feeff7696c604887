// libFuzzer entry over the design-file reader and the file layer; the property is in
// design_file_oracle.h.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "design_file_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (!lw::fuzz::CheckDesignFileInput({data, size}, why) ||
        !lw::fuzz::CheckDesignFileLayer({data, size}, why)) {
        std::fprintf(stderr, "design file property broken: %s\n", why.c_str());
        __builtin_trap();
    }
    return 0;
}
