#include "resources/dialogs_import.h"

#include "resources/template_builders.h"

namespace lw {

using namespace controls;

TDialogTemplate MaxColoursTemplate() {
    TDialogTemplate t;
    t.Name = "INTINPUT";
    t.Caption = "Bitmap Import";
    t.Width = 142;
    t.Height = 92;
    t.Controls = {
        Text("Max Colours", 14, 22, 54),
        Edit(idMaxColours, 72, 20, 52, 10),
        Button(IDOK, "OK", 51, 60, 40, 16, true),
    };
    return t;
}

TDialogTemplate ImportPreviewTemplate() {
    TDialogTemplate t;
    t.Name = "IMPORTPREVIEW";
    t.Caption = "Import Preview";
    t.Width = 530;
    t.Height = 238;
    constexpr int32_t x = 314, w = 210;
    t.Controls = {
        MakeControl(TControlKind::OwnerDraw, idPreviewPicture, "", 6, 6, 300, 200),
        Text("", 6, 210, 300, 10, TTextAlign::Left, idPictureSize),
        Text("Click the preview to leave that colour as fabric; drag to crop.", 6, 222, 300),
        Text("Max Colours", x, 8, 60),
        Edit(idPreviewColours, x + 66, 6, 30, 3),
        Frame("Confetti cleanup", x, 22, w, 26),
        Radio(idCleanupOff, "Off", x + 6, 32, 40, true),
        Radio(idCleanupNormal, "Normal", x + 50, 32, 50, false),
        Radio(idCleanupStrong, "Strong", x + 104, 32, 50, false),
        Frame("Background", x, 52, w, 50),
        Radio(idBackgroundOff, "Stitched", x + 6, 62, 190, true),
        Radio(idBackgroundAuto, "Fabric: the colour at the border", x + 6, 74, 190, false),
        Radio(idBackgroundPicked, "Fabric: the colour picked", x + 6, 86, 190, false),
        Check(idLightDither, "Light dithering", x, 106, 100),
        Text("Fabric count", x, 124, 60),
        Edit(idFabricCount, x + 66, 122, 30, 3),
        Text("Crop X, Y, W, H", x, 140, 64),
        Edit(idCropX, x + 66, 138, 34, 5),
        Edit(idCropX + 1, x + 102, 138, 34, 5),
        Edit(idCropX + 2, x + 138, 138, 34, 5),
        Edit(idCropH, x + 174, 138, 34, 5),
    };
    for (int32_t line = 0; line < kFigureLines; ++line)
        t.Controls.push_back(
            Text("", x, 156 + 10 * line, w, 10, TTextAlign::Left, idFiguresFirst + line));
    t.Controls.push_back(Button(IDOK, "OK", x + 40, 218, 50, 14, true));
    t.Controls.push_back(Button(IDCANCEL, "Cancel", x + 110, 218, 50, 14, false));
    for (TControlTemplate& c : t.Controls)
        if (c.Kind == TControlKind::Edit) c.Numeric = true;
    return t;
}

} // namespace lw
