#pragma once
// Dialog templates: plain data from which the platform builds a dialog
// (platform/dialog.h, TDialog). The program's dialog resources
// (src/resources/) are written as such, so they need nothing of the
// platform's windows. Also the standard dialog results and control ids, and
// the notification codes that the controls send.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/geometry.h"

namespace lw {

// Dialog results and standard control ids (Windows numbering).
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

// Notification codes (Windows numbering).
inline constexpr int32_t BN_CLICKED = 0;
inline constexpr int32_t LBN_SELCHANGE = 1;
inline constexpr int32_t LBN_DBLCLK = 2;
inline constexpr int32_t EN_CHANGE = 0x0300;

enum class TControlKind {
    PushButton,
    RadioButton,
    CheckBox,
    Static,   // a line of text
    Edit,     // single-line edit
    ListBox,  // single selection, not sorted unless Sorted
    GroupBox, // a frame with a title around other controls
    HorizontalRule,
    VerticalRule,
    HorizontalScrollBar, // a slider
    VerticalScrollBar,
    OwnerDraw, // a TBitmap-backed area the dialog draws (DrawItem)
    Picture,   // shows a TBitmap given with SetPicture
};

enum class TTextAlign { Left, Centre, Right };

struct TControlTemplate {
    TControlKind Kind = TControlKind::Static;
    int32_t Id = -1; // -1 for controls nobody addresses; ids need not be unique then
    std::string Text;
    TRect Bounds;         // in the template's units (see TDialogTemplate::DialogUnits)
    bool Default = false; // push button: Enter presses it
    bool Group = false;   // radio button: starts a new group (a group also ends at any
                          // control that is not a radio button)
    bool Disabled = false;
    bool Hidden = false;
    TTextAlign Align = TTextAlign::Left; // static and edit text
    int32_t MaxLength = 0;               // edit: at most this many characters (0: no limit)
    bool Numeric = false;                // edit: digits only
    bool Sorted = false;                 // list box: items kept in text order
    bool OwnerDrawItems = false;         // list box: DrawListItem draws each item
    int32_t ItemHeight = 0;     // list box with owner-drawn items: pixels per item (0: text height)
    int32_t Min = 0, Max = 100; // scroll bar range
    int32_t LineStep = 1, PageStep = 10; // scroll bar steps (arrows, page areas)
};

struct TDialogTemplate {
    std::string Name; // the resource name ("DESINFO"); modal scripts match on it
    std::string Caption;
    int32_t Width = 200; // client size, in the units below
    int32_t Height = 100;
    // true: sizes and control bounds are dialog units (x: 1/4 of the dialog
    // font's average character width, y: 1/8 of its height); false: pixels.
    bool DialogUnits = true;
    bool CloseBox = true; // a close box in the caption (it cancels)
    std::vector<TControlTemplate> Controls;
};

// A control of `kind` at (x, y), w x h, in the template's units.
inline TControlTemplate MakeControl(TControlKind kind, int32_t id, std::string text, int32_t x,
                                    int32_t y, int32_t w, int32_t h) {
    TControlTemplate c;
    c.Kind = kind;
    c.Id = id;
    c.Text = std::move(text);
    c.Bounds = TRect::FromSize(x, y, w, h);
    return c;
}

} // namespace lw
