#pragma once
// The design file's extension block: what a design holds beyond the classic
// layout, stored after the symbols so that a reader that stops there never
// sees it.
//
// Layout, little-endian: the magic "LWXB", the block version (uint16, 1),
// then records up to the end of the file, each its kind (uint16), its
// payload length (uint32) and the payload. A reader skips the records whose
// kind it does not know; a record longer than the reader expects has fields
// of a later release at its end, which are skipped too.
//
// Record kinds:
//   1 fabric: the count in hundredths of a stitch per inch (uint16,
//     100..10000), then red, green, blue (a byte each).
//
// The block is written only when there is something in it: a design whose
// fabric is the default writes the classic layout alone, byte for byte.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/fabric.h"

namespace lw {

inline constexpr uint8_t kExtensionMagic[4] = {'L', 'W', 'X', 'B'};
inline constexpr uint16_t kExtensionVersion = 1;
inline constexpr size_t kExtensionHeadBytes = 6;  // magic, version
inline constexpr size_t kExtensionRecordHead = 6; // kind, length
inline constexpr uint16_t kRecordFabric = 1;
inline constexpr uint32_t kFabricRecordBytes = 5;
// A file with more records than this is refused: each kind is meant to
// hold all its entries in one record.
inline constexpr int32_t kMaxExtensionRecords = 65536;

// The block for `fabric`, or nothing when the fabric is the default.
std::vector<uint8_t> ExtensionBlock(const TFabric& fabric);

// The fabric record's payload; false with `why` when it is too short or its
// values are out of range.
bool DecodeFabricRecord(std::span<const uint8_t> payload, TFabric& fabric, std::string& why);

} // namespace lw
