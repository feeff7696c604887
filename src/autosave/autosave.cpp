#include "autosave/autosave.h"

#include "autosave/autosave_dialog.h"
#include "autosave/recovery_dialog.h"
#include "platform/message_box.h"
#include "platform/modal.h"
#include "resources/menu_100.h"
#include "view/design_window.h"

namespace lw {

namespace {
constexpr int32_t kTicksPerMinute = 60000 / kAutosaveTickMs;
} // namespace

std::string AutosaveFailedText(const std::string& reason) {
    return "The design could not be autosaved. " + reason +
           " Your design is unchanged; autosave tries again after the next interval.";
}

TAutosave::TAutosave(TDesignWindow& window, std::string recoveryFolder)
    : window_(window), store_(std::move(recoveryFolder)) {}

TAutosave::~TAutosave() {
    store_.Close();
}

void TAutosave::SetInterval(int32_t minutes) {
    minutes_ = minutes > 0 ? minutes : 0;
    ticks_ = 0;
    due_ = false;
    if (minutes_ > 0) {
        window_.SetTimer(kAutosaveTimerId, kAutosaveTickMs);
        window_.AutosaveTimerOn = true;
    } else if (window_.AutosaveTimerOn) {
        window_.KillTimer(kAutosaveTimerId);
        window_.AutosaveTimerOn = false;
    }
    window_.CheckMenuItem(cmAutoSave, window_.AutosaveTimerOn);
}

void TAutosave::Settings() {
    if (const std::optional<int32_t> minutes = RunAutosaveDialog(&window_)) SetInterval(*minutes);
}

void TAutosave::Tick() {
    if (minutes_ <= 0 || !window_.IsCreated()) return;
    if (!due_ && ++ticks_ >= minutes_ * kTicksPerMinute) due_ = true;
    // A drag holds the capture and draws on the screen as it goes; a modal
    // dialog may be in the middle of changing the design.
    if (!due_ || window_.HasCapture() || ModalDepth() > 0) return;
    due_ = false;
    ticks_ = 0;
    SaveNow();
}

void TAutosave::SaveNow() {
    const TDesign& design = window_.Design();
    if (!design.Modified) return;
    const TFileResult result =
        store_.Write(design, window_.Palette(), design.Untitled ? std::string() : window_.FileName);
    if (result.Ok) {
        failShown_ = false;
        return;
    }
    if (failShown_) return;
    failShown_ = true;
    MessageBox(&window_, AutosaveFailedText(result.Message), kAutosaveFailedCaption,
               MB_OK | MB_ICONEXCLAMATION);
}

void TAutosave::StartedUp() {
    OfferRecovery(window_, store_);
}

void TAutosave::DesignSettled() {
    store_.Remove();
}

void InstallAutosave(TDesignWindow& window, const std::string& recoveryFolder) {
    auto autosave = std::make_unique<TAutosave>(window, recoveryFolder);
    TAutosave* settings = autosave.get();
    window.SetAutosave(std::move(autosave));
    // The window owns both the autosave and its command rows.
    window.Commands().Add(
        CommandRow(cmAutoSave, [settings](TDesignWindow&) { settings->Settings(); }));
}

} // namespace lw
