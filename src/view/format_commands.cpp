#include "view/format_commands.h"

#include <algorithm>

#include "formats/file_formats.h"
#include "platform/core/text_rasteriser.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "resources/menu_100.h"
#include "view/command_table.h"
#include "view/design_window.h"
#include "view/file_commands.h"

namespace lw {

namespace {

void ShowNotes(TDesignWindow& window, const std::vector<std::string>& notes,
               const std::string& caption) {
    if (notes.empty()) return;
    std::string text;
    for (const std::string& n : notes)
        text += (text.empty() ? "" : "\n") + n;
    MessageBox(&window, text, caption, MB_OK | MB_ICONINFORMATION);
}

// The design's file name with the format's extension for ".tpz", or empty
// while untitled.
std::string ExportName(const TDesignWindow& window, const TFileFormat& format) {
    std::string name = window.FileName;
    if (name.empty()) return name;
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + "." + format.Extensions().front();
}

std::string MergeQuestion(int colours) {
    return "The chart has " + std::to_string(colours) + " colours; a design holds at most " +
           std::to_string(kMaxDesignColours) + ".\n\nKeep the " +
           std::to_string(kMaxDesignColours) + " most used and merge each of the other " +
           std::to_string(colours - kMaxDesignColours) + " into the nearest of them?";
}

} // namespace

void ExportFormatCommand(TDesignWindow& window, const TFileFormat& format) {
    const auto path = SaveFileDialog(&window, FormatFileMask(format), ExportName(window, format));
    if (!path) return;
    TFormatResult result;
    {
        TWaitCursor wait;
        TFormatWriteOptions options;
        options.FabricCount = window.FabricCount;
        result =
            format.Write(window.Design(), window.Palette(), PlatformTextSource(), *path, options);
    }
    if (!result.Ok) {
        MessageBox(&window, result.Message, "Cannot Export " + format.Name(),
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowNotes(window, result.Notes, "Export " + format.Name());
}

void ImportFormatCommand(TDesignWindow& window, const TFileFormat& format) {
    if (!CloseQuery(window)) return;
    const auto path = OpenFileDialog(&window, FormatFileMask(format));
    if (!path) return;
    TFormatResult result;
    TFormatReadOptions options;
    for (;;) {
        {
            TWaitCursor wait;
            result = ImportDesign(format, window.Design(), window.Palette(), *path, options);
            if (result.Ok) window.Palette().AnnounceChange(&window);
        }
        if (result.Ok || !result.Colours || options.MergeColours) break;
        if (MessageBox(&window, MergeQuestion(result.Colours), "Import " + format.Name(),
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        options.MergeColours = true;
    }
    if (!result.Ok) {
        MessageBox(&window, result.Message, "Cannot Import " + format.Name(),
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // No design file yet: Save asks for a name instead of writing over the imported file.
    ShowReplacedDesign(window, {});
    window.PaletteWindow().Invalidate(true);
    ShowNotes(window, result.Notes, "Import " + format.Name());
}

void AddFormatMenuItems(TMenuTemplate& menu) {
    for (TMenuItemTemplate& popup : menu.Popups) {
        auto at =
            std::find_if(popup.Items.begin(), popup.Items.end(),
                         [](const TMenuItemTemplate& item) { return item.Command == cmImport; });
        if (at == popup.Items.end()) continue;
        ++at;
        for (const TFormatRow& row : FormatRows()) {
            if (row.ExportCommand)
                at = popup.Items.insert(at, MenuItem(row.ExportItem, row.ExportCommand)) + 1;
            if (row.ImportCommand)
                at = popup.Items.insert(at, MenuItem(row.ImportItem, row.ImportCommand)) + 1;
        }
        return;
    }
}

void AddFormatCommands(TCommandTable& table) {
    for (const TFormatRow& row : FormatRows()) {
        const TFileFormat* format = &row.Format;
        if (row.ExportCommand)
            table.Add(CommandRow(row.ExportCommand, [format](TDesignWindow& window) {
                ExportFormatCommand(window, *format);
            }));
        if (row.ImportCommand)
            table.Add(CommandRow(row.ImportCommand, [format](TDesignWindow& window) {
                ImportFormatCommand(window, *format);
            }));
    }
}

} // namespace lw
