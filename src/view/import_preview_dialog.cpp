#include "view/import_preview_dialog.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "images/picture_import.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "resources/dialogs_import.h"

namespace lw {

namespace {

// The edit's text as a whole number, none for anything else.
std::optional<int32_t> NumberIn(const std::string& text) {
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A window never shown, for its timer.
class TTicker : public TWindow {
public:
    explicit TTicker(std::function<void()> tick) : tick_(std::move(tick)) {}
    void Timer(int32_t) override { tick_(); }

private:
    std::function<void()> tick_;
};

} // namespace

TImportPreviewDialog::TImportPreviewDialog(TWindow* parent, const TRgbPicture& picture,
                                           int32_t designW, int32_t designH, int colours,
                                           const TImportOptions& options,
                                           const TDesignPalette& palette)
    : TDialog(parent, ImportPreviewTemplate()), picture_(picture), designW_(designW),
      designH_(designH), colours_(colours), options_(options), palette_(palette),
      ticker_(std::make_unique<TTicker>([this] { Poll(); })) {}

TImportPreviewDialog::~TImportPreviewDialog() {
    ticker_.reset();
    if (job_.valid()) job_.wait(); // it reads the picture
    DisplayColourTable().SetDesignEntriesFrom(palette_.Colours);
}

void TImportPreviewDialog::SetupWindow() {
    ShowChoices();
    ready_ = true;
    Remake();
}

void TImportPreviewDialog::ShowChoices() {
    SetText(idPreviewColours, std::to_string(colours_));
    SetCheck(options_.Cleanup == TCleanup::Off      ? idCleanupOff
             : options_.Cleanup == TCleanup::Normal ? idCleanupNormal
                                                    : idCleanupStrong,
             true);
    SetCheck(options_.Background == TBackground::Off    ? idBackgroundOff
             : options_.Background == TBackground::Auto ? idBackgroundAuto
                                                        : idBackgroundPicked,
             true);
    SetCheck(idLightDither, options_.Dither == TDither::Light);
    SetText(idFabricCount, std::to_string(options_.FabricCount));
    if (options_.Crop) {
        const TCropRect& c = *options_.Crop;
        const int32_t values[] = {c.X, c.Y, c.Width, c.Height};
        for (int32_t i = 0; i < 4; ++i)
            SetText(idCropX + i, std::to_string(values[i]));
    }
}

// A field that does not hold a usable value keeps the last one.
void TImportPreviewDialog::ReadChoices() {
    if (const auto n = NumberIn(GetText(idPreviewColours)); n && *n >= 1)
        colours_ = std::min(*n, kMaxImportColours);
    options_.Cleanup = GetCheck(idCleanupOff)      ? TCleanup::Off
                       : GetCheck(idCleanupStrong) ? TCleanup::Strong
                                                   : TCleanup::Normal;
    options_.Background = GetCheck(idBackgroundAuto)     ? TBackground::Auto
                          : GetCheck(idBackgroundPicked) ? TBackground::Colour
                                                         : TBackground::Off;
    options_.Dither = GetCheck(idLightDither) ? TDither::Light : TDither::None;
    if (const auto count = NumberIn(GetText(idFabricCount)); count && FabricCountUsable(*count))
        options_.FabricCount = *count;
    std::optional<int32_t> crop[4];
    bool empty = true;
    for (int32_t i = 0; i < 4; ++i) {
        crop[i] = NumberIn(GetText(idCropX + i));
        empty = empty && GetText(idCropX + i).empty();
    }
    if (empty)
        options_.Crop.reset();
    else if (crop[0] && crop[1] && crop[2] && crop[3] && *crop[2] >= 1 && *crop[3] >= 1)
        options_.Crop = TCropRect{*crop[0], *crop[1], *crop[2], *crop[3]};
}

void TImportPreviewDialog::Remake() {
    if (job_.valid()) { // the worker's pattern is already out of date
        pending_ = true;
        return;
    }
    const TCropRect part =
        ClipCrop(options_.Crop.value_or(TCropRect{}), picture_.Width, picture_.Height);
    const TPictureSize fit = FitPicture(part.Width, part.Height, designW_, designH_);
    if (int64_t(fit.Width) * fit.Height > kPreviewAtOnceCells) {
        try {
            StartJob(part);
            return;
        } catch (const std::system_error&) { // no thread to be had: at once
        }
    }
    {
        TWaitCursor wait;
        pattern_ = MakeImportPattern(picture_, designW_, designH_, colours_, options_);
        patternPart_ = part;
    }
    ShowPattern();
}

void TImportPreviewDialog::StartJob(const TCropRect& part) {
    job_ = std::async(std::launch::async, [&picture = picture_, w = designW_, h = designH_,
                                           n = colours_, options = options_] {
        return MakeImportPattern(picture, w, h, n, options);
    });
    jobPart_ = part;
    pending_ = false;
    polls_ = 0;
    EnableControl(IDOK, false);
    SetText(idFiguresFirst, kPreviewBusy);
    for (int32_t i = 1; i < kFigureLines; ++i)
        SetText(idFiguresFirst + i, "");
    ticker_->SetTimer(1, kPreviewPollMs);
}

void TImportPreviewDialog::Poll() {
    if (!job_.valid()) return;
    if (job_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // The dots show that the work goes on.
        SetText(idFiguresFirst, std::string(kPreviewBusy) + std::string(size_t(++polls_ % 4), '.'));
        return;
    }
    pattern_ = job_.get();
    patternPart_ = jobPart_;
    ticker_->KillTimer(1);
    if (pending_) return Remake();
    EnableControl(IDOK, true);
    ShowPattern();
}

std::optional<std::string> TImportPreviewDialog::CropFault() const {
    if (!options_.Crop || !CropOffPicture(*options_.Crop, picture_.Width, picture_.Height))
        return std::nullopt;
    return "The crop " + CropOffPictureText(*options_.Crop, picture_.Width, picture_.Height);
}

void TImportPreviewDialog::ShowPattern() {
    std::ostringstream size;
    size << "Picture " << patternPart_.Width << " x " << patternPart_.Height << " pixels; pattern "
         << pattern_.Cells.Width << " x " << pattern_.Cells.Height << " stitches";
    // The whole picture shown for a crop beside it must not pass for the crop.
    SetText(idPictureSize, CropFault().value_or(size.str()));
    ShowFigures();
    ShowPatternColours();
    InvalidateControl(idPreviewPicture);
}

void TImportPreviewDialog::ShowFigures() {
    std::istringstream lines(
        pattern_.Empty()
            ? std::string(kNoMemoryForPicture)
            : FiguresText(PatternFigures(pattern_, options_.FabricCount), options_.FabricCount));
    std::string line;
    for (int32_t i = 0; i < kFigureLines; ++i)
        SetText(idFiguresFirst + i, std::getline(lines, line) ? line : std::string());
}

void TImportPreviewDialog::ShowPatternColours() {
    const auto& table = pattern_.Cells.Table;
    for (size_t c = 0; c < table.size() && int(c) + 1 < kPaletteEntries; ++c)
        DisplayColourTable().SetDesignEntry(int(c) + 1,
                                            {table[c].Red, table[c].Green, table[c].Blue});
}

TImportPreviewDialog::TFit TImportPreviewDialog::FitOf(int32_t w, int32_t h) const {
    TFit fit;
    const int32_t pw = picture_.Width, ph = picture_.Height;
    if (pw <= 0 || ph <= 0) return fit;
    fit.Scale = std::min(double(w) / pw, double(h) / ph);
    fit.Left = (w - int32_t(pw * fit.Scale)) / 2;
    fit.Top = (h - int32_t(ph * fit.Scale)) / 2;
    return fit;
}

TRect TImportPreviewDialog::OnScreen(const TFit& fit, const TCropRect& part) const {
    auto at = [&fit](int32_t origin, int32_t v) {
        return origin + int32_t(std::lround(v * fit.Scale));
    };
    return {at(fit.Left, part.X), at(fit.Top, part.Y), at(fit.Left, part.X + part.Width),
            at(fit.Top, part.Y + part.Height)};
}

TPoint TImportPreviewDialog::PicturePoint(const TFit& fit, TPoint at) const {
    return {std::clamp(int32_t(std::lround((at.X - fit.Left) / fit.Scale)), 0, picture_.Width),
            std::clamp(int32_t(std::lround((at.Y - fit.Top) / fit.Scale)), 0, picture_.Height)};
}

std::optional<size_t> TImportPreviewDialog::CellAt(const TRect& part, TPoint at) const {
    const TIndexedPicture& cells = pattern_.Cells;
    if (pattern_.Empty() || at.X < part.Left || at.Y < part.Top || at.X >= part.Right ||
        at.Y >= part.Bottom)
        return std::nullopt;
    const int64_t cx = int64_t(at.X - part.Left) * cells.Width / part.Width();
    const int64_t cy = int64_t(at.Y - part.Top) * cells.Height / part.Height();
    return size_t(cy) * cells.Width + size_t(cx);
}

const TBitmap& TImportPreviewDialog::Backdrop(int32_t w, int32_t h) {
    const TDeviceColourTable& table = DisplayColourTable();
    if (backdrop_.Width() == w && backdrop_.Height() == h && backdropColours_ == table.Version())
        return backdrop_;
    backdrop_ = TBitmap(w, h, kPixelGrey);
    backdropColours_ = table.Version();
    const TFit fit = FitOf(w, h);
    const TRect frame = OnScreen(fit, {0, 0, picture_.Width, picture_.Height});
    for (int32_t y = std::max(frame.Top, 0); y < std::min(frame.Bottom, h); ++y)
        for (int32_t x = std::max(frame.Left, 0) + (y + 1) % 2; x < std::min(frame.Right, w);
             x += 2) {
            const int32_t px = std::min(int32_t((x - fit.Left) / fit.Scale), picture_.Width - 1);
            const int32_t py = std::min(int32_t((y - fit.Top) / fit.Scale), picture_.Height - 1);
            const uint32_t c = picture_.Pixels[size_t(py) * picture_.Width + px];
            backdrop_.SetPixel(x, y,
                               table.NearestPixel({uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}));
        }
    return backdrop_;
}

namespace {

// A dashed black and white outline, seen on any colour.
void DrawBand(TBitmap& item, const TRect& r) {
    auto dot = [&item](int32_t x, int32_t y, int32_t along) {
        if (item.Contains(x, y)) item.SetPixel(x, y, (along / 3) % 2 ? kPixelWhite : kPixelBlack);
    };
    for (int32_t x = r.Left; x < r.Right; ++x) {
        dot(x, r.Top, x);
        dot(x, r.Bottom - 1, x);
    }
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        dot(r.Left, y, y);
        dot(r.Right - 1, y, y);
    }
}

} // namespace

void TImportPreviewDialog::DrawItem(int32_t id, TBitmap& item) {
    if (id != idPreviewPicture) return;
    const uint8_t around = DisplayColourTable().NearestPixel({160, 160, 160});
    const TIndexedPicture& cells = pattern_.Cells;
    const TFit fit = FitOf(item.Width(), item.Height());
    const TRect frame = OnScreen(fit, {0, 0, picture_.Width, picture_.Height});
    const TRect part = OnScreen(fit, patternPart_);
    const bool cropped = part != frame;
    const TBitmap* backdrop = cropped ? &Backdrop(item.Width(), item.Height()) : nullptr;
    for (int32_t y = 0; y < item.Height(); ++y)
        for (int32_t x = 0; x < item.Width(); ++x) {
            uint8_t pixel = around;
            if (const auto i = CellAt(part, {x, y})) {
                pixel = DesignPixel(pattern_.IsFabric(*i) ? 0 : cells.Pixels[*i] + 1);
            } else if (backdrop != nullptr) {
                pixel = backdrop->Pixel(x, y);
            }
            item.SetPixel(x, y, pixel);
        }
    if (band_)
        DrawBand(item, *band_);
    else if (cropped)
        DrawBand(item, part);
}

void TImportPreviewDialog::ItemDrag(int32_t id, TPoint from, TPoint to, bool done) {
    const TBitmap* item = ControlBitmap(idPreviewPicture);
    if (id != idPreviewPicture || item == nullptr) return;
    const TFit fit = FitOf(item->Width(), item->Height());
    const TPoint a = PicturePoint(fit, from), b = PicturePoint(fit, to);
    const TCropRect crop{std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X),
                         std::abs(b.Y - a.Y)};
    band_.reset();
    if (!done)
        band_ = OnScreen(fit, crop);
    else if (crop.Width >= 1 && crop.Height >= 1)
        return SetCrop(crop);
    InvalidateControl(idPreviewPicture);
}

// A crop drawn on the preview: the fields show it, the pattern follows.
void TImportPreviewDialog::SetCrop(const TCropRect& crop) {
    const int32_t values[] = {crop.X, crop.Y, crop.Width, crop.Height};
    for (int32_t i = 0; i < 4; ++i)
        SetText(idCropX + i, std::to_string(values[i]));
    options_.Crop = crop;
    Remake();
    if (job_.valid()) InvalidateControl(idPreviewPicture); // the band goes meanwhile
}

void TImportPreviewDialog::PickBackground(TPoint at) {
    const TBitmap* item = ControlBitmap(idPreviewPicture);
    if (item == nullptr || pattern_.Empty()) return;
    const auto i = CellAt(OnScreen(FitOf(item->Width(), item->Height()), patternPart_), at);
    if (!i || pattern_.IsFabric(*i)) return; // already fabric
    options_.Background = TBackground::Colour;
    options_.BackgroundColour = pattern_.Cells.Table[pattern_.Cells.Pixels[*i]];
    SetCheck(idBackgroundPicked, true);
    Remake();
}

void TImportPreviewDialog::Command(int32_t id, int32_t notify) {
    if (!ready_ || id == IDOK || id == IDCANCEL) return TDialog::Command(id, notify);
    if (id == idPreviewPicture) return PickBackground(LastClickPoint());
    const bool edit =
        id == idPreviewColours || id == idFabricCount || (id >= idCropX && id <= idCropH);
    if (edit ? notify != EN_CHANGE : notify != BN_CLICKED) return;
    const TImportOptions before = options_;
    const int colours = colours_;
    ReadChoices();
    // The fabric count changes only the figures; the rest the pattern.
    TImportOptions sameCount = before;
    sameCount.FabricCount = options_.FabricCount;
    if (sameCount == options_ && colours == colours_)
        ShowFigures();
    else
        Remake();
}

// Every change has remade the pattern: OK keeps the one shown, once the
// worker has shown its own.
void TImportPreviewDialog::Ok() {
    if (job_.valid()) return;
    if (const auto fault = CropFault()) {
        MessageBox(Parent(), *fault, kPreviewCaption, MB_OK | MB_ICONEXCLAMATION);
        const TCropRect& c = *options_.Crop;
        SetFocus(c.X < 0 || c.X >= picture_.Width ? idCropX : idCropX + 1);
        return;
    }
    EndDialog(IDOK);
}

bool RunImportPreview(TWindow* parent, const TRgbPicture& picture, int32_t designW, int32_t designH,
                      const TDesignPalette& palette, int& colours, TImportOptions& options,
                      TImportPattern& pattern) {
    TImportPreviewDialog dialog(parent, picture, designW, designH, colours, options, palette);
    if (dialog.Execute() != IDOK) return false;
    colours = dialog.Colours();
    options = dialog.Options();
    pattern = dialog.Pattern();
    return true;
}

} // namespace lw
