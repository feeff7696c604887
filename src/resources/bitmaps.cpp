/*
 * Serves the program's fixed pictures from a single registry built on first use. Most are decoded
 * from embedded PBM files, while the stitch texture is computed. A file that cannot be used is
 * replaced by a white bitmap of the expected size, so callers need no error path. The free
 * functions at the end forward to the registry, and since it does not change after construction,
 * their references and pointers stay valid until the program shuts down.
 */
#include "resources/bitmaps.h"

#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "resources/embedded_bitmap_files.h"
#include "resources/pbm.h"

namespace lw {
namespace {

// Only ASCII letters are changed, so the result does not depend on the locale.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The embedded file of that name, decoded; an all-white bitmap of the expected size when the
// file is missing or not what it should be, so that drawing code always gets a usable picture.
TBitmap Embedded(const std::string& name, int32_t width, int32_t height) {
    for (size_t i = 0; i < kEmbeddedBitmapFileCount; ++i) {
        const TEmbeddedBitmapFile& file = kEmbeddedBitmapFiles[i];
        if (name != file.Name) continue;
        TPbmResult decoded = DecodePbm(std::span<const uint8_t>(file.Data, file.Size));
        if (decoded.Bitmap && decoded.Bitmap->Width() == width &&
            decoded.Bitmap->Height() == height)
            return std::move(*decoded.Bitmap);
        // The first file of that name decides: if it does not decode or has another size, the
        // search stops and the white bitmap is returned.
        break;
    }
    return TBitmap(width, height, kMonoWhite);
}

TBitmap MakeStitchTexture() {
    TBitmap t(kStitchTextureSide, kStitchTextureSide, kMonoWhite);
    const int32_t last = kStitchTextureSide - 1;
    // Two crossing diagonal bands. In row y the first covers columns y - 3 to y + 3 and the second
    // last - y - 3 to last - y + 3, as far as they lie inside the bitmap.
    for (int32_t y = 0; y < kStitchTextureSide; ++y)
        for (int32_t x = 0; x < kStitchTextureSide; ++x)
            if (std::abs(x - y) <= 3 || std::abs(x + y - last) <= 3) t.SetPixel(x, y, kMonoBlack);
    return t;
}

// The name map points into the object's own members, so a copy would still refer to the bitmaps of
// the original. Registry holds the one instance.
class TRegistry {
public:
    TRegistry()
        : stitch_(MakeStitchTexture()),
          blankTool_(Embedded("BLANK_TOOL", kBlankToolSide, kBlankToolSide)),
          whiteTile_(kToolBitmapSide, kToolBitmapSide, kMonoWhite),
          icon_(Embedded("XICON", kIconSide, kIconSide)),
          waitCursor_(Embedded("WAITCURSOR", kWaitCursorSide, kWaitCursorSide)),
          waitCursorMask_(Embedded("WAITCURSOR_MASK", kWaitCursorSide, kWaitCursorSide)) {
        // Resource numbers start at 1 and vector indexes at 0, so picture n is element n - 1 here
        // and in the accessors.
        for (int n = 1; n <= kSymbolBitmapCount; ++n)
            symbols_.push_back(
                Embedded("SYMBOL_" + std::to_string(n), kSymbolBitmapSide, kSymbolBitmapSide));
        for (int n = 1; n <= kToolBitmapCount; ++n)
            tools_.push_back(
                Embedded("TOOL_" + std::to_string(n), kToolBitmapSide, kToolBitmapSide));
        for (int n = 1; n <= kArrowBitmapCount; ++n)
            arrows_.push_back(
                Embedded("ARROW_" + std::to_string(n), kArrowBitmapSide, kArrowBitmapSide));
        // The vectors are complete: pointers into them stay valid from here on.
        for (int n = 1; n <= kSymbolBitmapCount; ++n)
            byName_["SYMBOL_" + std::to_string(n)] = &symbols_[n - 1];
        for (int n = 1; n <= kToolBitmapCount; ++n)
            byName_["TOOL_" + std::to_string(n)] = &tools_[n - 1];
        for (int n = 1; n <= kArrowBitmapCount; ++n)
            byName_["ARROW_" + std::to_string(n)] = &arrows_[n - 1];
        // The wait cursor's mask and the white tile get no name, so Find answers null for them and
        // the mask is reached through its own accessor.
        byName_["STITCH"] = &stitch_;
        byName_["BLANK_TOOL"] = &blankTool_;
        byName_["XICON"] = &icon_;
        byName_["WAITCURSOR"] = &waitCursor_;
    }

    const TBitmap& Symbol(int n) const {
        // A number out of range gives symbol 1, while Tool and Arrow answer with the white tile.
        return n >= 1 && n <= kSymbolBitmapCount ? symbols_[n - 1] : symbols_[0];
    }
    const TBitmap& Stitch() const { return stitch_; }
    const TBitmap& Tool(int n) const {
        return n >= 1 && n <= kToolBitmapCount ? tools_[n - 1] : whiteTile_;
    }
    const TBitmap& BlankTool() const { return blankTool_; }
    const TBitmap& Arrow(int n) const {
        return n >= 1 && n <= kArrowBitmapCount ? arrows_[n - 1] : whiteTile_;
    }
    const TBitmap& Icon() const { return icon_; }
    const TBitmap& WaitCursor() const { return waitCursor_; }
    const TBitmap& WaitCursorMask() const { return waitCursorMask_; }
    const TBitmap* Find(std::string_view name) const {
        const auto it = byName_.find(Upper(name));
        return it == byName_.end() ? nullptr : it->second;
    }

private:
    std::vector<TBitmap> symbols_;
    std::vector<TBitmap> tools_;
    std::vector<TBitmap> arrows_;
    TBitmap stitch_;
    TBitmap blankTool_;
    TBitmap whiteTile_;
    TBitmap icon_;
    TBitmap waitCursor_;
    TBitmap waitCursorMask_;
    std::map<std::string, const TBitmap*, std::less<>> byName_;
};

// The local static is built by the first call, and the language makes concurrent first calls wait
// for it. Later calls only return the reference.
const TRegistry& Registry() {
    static const TRegistry registry;
    return registry;
}

} // namespace

const TBitmap& SymbolBitmap(int n) {
    return Registry().Symbol(n);
}
const TBitmap& StitchTexture() {
    return Registry().Stitch();
}
const TBitmap& ToolBitmap(int n) {
    return Registry().Tool(n);
}
const TBitmap& BlankToolBitmap() {
    return Registry().BlankTool();
}
const TBitmap& ArrowBitmap(int n) {
    return Registry().Arrow(n);
}
const TBitmap& IconBitmap() {
    return Registry().Icon();
}
const TBitmap& WaitCursorBitmap() {
    return Registry().WaitCursor();
}
const TBitmap& WaitCursorMask() {
    return Registry().WaitCursorMask();
}
// Case is ignored for ASCII letters, so "symbol_1" gives the same bitmap as SymbolBitmap(1). An
// unknown name gives null rather than a substitute picture, so callers have to test the result.
const TBitmap* FindBitmapResource(std::string_view name) {
    return Registry().Find(name);
}

} // namespace lw
