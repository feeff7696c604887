#include <algorithm>

#include "images/picture_pipeline.h"
#include "model/design.h"

namespace lw {

std::string PictureErrorText(const TDecodedPicture& decoded) {
    switch (decoded.Error) {
    case TPictureError::TooLarge: {
        const std::string limit = "At most " + std::to_string(kMaxPicturePixels / 1'000'000) +
                                  " million pixels can be read.";
        if (decoded.ClaimedWidth <= 0 || decoded.ClaimedHeight <= 0)
            return "The picture file is too large to import. " + limit;
        return "The picture is too large to import: " + std::to_string(decoded.ClaimedWidth) +
               " x " + std::to_string(decoded.ClaimedHeight) + " pixels. " + limit;
    }
    case TPictureError::OutOfMemory:
        return kNoMemoryForPicture;
    case TPictureError::CannotRead:
        return decoded.Message;
    default:
        return kFormatNotRecognised;
    }
}

int PreselectedPreset(int32_t w, int32_t h) {
    for (int i = 0; i < static_cast<int>(SizePresets.size()); ++i)
        if (SizePresets[i].Width >= w && SizePresets[i].Height >= h) return i;
    return -1;
}

TPictureSize FitPicture(int32_t w, int32_t h, int32_t designW, int32_t designH) {
    // W / (W / DW) is H * DW / W exactly; integer arithmetic keeps the
    // truncation exact where a real ratio could land a hair below a whole
    // number.
    int64_t fw = w, fh = h;
    if (fw > designW && designW > 0) {
        fh = fh * designW / fw;
        fw = designW;
    }
    if (fh > designH && designH > 0) {
        fw = fw * designH / fh;
        fh = designH;
    }
    if (w > 0 && h > 0) {
        fw = std::max<int64_t>(fw, 1);
        fh = std::max<int64_t>(fh, 1);
    }
    return {static_cast<int32_t>(fw), static_cast<int32_t>(fh)};
}

} // namespace lw
