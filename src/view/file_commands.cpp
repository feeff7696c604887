#include "view/file_commands.h"

#include "model/design_file.h"
#include "model/design_ops.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "resources/menu_100.h"
#include "view/command_table.h"
#include "view/design_window.h"
#include "view/view_commands.h"
#include "view/window_autosave.h"

namespace lw {

bool CloseQuery(TDesignWindow& window) {
    if (!window.Design().Modified) return true;
    const int32_t answer =
        MessageBox(&window, kSaveQuestion, kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
        SaveDesignCommand(window);
        return !window.Design().Modified;
    }
    return answer == IDNO;
}

void NewDesign(TDesignWindow& window) {
    if (!CloseQuery(window)) return;
    ClearForNewDesign(window);
}

void ClearForNewDesign(TDesignWindow& window) {
    ClearDesign(window.Design());
    if (window.Autosave()) window.Autosave()->DesignSettled();
    // The history describes the old design's cells and lines.
    if (window.UndoManager()) window.UndoManager()->OnDesignReplaced();
    window.DropSelection(); // the block and the selection were the old design's
    window.Invalidate(true);
    window.PlaceInfoWindow();
}

bool LoadDesignInto(TDesignWindow& window, const std::string& path) {
    TFileResult result;
    {
        TWaitCursor wait;
        auto askLaterVersion = [&window] {
            return MessageBox(&window, kLaterVersionText, kLaterVersionCaption,
                              MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
        };
        result = LoadDesign(window.Design(), window.Palette(), path, askLaterVersion, &window);
    }
    if (!result.Ok) {
        // Cancel on the version question is the user's own choice: no message.
        if (!result.Cancelled)
            MessageBox(&window, result.Message, kOpenFailedCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ShowReplacedDesign(window, path);
    return true;
}

void ShowReplacedDesign(TDesignWindow& window, const std::string& fileName) {
    if (window.UndoManager()) window.UndoManager()->OnDesignReplaced();
    window.DropSelection();
    window.FileName = fileName;
    const int preset = window.Design().Preset;
    for (int32_t command = cmSizeFirst; command <= cmSizeLast; ++command)
        window.CheckMenuItem(command, command == cmSizeFirst + preset);
    window.UpdateScroller();
    window.Invalidate(true);
    window.PlaceInfoWindow();
}

std::string OutsideHistory(TDesignWindow& window) {
    const TDesignPalette& palette = window.Palette();
    const TDesign& design = window.Design();
    std::string bytes;
    auto add = [&bytes](const auto& part) {
        bytes.append(reinterpret_cast<const char*>(part.data()), sizeof part);
    };
    add(palette.Colours);
    add(palette.Names);
    add(palette.Symbols);
    bytes.append(design.DesignTitle, sizeof design.DesignTitle);
    return bytes;
}

void MarkDesignSaved(TDesignWindow& window) {
    if (window.UndoManager() && !window.Design().Modified)
        window.UndoManager()->MarkSaved(OutsideHistory(window));
}

void OpenDesign(TDesignWindow& window) {
    if (!CloseQuery(window)) return;
    if (const auto path = OpenFileDialog(&window, kDesignFileMask)) {
        if (LoadDesignInto(window, *path)) {
            MarkDesignSaved(window);
            if (window.Autosave()) window.Autosave()->DesignSettled();
        }
    }
    Zoom(window, kStartZoomLevel);
}

namespace {

bool SaveTo(TDesignWindow& window, const std::string& path) {
    TFileResult result;
    {
        TWaitCursor wait;
        result = SaveDesign(window.Design(), window.Palette(), path);
    }
    if (!result.Ok) {
        MessageBox(&window, result.Message, kSaveFailedCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    MarkDesignSaved(window);
    if (window.Autosave()) window.Autosave()->DesignSettled();
    return true;
}

} // namespace

bool SaveDesignCommand(TDesignWindow& window) {
    if (window.Design().Untitled || window.FileName.empty()) return SaveDesignAs(window);
    return SaveTo(window, window.FileName);
}

bool SaveDesignAs(TDesignWindow& window) {
    const std::string start = window.Design().Untitled ? std::string() : window.FileName;
    const auto path = SaveFileDialog(&window, kDesignFileMask, start);
    if (!path) return false;
    if (!SaveTo(window, *path)) return false;
    window.FileName = *path;
    return true;
}

void AddFileCommands(TCommandTable& table) {
    table.Add({CommandRow(cmNew, NewDesign), CommandRow(cmOpen, OpenDesign),
               CommandRow(cmSave, SaveDesignCommand), CommandRow(cmSaveAs, SaveDesignAs),
               CommandRow(cmExit, [](TDesignWindow& window) { window.CloseWindow(); })});
}

} // namespace lw
