#include "model/design_file_extension.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "palette/design_palette.h"

namespace lw {

namespace {

constexpr int kMaxColour = kPaletteEntries - 1;

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint16_t CountHundredths(double count) {
    const double clamped = std::fmin(std::fmax(count, kMinFabricCount), kMaxFabricCount);
    return static_cast<uint16_t>(std::lround(clamped * 100));
}

void PutRecordHead(TByteSink& sink, uint16_t kind, uint64_t length) {
    uint8_t* p = sink.Reserve(kExtensionRecordHead);
    Put16(p, kind);
    Put32(p + 2, static_cast<uint32_t>(length));
}

// ---- What is stored -------------------------------------------------------
// The writer stores only what the reader takes, so that a saved file always
// reads back: a petite bit without a colour is not stored, and a point the
// reader would refuse (which the editing code never makes) is left out. Part
// cells hold palette indexes, never above 219.

// The petite bits of the quarters that have a colour.
uint8_t StoredPetite(const TPartCell& c) {
    const unsigned withColour = (c.Quarter[0] ? 1u : 0u) | (c.Quarter[1] ? 2u : 0u) |
                                (c.Quarter[2] ? 4u : 0u) | (c.Quarter[3] ? 8u : 0u);
    return static_cast<uint8_t>(c.Petite & withColour);
}

// Tested without a branch: a point whose test fails is never one a set holds.
inline bool StorablePoint(const TPointStitch& s, bool bead, int32_t width, int32_t height) {
    return (s.X >= 0) & (s.Y >= 0) & (s.X <= 2 * width) & (s.Y <= 2 * height) & (s.Colour != 0) &
           (s.Colour <= kMaxColour) & (!bead | IsBeadPoint(s.X, s.Y));
}

uint32_t StoredPartCells(const TDesign& d) {
    if (!d.PartGrid) return 0;
    uint32_t n = 0;
    for (int32_t x = 0; x < d.DesignWidth; ++x) {
        const TPartCell* column = d.PartColumn(x);
        for (int32_t y = 0; y < d.DesignHeight; ++y)
            n += column[y].IsEmpty() ? 0 : 1;
    }
    return n;
}

uint32_t StoredPoints(const TPointStitches& set, bool bead, const TDesign& d) {
    uint32_t n = 0;
    for (const TPointStitch& s : set.All())
        n += StorablePoint(s, bead, d.DesignWidth, d.DesignHeight) ? 1 : 0;
    return n;
}

// The entry counts of the records the block holds.
struct TBlockPlan {
    bool Fabric = false;
    uint32_t PartCells = 0, Knots = 0, Beads = 0;

    bool Empty() const { return !Fabric && PartCells == 0 && Knots == 0 && Beads == 0; }
    uint64_t Size() const {
        if (Empty()) return 0;
        uint64_t size = kExtensionHeadBytes;
        if (Fabric) size += kExtensionRecordHead + kFabricRecordBytes;
        for (const auto& [count, entry] :
             {std::pair{PartCells, kPartEntryBytes}, std::pair{Knots, kKnotEntryBytes},
              std::pair{Beads, kBeadEntryBytes}})
            if (count) size += kExtensionRecordHead + kEntryCountBytes + uint64_t(count) * entry;
        return size;
    }
};

TBlockPlan PlanBlock(const TDesign& d) {
    TBlockPlan plan;
    plan.Fabric = !d.Fabric.IsDefault();
    plan.PartCells = StoredPartCells(d);
    plan.Knots = StoredPoints(d.Knots, false, d);
    plan.Beads = StoredPoints(d.Beads, true, d);
    return plan;
}

// Entries are written straight into the sink's buffer without a branch per
// entry: each is written, and kept only when it is to be stored. The room
// reserved for a run is the most it can take plus the few bytes a last
// entry's wide store writes past its end.
constexpr size_t kStoreSlack = 16;
constexpr size_t kPointRun = 4096;
constexpr int32_t kTallestDesign = [] {
    int32_t tallest = 0;
    for (const TSizePreset& preset : SizePresets)
        tallest = std::max(tallest, preset.Height);
    return tallest;
}();
static_assert(kPointRun * kBeadEntryBytes + kStoreSlack <= kExtensionWriteSlack);
static_assert(kTallestDesign * kPartEntryBytes + kStoreSlack <= kExtensionWriteSlack);

void WritePartRecord(const TDesign& d, uint32_t count, TByteSink& sink) {
    PutRecordHead(sink, kRecordPartStitches, kEntryCountBytes + uint64_t(count) * kPartEntryBytes);
    Put32(sink.Reserve(kEntryCountBytes), count);
    const size_t room = size_t(d.DesignHeight) * kPartEntryBytes + kStoreSlack;
    for (int32_t x = 0; x < d.DesignWidth; ++x) {
        const TPartCell* column = d.PartColumn(x);
        uint8_t* const first = sink.Reserve(room);
        uint8_t* out = first;
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            const TPartCell& cell = column[y];
            Put16(out, static_cast<uint16_t>(x));
            Put16(out + 2, static_cast<uint16_t>(y));
            std::memcpy(out + 4, &cell, 8); // Quarter[4], Petite, TentFall, TentRise, (Reserved)
            out[8] = StoredPetite(cell);
            out += cell.IsEmpty() ? 0 : kPartEntryBytes;
        }
        sink.Unreserve(room - size_t(out - first));
    }
}

void WritePointRecord(const TDesign& d, const TPointStitches& set, bool bead, uint32_t count,
                      TByteSink& sink) {
    const uint32_t entry = bead ? kBeadEntryBytes : kKnotEntryBytes;
    PutRecordHead(sink, bead ? kRecordBeads : kRecordKnots,
                  kEntryCountBytes + uint64_t(count) * entry);
    Put32(sink.Reserve(kEntryCountBytes), count);
    const std::span<const TPointStitch> all = set.All();
    for (size_t at = 0; at < all.size(); at += kPointRun) {
        const std::span<const TPointStitch> run =
            all.subspan(at, std::min(kPointRun, all.size() - at));
        const size_t room = run.size() * entry + kStoreSlack;
        uint8_t* const first = sink.Reserve(room);
        uint8_t* out = first;
        for (const TPointStitch& s : run) {
            Put16(out, static_cast<uint16_t>(s.X));
            Put16(out + 2, static_cast<uint16_t>(s.Y));
            out[4] = s.Colour;
            out[5] = s.Size; // past a knot's entry: the next one overwrites it
            out += StorablePoint(s, bead, d.DesignWidth, d.DesignHeight) ? entry : 0;
        }
        sink.Unreserve(room - size_t(out - first));
    }
}

std::string At(int64_t number, int32_t x, int32_t y) {
    return " " + std::to_string(number) + " (at " + std::to_string(x) + ", " + std::to_string(y) +
           ")";
}

} // namespace

uint64_t ExtensionBlockSize(const TDesign& design) {
    return PlanBlock(design).Size();
}

void WriteExtensionBlock(const TDesign& design, TByteSink& sink) {
    const TBlockPlan plan = PlanBlock(design);
    if (plan.Empty()) return;
    sink.Write(kExtensionMagic, sizeof kExtensionMagic);
    Put16(sink.Reserve(2), kExtensionVersion);
    if (plan.Fabric) {
        PutRecordHead(sink, kRecordFabric, kFabricRecordBytes);
        uint8_t* p = sink.Reserve(kFabricRecordBytes);
        Put16(p, CountHundredths(design.Fabric.Count));
        p[2] = design.Fabric.Colour.Red;
        p[3] = design.Fabric.Colour.Green;
        p[4] = design.Fabric.Colour.Blue;
    }
    if (plan.PartCells) WritePartRecord(design, plan.PartCells, sink);
    if (plan.Knots) WritePointRecord(design, design.Knots, false, plan.Knots, sink);
    if (plan.Beads) WritePointRecord(design, design.Beads, true, plan.Beads, sink);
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

bool TPartEntryReader::Read(std::span<const uint8_t> entries, std::string& why) {
    for (size_t at = 0; at + kPartEntryBytes <= entries.size(); at += kPartEntryBytes) {
        const uint8_t* p = entries.data() + at;
        const int32_t x = Le16(p), y = Le16(p + 2);
        ++read_;
        const auto fail = [&](const std::string& wrong) {
            why = "its part-stitch cell" + At(read_, x, y) + " " + wrong;
            return false;
        };
        if (x >= width_ || y >= height_) return fail("is outside the design");
        const int64_t cell = int64_t(x) * height_ + y;
        if (cell <= lastCell_)
            return fail(cell == lastCell_ ? "is given twice" : "is out of order");
        lastCell_ = cell;
        const TPartCell part{{p[4], p[5], p[6], p[7]}, p[8], p[9], p[10], 0};
        const uint8_t highest = std::max({p[4], p[5], p[6], p[7], p[9], p[10]});
        if (highest > kMaxColour)
            return fail("has colour " + std::to_string(highest) + ", above " +
                        std::to_string(kMaxColour));
        if (part.IsEmpty()) return fail("holds no stitch");
        if (part.Petite != StoredPetite(part))
            return fail("marks a petite stitch without a colour");
        *reinterpret_cast<TPartCell*>(grid_.At(x, y)) = part;
    }
    return true;
}

bool TPointEntryReader::Read(std::span<const uint8_t> entries, std::string& why) {
    const uint32_t entry = EntryBytes();
    for (size_t at = 0; at + entry <= entries.size(); at += entry) {
        const uint8_t* p = entries.data() + at;
        const int32_t x = Le16(p), y = Le16(p + 2);
        const auto fail = [&](const std::string& wrong) {
            why = std::string(beads_ ? "its bead" : "its French knot") +
                  At(int64_t(items_.size()) + 1, x, y) + " " + wrong;
            return false;
        };
        if (x > 2 * width_ || y > 2 * height_) return fail("is outside the design");
        if (beads_ && !IsBeadPoint(x, y))
            return fail("is neither on a cell corner nor on a cell centre");
        if (p[4] == 0 || p[4] > kMaxColour)
            return fail("has colour " + std::to_string(p[4]) + ", not 1 to " +
                        std::to_string(kMaxColour));
        if (!items_.empty()) {
            const TPointStitch& last = items_.back();
            if (last.X == x && last.Y == y) return fail("is at the same point as the one before");
            if (!PointBefore(last, {int16_t(x), int16_t(y)})) return fail("is out of order");
        }
        // Room was reserved for the record's count: this never allocates.
        items_.push_back({int16_t(x), int16_t(y), p[4], beads_ ? p[5] : uint8_t{0}});
    }
    return true;
}

} // namespace lw
