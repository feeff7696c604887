#pragma once
// THE MODAL SEAM. Every modal run of the program goes through the installed
// TModalRunner: TDialog::Execute, MessageBox, FileDialog, ChooseFont and
// ShowHelp. By default that is the Qt runner (real dialogs, nested event
// loops). Tests install a TModalScript (modal_script.h), which answers from
// a list of expected modals and records anything unexpected as a failure.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_dialog.h"
#include "platform/font_dialog.h"
#include "platform/message_box.h"

namespace lw {

class TDialog;
class TWindow;

class TModalRunner {
public:
    virtual ~TModalRunner() = default;
    // Runs the dialog modally (building it, SetupWindow, the user, EndDialog)
    // and returns its result.
    virtual int32_t RunDialog(TDialog& dialog) = 0;
    virtual int32_t RunMessageBox(TWindow* owner, const TMessageBoxRequest& request) = 0;
    virtual std::optional<std::string> RunFileDialog(TWindow* owner,
                                                     const TFileDialogRequest& request) = 0;
    virtual std::optional<TFontSpec> RunFontDialog(TWindow* owner, const TFontRequest& request) = 0;
    virtual void RunHelp(TWindow* owner, const std::string& path) = 0;
};

// The runner now in force.
TModalRunner& ModalRunner();
// The real one, on Qt.
TModalRunner& QtModalRunner();

// Installs a runner for the scope's life (scopes nest; the previous one comes
// back at the end).
class TModalRunnerScope {
public:
    explicit TModalRunnerScope(TModalRunner& runner);
    ~TModalRunnerScope();
    TModalRunnerScope(const TModalRunnerScope&) = delete;
    TModalRunnerScope& operator=(const TModalRunnerScope&) = delete;

private:
    TModalRunner* previous_;
};

// How many modal runs are in progress (nested), for code that must not act
// while one is open.
int32_t ModalDepth();

} // namespace lw
