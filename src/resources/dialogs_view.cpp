#include "resources/dialogs_view.h"

#include "resources/template_builders.h"

namespace lw {

using namespace controls;

TDialogTemplate AboutBoxTemplate() {
    TDialogTemplate t;
    t.Name = "ABOUTBOXB";
    t.Caption = "Lindwell";
    t.Width = 180;
    t.Height = 92;
    t.Controls = {
        MakeControl(TControlKind::Picture, idAboutIcon, "", 10, 8, 40, 40),
        Text("Lindwell", 58, 12, 112, 10),
        Text("Version 2.0", 58, 24, 112, 10),
        Text("Counted cross-stitch pattern editor", 58, 40, 120, 10),
        MakeControl(TControlKind::HorizontalRule, -1, "", 8, 56, 164, 2),
        Button(IDOK, "&Ok", 70, 66, 40, 16, true),
    };
    return t;
}

TDialogTemplate AspectTemplate() {
    TDialogTemplate t;
    t.Name = "ASPECT";
    t.Caption = "Aspect Ratio";
    t.Width = 160;
    t.Height = 104;
    t.Controls = {
        Text("Changes square grid to rectangular", 10, 8, 140),
        Text("For use with Duplicate stitch", 10, 20, 140),
        Text("X", 34, 38, 20, 10, TTextAlign::Centre),
        Text("Y", 106, 38, 20, 10, TTextAlign::Centre),
        Edit(idAspectX, 28, 50, 32, 31),
        Text(":", 74, 51, 12, 10, TTextAlign::Centre),
        Edit(idAspectY, 100, 50, 32, 31),
        Text("Use 1:1 for Lindwell", 10, 68, 140, 10, TTextAlign::Centre),
        Button(IDOK, "OK", 60, 82, 40, 16, true),
    };
    return t;
}

TDialogTemplate DesignInfoTemplate() {
    TDialogTemplate t;
    t.Name = "DESINFO";
    t.Caption = "Design Information";
    t.Width = 232;
    t.Height = 278;
    const auto right = TTextAlign::Right;
    t.Controls = {
        // Entered values and what they give.
        Text("Entered", 44, 6, 50, 10, TTextAlign::Centre),
        Text("Calculated", 104, 6, 56, 10, TTextAlign::Centre),
        Text("HPI", 8, 20, 34),
        Edit(idInfoHpi, 44, 18, 50, 31),
        Text("******", 104, 20, 56, 10, right, idInfoCalcHpi),
        Text("Width", 8, 36, 34),
        Edit(idInfoWidth, 44, 34, 50, 31),
        Text("******", 104, 36, 56, 10, right, idInfoCalcWidth),
        Text("Height", 8, 52, 34),
        Edit(idInfoHeight, 44, 50, 50, 31),
        Text("******", 104, 52, 56, 10, right, idInfoCalcHeight),
        // Units, and which stitch counts the calculation uses.
        Frame("", 168, 12, 56, 38),
        Radio(idInfoInches, "Inches", 174, 20, 46, true),
        Radio(idInfoCm, "cm", 174, 34, 46, false),
        Frame("", 168, 56, 56, 38),
        Radio(idInfoExact, "Exact", 174, 64, 46, true),
        Radio(idInfoAutocrop, "Autocrop", 174, 78, 46, false),
        // The stitch counts.
        Frame("Stitches", 8, 70, 152, 50),
        Text("Exact", 16, 84, 64, 10, TTextAlign::Centre),
        Text("Autocrop", 88, 84, 64, 10, TTextAlign::Centre),
        Text("(", 22, 100, 4),
        Text("", 26, 100, 16, 10, right, idInfoExactW),
        Text("X", 43, 100, 6, 10, TTextAlign::Centre),
        Text("", 50, 100, 16, 10, TTextAlign::Left, idInfoExactH),
        Text(")", 66, 100, 4),
        Text("(", 94, 100, 4),
        Text("", 98, 100, 16, 10, right, idInfoCropW),
        Text("X", 115, 100, 6, 10, TTextAlign::Centre),
        Text("", 122, 100, 16, 10, TTextAlign::Left, idInfoCropH),
        Text(")", 138, 100, 4),
        // The stitches beside the crosses and half stitches.
        Frame("Other stitches", 8, 124, 216, 52),
        Text("Quarter", 16, 136, 52),
        Text("", 68, 136, 36, 10, right, idInfoQuarters),
        Text("Petite", 16, 148, 52),
        Text("", 68, 148, 36, 10, right, idInfoPetites),
        Text("Tent", 16, 160, 52),
        Text("", 68, 160, 36, 10, right, idInfoTents),
        Text("French knots", 120, 136, 56),
        Text("", 176, 136, 40, 10, right, idInfoKnots),
        Text("Beads", 120, 148, 56),
        Text("", 176, 148, 40, 10, right, idInfoBeads),
        // The design's fabric: the HPI entered above is its count.
        Frame("Fabric", 8, 180, 216, 56),
        Text("Colour", 16, 194, 40),
        MakeControl(TControlKind::ListBox, idInfoFabricColour, "", 60, 192, 110, 38),
        Text("OK keeps the HPI and the colour as the design's fabric.", 8, 240, 216),
        Button(IDOK, "OK", 72, 256, 40, 16, true),
        Button(IDCANCEL, "Cancel", 120, 256, 40, 16, false),
    };
    return t;
}

TDialogTemplate DesignSizeTemplate() {
    TDialogTemplate t;
    t.Name = "DESSIZE";
    t.Caption = "New Design Size";
    t.Width = 150;
    t.Height = 112;
    const char* labels[] = {"150 X 100", "100 X 150", "300 X 200",  "200 X 300",
                            "600 X 400", "400 X 600", "1200 X 800", "800 X 1200"};
    for (int i = 0; i < 8; ++i) {
        const int32_t x = i % 2 == 0 ? 14 : 80;
        const int32_t y = 10 + (i / 2) * 16;
        t.Controls.push_back(Radio(idSizeFirst + i, labels[i], x, y, 60, i == 0));
    }
    t.Controls.push_back(Button(IDOK, "OK", 55, 84, 40, 16, true));
    return t;
}

} // namespace lw
