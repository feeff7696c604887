// The scripted modal runner of tests.
#include "platform/modal_script.h"

#include <sstream>

#include "platform/dialog.h"

namespace lw {

namespace {

// Plays a prepared list of answers in place of real modal windows. The chained builder methods
// append entries, and each Run method describes the modal it was asked for and hands that to Take,
// which compares it with the entry at next_ alone. A match advances next_ and supplies the answer;
// a mismatch is recorded in failures_ and the caller gets a cancel-like result. Report combines
// the failures, the entries not reached and the log of modals seen.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Indexed by the numeric value of TKind, so the order of these names must follow the order of its
// enumerators.
std::string KindName(int kind) {
    static const char* const names[] = {"dialog",    "message", "open file",
                                        "save file", "font",    "help"};
    return names[kind];
}

} // namespace

TModalScript& TModalScript::Dialog(std::string name, int32_t closeId, TDialogAction act) {
    TEntry e = Make(TKind::Dialog, std::move(name));
    e.Answer = closeId;
    e.Act = std::move(act);
    entries_.push_back(std::move(e));
    return *this;
}

// A closeId of 0 means that nothing is clicked after the action, so the action itself has to end
// the dialog; otherwise RunDialog records a failure and cancels it.
TModalScript& TModalScript::DialogActs(std::string name, TDialogAction act) {
    return Dialog(std::move(name), 0, std::move(act));
}

// Caption and Style stay unset here, which RunMessageBox treats as matching any caption and any
// style.
TModalScript& TModalScript::Message(std::string text, int32_t answer) {
    TEntry e = Make(TKind::Message, std::move(text));
    e.Answer = answer;
    entries_.push_back(std::move(e));
    return *this;
}

TModalScript& TModalScript::Message(std::string text, std::string caption, uint32_t style,
                                    int32_t answer) {
    TEntry e = Make(TKind::Message, std::move(text));
    e.Caption = std::move(caption);
    e.Style = style;
    e.Answer = answer;
    entries_.push_back(std::move(e));
    return *this;
}

// The mask is kept in Name, where an empty one matches any mask. A path of nullopt plays the user
// cancelling.
TModalScript& TModalScript::OpenFile(std::optional<std::string> path, std::string mask) {
    TEntry e = Make(TKind::OpenFile, std::move(mask));
    e.Path = std::move(path);
    entries_.push_back(std::move(e));
    return *this;
}

TModalScript& TModalScript::SaveFile(std::optional<std::string> path, std::string mask) {
    TEntry e = Make(TKind::SaveFile, std::move(mask));
    e.Path = std::move(path);
    entries_.push_back(std::move(e));
    return *this;
}

TModalScript& TModalScript::Font(std::optional<TFontSpec> answer) {
    TEntry e = Make(TKind::Font, {});
    e.FontAnswer = std::move(answer);
    entries_.push_back(std::move(e));
    return *this;
}

TModalScript& TModalScript::Help(std::string path) {
    entries_.push_back(Make(TKind::Help, std::move(path)));
    return *this;
}

std::string TModalScript::Describe(const TEntry& e) {
    std::string s = KindName(static_cast<int>(e.Kind));
    if (!e.Name.empty()) s += " " + Quoted(e.Name);
    if (e.Caption) s += " caption " + Quoted(*e.Caption);
    return s;
}

// Entries before next_ have been consumed, so only the rest are listed.
std::vector<std::string> TModalScript::Pending() const {
    std::vector<std::string> pending;
    for (size_t i = next_; i < entries_.size(); ++i)
        pending.push_back("expected but not shown: " + Describe(entries_[i]));
    return pending;
}

std::string TModalScript::Report() const {
    std::ostringstream out;
    for (const std::string& f : failures_)
        out << f << "\n";
    for (const std::string& p : Pending())
        out << p << "\n";
    if (!log_.empty()) {
        out << "modals seen:\n";
        for (const std::string& l : log_)
            out << "  " << l << "\n";
    }
    // The log by itself never makes a report: once Complete() holds, the text gathered above is
    // dropped and the result is empty.
    return Complete() ? std::string() : out.str();
}

// Entries match strictly in order, with no search ahead. With A then B queued, showing B first
// records "unexpected B (expected A)" and leaves next_ on A, so a later A still matches. The
// returned pointer points into entries_ and is good only until that vector grows.
TModalScript::TEntry* TModalScript::Take(TKind kind,
                                         const std::function<bool(const TEntry&)>& matches,
                                         const std::string& seen) {
    log_.push_back(seen);
    // The kind is compared before the predicate runs, so each predicate sees only entries of its
    // own kind.
    if (next_ < entries_.size() && entries_[next_].Kind == kind && matches(entries_[next_]))
        return &entries_[next_++];
    std::string expected =
        next_ < entries_.size() ? Describe(entries_[next_]) : std::string("nothing more");
    failures_.push_back("unexpected " + seen + " (expected " + expected + ")");
    return nullptr;
}

int32_t TModalScript::RunDialog(TDialog& dialog) {
    const std::string name = dialog.Template().Name;
    TEntry* e = Take(
        TKind::Dialog, [&](const TEntry& x) { return x.Name == name; },
        "dialog " + Quoted(name) + " " + Quoted(dialog.Template().Caption));
    // An unexpected dialog is never built here, so its SetupWindow does not run on this path.
    if (e == nullptr) return IDCANCEL;
    // Copies: nested modals may add to entries_ while this one runs.
    const int32_t closeId = e->Answer;
    const TDialogAction act = e->Act;

    // Remembers whether this run creates the window, since only then is it destroyed at the end; a
    // dialog that already existed is left standing.
    const bool build = !dialog.IsCreated();
    // Both fields are set before Create because SetupWindow runs inside it and may already call
    // EndDialog. The checks of running_ below then skip the action and the click.
    dialog.result_ = IDCANCEL;
    dialog.running_ = true;
    if (build && !dialog.Create()) {
        dialog.running_ = false;
        failures_.push_back("dialog " + Quoted(name) + " could not be built");
        return IDCANCEL;
    }
    if (dialog.running_ && act) act(dialog);
    if (dialog.running_ && closeId != 0) {
        // IDOK and IDCANCEL are allowed without a control because Enter and Escape stand in for
        // them below; any other id must exist in the dialog.
        if (!dialog.HasControl(closeId) && closeId != IDCANCEL && closeId != IDOK) {
            failures_.push_back("dialog " + Quoted(name) + " has no control " +
                                std::to_string(closeId) + " to click");
        } else if (dialog.HasControl(closeId)) {
            // A disabled control is recorded as a failure, but the click is still sent.
            if (!dialog.IsControlEnabled(closeId))
                failures_.push_back("dialog " + Quoted(name) + ": control " +
                                    std::to_string(closeId) + " is disabled");
            dialog.Click(closeId);
        } else if (closeId == IDCANCEL) {
            dialog.PressEscape(); // no Cancel button: the close box
        } else {
            dialog.PressEnter();
        }
    }
    // Reached when neither the action nor the click ended the run, for instance because CanClose()
    // refused. Ending it here keeps the caller from waiting on a dialog nobody will close.
    if (dialog.running_) {
        failures_.push_back("dialog " + Quoted(name) + " was still open at the end of its entry");
        dialog.EndDialog(IDCANCEL);
    }
    dialog.running_ = false;
    // Read before Destroy, so the teardown has no part in the value returned.
    const int32_t result = dialog.result_;
    if (build) dialog.Destroy();
    return result;
}

int32_t TModalScript::RunMessageBox(TWindow*, const TMessageBoxRequest& request) {
    // Stored before matching, so unexpected boxes are kept in messages_ too.
    messages_.push_back(request);
    TEntry* e = Take(
        TKind::Message,
        [&](const TEntry& x) {
            return x.Name == request.Text && (!x.Caption || *x.Caption == request.Caption) &&
                   (!x.Style || *x.Style == request.Style);
        },
        "message " + Quoted(request.Caption) + ": " + Quoted(request.Text) + " style " +
            std::to_string(request.Style));
    if (e == nullptr) return IDCANCEL;
    // Drops the icon and default-button bits: MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124
    // and leaves 0x04, for which only IDYES and IDNO are valid. An answer without a button adds a
    // failure but is still returned.
    const uint32_t buttons = request.Style & kMbButtonsMask;
    const bool valid = (buttons == MB_OK && e->Answer == IDOK) ||
                       (buttons == MB_OKCANCEL && (e->Answer == IDOK || e->Answer == IDCANCEL)) ||
                       (buttons == MB_YESNO && (e->Answer == IDYES || e->Answer == IDNO)) ||
                       (buttons == MB_YESNOCANCEL &&
                        (e->Answer == IDYES || e->Answer == IDNO || e->Answer == IDCANCEL));
    if (!valid)
        failures_.push_back("message " + Quoted(request.Text) + " has no button for answer " +
                            std::to_string(e->Answer));
    return e->Answer;
}

std::optional<std::string> TModalScript::RunFileDialog(TWindow*,
                                                       const TFileDialogRequest& request) {
    files_.push_back(request);
    const bool save = request.Kind == TFileDialogRequest::TKind::Save;
    // Only the kind and the mask decide the match; the initial file name just appears in the log
    // and failure texts.
    TEntry* e = Take(
        save ? TKind::SaveFile : TKind::OpenFile,
        [&](const TEntry& x) { return x.Name.empty() || x.Name == request.Mask; },
        std::string(save ? "save file" : "open file") + " " + Quoted(request.Mask) + " name " +
            Quoted(request.FileName));
    if (e == nullptr) return std::nullopt;
    return e->Path;
}

std::optional<TFontSpec> TModalScript::RunFontDialog(TWindow*, const TFontRequest& request) {
    fonts_.push_back(request);
    // Any font request matches when a font entry is next; the requested face is only logged.
    TEntry* e = Take(
        TKind::Font, [](const TEntry&) { return true; }, "font " + Quoted(request.Font.FaceName));
    if (e == nullptr) return std::nullopt;
    return e->FontAnswer;
}

void TModalScript::RunHelp(TWindow*, const std::string& path) {
    // Help gives no answer back, so the result of Take is ignored; its effect is the log line, the
    // advance of next_ or the recorded failure.
    Take(
        TKind::Help, [&](const TEntry& x) { return x.Name.empty() || x.Name == path; },
        "help " + Quoted(path));
}

} // namespace lw
