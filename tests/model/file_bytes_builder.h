#pragma once
// Builds design-file bytes field by field for tests, independently of the
// writer: every field is appended in file order by hand.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/six_byte_real.h"

namespace lw::test {

class TBytes {
public:
    TBytes& U8(uint8_t v) {
        Bytes.push_back(v);
        return *this;
    }
    TBytes& I16(int16_t v) {
        const auto u = static_cast<uint16_t>(v);
        return U8(uint8_t(u)).U8(uint8_t(u >> 8));
    }
    TBytes& I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        return U8(uint8_t(u)).U8(uint8_t(u >> 8)).U8(uint8_t(u >> 16)).U8(uint8_t(u >> 24));
    }
    TBytes& Real(const TSixByteReal& r) {
        for (uint8_t b : r.Bytes)
            U8(b);
        return *this;
    }
    TBytes& Raw(std::initializer_list<uint8_t> list) {
        Bytes.insert(Bytes.end(), list);
        return *this;
    }
    TBytes& Raw(const void* data, size_t n) {
        auto* p = static_cast<const uint8_t*>(data);
        Bytes.insert(Bytes.end(), p, p + n);
        return *this;
    }
    TBytes& Fill(size_t n, uint8_t v = 0) {
        Bytes.insert(Bytes.end(), n, v);
        return *this;
    }
    // A text field of `size` bytes: the text, a NUL, then zeros.
    TBytes& Text(const std::string& text, size_t size = 31) {
        std::vector<uint8_t> field(size, 0);
        std::memcpy(field.data(), text.data(), std::min(text.size(), size));
        return Raw(field.data(), size);
    }
    TBytes& Append(const TBytes& other) { return Raw(other.Bytes.data(), other.Bytes.size()); }
    size_t Size() const { return Bytes.size(); }

    std::vector<uint8_t> Bytes;
};

} // namespace lw::test
