#pragma once
// TModalScript: a modal runner for tests that answers from an ordered list of
// expected modals. Each modal the program opens must match the next entry:
// same kind, and
//  - dialog: the template's Name;
//  - message box: the text (and, when given, the caption and style);
//  - file dialog: Open or Save (and, when given, the mask);
//  - font chooser, help: the kind (help: and the path, when given).
// A match consumes the entry and gives its answer. A dialog entry really runs
// the dialog: it is built (hidden) with its controls, SetupWindow runs, then
// the entry's action may set controls or act on the live dialog (and open
// nested modals, which take the following entries), then the entry's button
// is clicked, so the dialog's own Ok/Command code runs. A dialog still open
// after that is a failure and is ended with IDCANCEL.
// A modal that matches nothing is a failure: it is recorded, nothing is
// consumed, and it answers Cancel (IDCANCEL / no file / no font). Entries not
// used by the end are failures too (Pending()). No gtest dependency; see
// tests/support/modal_script.h for the fixture helper.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/modal.h"

namespace lw {

class TModalScript : public TModalRunner {
public:
    using TDialogAction = std::function<void(TDialog&)>;

    TModalScript() = default;

    // ---- expectations, in the order the program will open them ----
    // Runs the dialog named `name`, then `act`, then clicks `closeId`.
    TModalScript& Dialog(std::string name, int32_t closeId, TDialogAction act = {});
    // Runs the dialog named `name` and `act`, which must end it (for example
    // with Click or PressEscape); the dialog's result is the answer.
    TModalScript& DialogActs(std::string name, TDialogAction act);
    TModalScript& Message(std::string text, int32_t answer);
    TModalScript& Message(std::string text, std::string caption, uint32_t style, int32_t answer);
    // path: the chosen file, or nullopt for Cancel. mask: checked when not empty.
    TModalScript& OpenFile(std::optional<std::string> path, std::string mask = {});
    TModalScript& SaveFile(std::optional<std::string> path, std::string mask = {});
    TModalScript& Font(std::optional<TFontSpec> answer);
    TModalScript& Help(std::string path = {});

    // ---- results ----
    const std::vector<std::string>& Failures() const { return failures_; }
    std::vector<std::string> Pending() const; // expectations not met yet
    bool Complete() const { return failures_.empty() && Pending().empty(); }
    // One line per modal seen, in order ("message 'Range Error': X and Y must ...").
    const std::vector<std::string>& Log() const { return log_; }
    // Requests seen, for checks on what was asked.
    const std::vector<TMessageBoxRequest>& MessagesSeen() const { return messages_; }
    const std::vector<TFileDialogRequest>& FileDialogsSeen() const { return files_; }
    const std::vector<TFontRequest>& FontsSeen() const { return fonts_; }
    // Failures and pending entries as text, empty when Complete().
    std::string Report() const;

    // ---- TModalRunner ----
    int32_t RunDialog(TDialog& dialog) override;
    int32_t RunMessageBox(TWindow* owner, const TMessageBoxRequest& request) override;
    std::optional<std::string> RunFileDialog(TWindow* owner,
                                             const TFileDialogRequest& request) override;
    std::optional<TFontSpec> RunFontDialog(TWindow* owner, const TFontRequest& request) override;
    void RunHelp(TWindow* owner, const std::string& path) override;

private:
    enum class TKind { Dialog, Message, OpenFile, SaveFile, Font, Help };
    struct TEntry {
        TKind Kind = TKind::Dialog;
        std::string Name; // dialog name, message text, file mask, help path
        std::optional<std::string> Caption;
        std::optional<uint32_t> Style;
        int32_t Answer = IDCANCEL; // dialog close id (0: the action ends it), message answer
        TDialogAction Act;
        std::optional<std::string> Path;
        std::optional<TFontSpec> FontAnswer;
    };
    static TEntry Make(TKind kind, std::string name) {
        TEntry e;
        e.Kind = kind;
        e.Name = std::move(name);
        return e;
    }
    // The next entry when it is of `kind` and `matches` it; records a failure otherwise.
    TEntry* Take(TKind kind, const std::function<bool(const TEntry&)>& matches,
                 const std::string& seen);
    static std::string Describe(const TEntry& entry);

    std::vector<TEntry> entries_;
    size_t next_ = 0;
    std::vector<std::string> failures_;
    std::vector<std::string> log_;
    std::vector<TMessageBoxRequest> messages_;
    std::vector<TFileDialogRequest> files_;
    std::vector<TFontRequest> fonts_;
};

} // namespace lw
