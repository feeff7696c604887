#include "view/oxs_commands.h"

#include "oxs/oxs_export.h"
#include "oxs/oxs_format.h"
#include "oxs/oxs_import.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/text_rasteriser.h"
#include "view/design_window.h"
#include "view/file_commands.h"

namespace lw {

namespace {

void ShowNotes(TDesignWindow& window, const std::vector<std::string>& notes, const char* caption) {
    if (notes.empty()) return;
    std::string text;
    for (const std::string& n : notes)
        text += (text.empty() ? "" : "\n") + n;
    MessageBox(&window, text, caption, MB_OK | MB_ICONINFORMATION);
}

// The design's file name with ".oxs" for ".tpz", or empty while untitled.
std::string ExportName(const TDesignWindow& window) {
    std::string name = window.FileName;
    if (name.empty()) return name;
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + ".oxs";
}

std::string MergeQuestion(int colours) {
    return "The chart has " + std::to_string(colours) + " colours; a design holds at most " +
           std::to_string(kMaxOxsColours) + ".\n\nKeep the " + std::to_string(kMaxOxsColours) +
           " most used and merge each of the other " + std::to_string(colours - kMaxOxsColours) +
           " into the nearest of them?";
}

} // namespace

void ExportOxsCommand(TDesignWindow& window) {
    const auto path = SaveFileDialog(&window, kOxsFileMask, ExportName(window));
    if (!path) return;
    TOxsExportResult result;
    {
        TWaitCursor wait;
        result = ExportOxs(window.Design(), window.Palette(), PlatformTextSource(), *path, {},
                           window.FabricCount);
    }
    if (!result.Ok) {
        MessageBox(&window, result.Message, kExportOxsFailedCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowNotes(window, result.Notes, kExportOxsCaption);
}

void ImportOxsCommand(TDesignWindow& window) {
    if (!CloseQuery(window)) return;
    const auto path = OpenFileDialog(&window, kOxsFileMask);
    if (!path) return;
    TOxsImportResult result;
    TOxsImportOptions options;
    for (;;) {
        {
            TWaitCursor wait;
            result = LoadOxs(window.Design(), window.Palette(), *path, options);
            if (result.Ok) window.Palette().AnnounceChange(&window);
        }
        if (result.Ok || !result.Colours || options.MergeColours) break;
        if (MessageBox(&window, MergeQuestion(result.Colours), kImportOxsCaption,
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        options.MergeColours = true;
    }
    if (!result.Ok) {
        MessageBox(&window, result.Message, kImportOxsFailedCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // No design file yet: Save asks for a name instead of writing over the OXS file.
    ShowReplacedDesign(window, {});
    window.PaletteWindow().Invalidate(true);
    ShowNotes(window, result.Notes, kImportOxsCaption);
}

} // namespace lw
