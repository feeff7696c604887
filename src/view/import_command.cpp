#include "view/import_command.h"

#include "images/picture_import.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "render/cell_images.h"
#include "resources/menu_100.h"
#include "view/command_table.h"
#include "view/design_size_dialog.h"
#include "view/design_window.h"
#include "view/file_commands.h"
#include "view/max_colours_dialog.h"

namespace lw {

namespace {

void ShowLoadError(TDesignWindow& window, const std::string& text) {
    MessageBox(&window, text, kLoadErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void ImportPicture(TDesignWindow& window) {
    TDesign& design = window.Design();
    NewDesign(window);
    if (design.Modified) return; // the save question was cancelled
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
    RunDesignSizeDialog(window, PreselectedPreset(picture.Width, picture.Height) + 1);
    // Something else changed the design meanwhile: leave it alone.
    if (design.Modified) return;

    RunMaxColoursDialog(&window, window.MaxColours);
    // Closed without an answer before any import had given one.
    if (window.MaxColours < 1) return;
    if (window.MaxColours > kMaxImportColours) window.MaxColours = kMaxImportColours;
    const int n = window.MaxColours;
    if (n > kStartCellCacheTop) window.CellImages().CellCacheTop = static_cast<int16_t>(n);

    std::vector<uint8_t> bmp;
    bool imported = false;
    {
        TWaitCursor wait;
        bmp = MakeImportBmp(picture, design.DesignWidth, design.DesignHeight, n);
        imported = !bmp.empty() && ApplyImportBmp(bmp, n, design, window.Palette(), &window);
        if (imported) window.CellImages().RebuildCellCache(&design);
    }
    if (bmp.empty()) {
        window.ShowOutOfMemory();
        return;
    }
    if (!imported) {
        ShowLoadError(window, kFormatNotRecognised);
        return;
    }
    window.PaletteWindow().Invalidate(true);
    window.Invalidate(true);
    window.PlaceInfoWindow();
}

void AddImportCommands(TCommandTable& table) {
    table.Add(CommandRow(cmImport, ImportPicture));
}

} // namespace lw
