// libFuzzer entry over the OXS importer (and the exporter on what it made);
// the property is in oxs_oracle.h.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "oxs_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (!lw::fuzz::CheckOxsInput({data, size}, why)) {
        std::fprintf(stderr, "OXS property broken: %s\n", why.c_str());
        __builtin_trap();
    }
    return 0;
}
