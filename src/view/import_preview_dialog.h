#pragma once
// The import preview (IMPORTPREVIEW, "Import Preview"): the pattern as the
// import will make it, in thread colours, redrawn after every change of its
// choices (Max Colours, confetti cleanup, background as fabric, light
// dithering, the crop, the fabric count), with the figures beside it. OK
// keeps the pattern shown; Cancel, Escape and the close box give it up.
//
// The preview shows the whole picture: the pattern in the crop's place, the
// rest of the picture stippled grey around it. A drag on it draws a new crop
// (the X, Y, W, H fields follow); a click picks the background colour.
//
// While it is open the display's design entries show the pattern's threads
// (entry 0 stays the fabric); they are the design palette's again when it
// closes.
//
// A crop whose corner lies off the picture is named in the picture's line,
// and OK refuses it with a message and focus on the field at fault.
//
// A pattern of up to kPreviewAtOnceCells cells is made at once (a few
// hundredths of a second); a larger one on a worker thread, the window going
// on meanwhile with "Making the pattern" and OK greyed until it is shown.
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "images/import_pattern.h"
#include "palette/design_palette.h"
#include "platform/dialog.h"

namespace lw {

inline constexpr const char* kPreviewCaption = "Import Preview";
inline constexpr const char* kPreviewBusy = "Making the pattern";
inline constexpr int64_t kPreviewAtOnceCells = 120'000;
inline constexpr int32_t kPreviewPollMs = 50;

class TImportPreviewDialog : public TDialog {
public:
    // `picture` is the decoded picture (before the crop), fitted into
    // designW x designH; `colours` is N.
    TImportPreviewDialog(TWindow* parent, const TRgbPicture& picture, int32_t designW,
                         int32_t designH, int colours, const TImportOptions& options,
                         const TDesignPalette& palette);
    ~TImportPreviewDialog() override;

    void SetupWindow() override;
    void Command(int32_t id, int32_t notify) override;
    void Ok() override;
    void DrawItem(int32_t id, TBitmap& item) override;
    void ItemDrag(int32_t id, TPoint from, TPoint to, bool done) override;

    // The choices and the pattern shown (after OK: the ones to import; an
    // empty pattern when memory ran out).
    int Colours() const { return colours_; }
    const TImportOptions& Options() const { return options_; }
    const TImportPattern& Pattern() const { return pattern_; }

private:
    void ShowChoices();
    void ReadChoices();
    void Remake();
    void StartJob(const TCropRect& part);
    void Poll();
    void ShowPattern();
    void ShowFigures();
    void PickBackground(TPoint at);
    void ShowPatternColours();
    void SetCrop(const TCropRect& crop);
    // What is wrong with the crop chosen, none when it lies on the picture.
    std::optional<std::string> CropFault() const;
    // The whole picture's scale and origin in the owner-drawn control.
    struct TFit {
        double Scale = 1;
        int32_t Left = 0, Top = 0;
    };
    TFit FitOf(int32_t w, int32_t h) const;
    // Where a part of the picture shows in the control.
    TRect OnScreen(const TFit& fit, const TCropRect& part) const;
    // The pattern cell under a point of the control, the pattern shown in
    // `part` of it; none outside.
    std::optional<size_t> CellAt(const TRect& part, TPoint at) const;
    // The picture point nearest to a point of the control, on the picture.
    TPoint PicturePoint(const TFit& fit, TPoint at) const;
    // The picture, stippled grey, as the control shows it outside the crop.
    const TBitmap& Backdrop(int32_t w, int32_t h);

    const TRgbPicture& picture_;
    int32_t designW_, designH_;
    int colours_;
    TImportOptions options_;
    const TDesignPalette& palette_;
    TImportPattern pattern_;
    TCropRect patternPart_;     // the part of the picture pattern_ was made of
    std::optional<TRect> band_; // the crop being dragged, in the control's pixels
    TBitmap backdrop_;
    uint64_t backdropColours_ = 0; // the display table's version it was made with
    bool ready_ = false;           // the controls hold the choices
    // The worker's pattern; `pending_`: the choices changed while it worked.
    std::future<TImportPattern> job_;
    TCropRect jobPart_;
    bool pending_ = false;
    int polls_ = 0;
    std::unique_ptr<TWindow> ticker_; // its timer polls the worker
};

// Runs the preview over `parent`. True when it ended with OK; `colours` and
// `options` then hold the choices and `pattern` the pattern shown.
bool RunImportPreview(TWindow* parent, const TRgbPicture& picture, int32_t designW, int32_t designH,
                      const TDesignPalette& palette, int& colours, TImportOptions& options,
                      TImportPattern& pattern);

} // namespace lw
