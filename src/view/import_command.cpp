#include "view/import_command.h"

#include <algorithm>

#include "images/picture_import.h"
#include "model/design_ops.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "render/cell_images.h"
#include "resources/menu_100.h"
#include "view/command_table.h"
#include "view/design_size_dialog.h"
#include "view/design_window.h"
#include "view/file_commands.h"
#include "view/import_preview_dialog.h"
#include "view/max_colours_dialog.h"

namespace lw {

namespace {

void ShowLoadError(TDesignWindow& window, const std::string& text) {
    MessageBox(&window, text, kLoadErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

// The confirmed import replaces the design: a new design of the chosen size
// with the pattern's stitches.
void ReplaceWithPattern(TDesignWindow& window, int preset, const TImportPattern& pattern, int n,
                        int fabricCount) {
    TDesign& design = window.Design();
    TWaitCursor wait;
    if (preset != design.Preset) {
        std::string error;
        if (!SetDesignSize(design, preset, &error)) {
            MessageBox(&window, "The design size could not be changed: " + error, kProgramTitle,
                       MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    ClearForNewDesign(window);
    window.DesignSizeChanged();
    if (n > kStartCellCacheTop) window.CellImages().CellCacheTop = static_cast<int16_t>(n);
    ApplyImportPattern(pattern, n, design, window.Palette(), &window);
    design.Fabric.Count = fabricCount; // the count the preview's sizes were for
    if (!window.CellImages().RebuildCellCache(&design)) window.ShowOutOfMemory();
    window.PaletteWindow().Invalidate(true);
    window.Invalidate(true);
    window.PlaceInfoWindow();
}

} // namespace

void ImportPicture(TDesignWindow& window) {
    // The save question comes first, but the design stays as it is until
    // the import is confirmed.
    if (!CloseQuery(window)) return;
    const auto path = OpenFileDialog(&window, "*.*");
    if (!path) return;

    TDecodedPicture decoded;
    {
        TWaitCursor wait;
        decoded = DecodePictureFile(*path);
    }
    if (!decoded.Ok()) {
        ShowLoadError(window, PictureErrorText(decoded));
        return;
    }
    const TRgbPicture& picture = decoded.Picture;
    const int preset =
        ChooseDesignSize(window, PreselectedPreset(picture.Width, picture.Height) + 1);
    if (preset < 0) return;
    // The answers are kept for the next import once this one is made.
    int16_t answer = window.MaxColours;
    if (!RunMaxColoursDialog(&window, answer)) return;
    int n = std::min<int>(answer, kMaxImportColours);

    const TSizePreset size = SizePresets[size_t(preset)];
    TImportOptions choices = window.ImportChoices;
    choices.Crop.reset();
    TImportPattern pattern;
    if (!RunImportPreview(&window, picture, size.Width, size.Height, window.Palette(), n, choices,
                          pattern))
        return;
    window.MaxColours = static_cast<int16_t>(n);
    window.ImportChoices = choices;
    if (pattern.Empty()) {
        window.ShowOutOfMemory();
        return;
    }
    ReplaceWithPattern(window, preset, pattern, n, choices.FabricCount);
}

void AddImportCommands(TCommandTable& table) {
    table.Add(CommandRow(cmImport, ImportPicture));
}

} // namespace lw
