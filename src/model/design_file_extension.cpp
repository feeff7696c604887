#include "model/design_file_extension.h"

#include <cmath>

namespace lw {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint16_t CountHundredths(double count) {
    const double clamped = std::fmin(std::fmax(count, kMinFabricCount), kMaxFabricCount);
    return static_cast<uint16_t>(std::lround(clamped * 100));
}

} // namespace

std::vector<uint8_t> ExtensionBlock(const TFabric& fabric) {
    std::vector<uint8_t> out;
    if (fabric.IsDefault()) return out;
    out.assign(std::begin(kExtensionMagic), std::end(kExtensionMagic));
    Put16(out, kExtensionVersion);
    Put16(out, kRecordFabric);
    Put32(out, kFabricRecordBytes);
    Put16(out, CountHundredths(fabric.Count));
    out.push_back(fabric.Colour.Red);
    out.push_back(fabric.Colour.Green);
    out.push_back(fabric.Colour.Blue);
    return out;
}

bool DecodeFabricRecord(std::span<const uint8_t> payload, TFabric& fabric, std::string& why) {
    if (payload.size() < kFabricRecordBytes) {
        why = "its fabric record is " + std::to_string(payload.size()) + " bytes long, not " +
              std::to_string(kFabricRecordBytes);
        return false;
    }
    const int hundredths = payload[0] | (payload[1] << 8);
    const double count = hundredths / 100.0;
    if (!FabricCountUsable(count)) {
        why = "its fabric count, " + FabricCountText(count) + " stitches per inch, is not " +
              FabricCountText(kMinFabricCount) + " to " + FabricCountText(kMaxFabricCount);
        return false;
    }
    fabric.Count = count;
    fabric.Colour = {payload[2], payload[3], payload[4]};
    return true;
}

} // namespace lw
