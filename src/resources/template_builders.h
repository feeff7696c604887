#pragma once
// Short forms of MakeControl for the controls the dialog templates use most,
// in the template's units. The sizes every template shares are fixed here
// (text lines 10 high; edits, radio buttons and check boxes 12); what differs
// from dialog to dialog is always given.
#include <string>

#include "platform/templates/dialog_template.h"

namespace lw::controls {

inline TControlTemplate Text(std::string text, int32_t x, int32_t y, int32_t w, int32_t h = 10,
                             TTextAlign align = TTextAlign::Left, int32_t id = -1) {
    TControlTemplate c = MakeControl(TControlKind::Static, id, std::move(text), x, y, w, h);
    c.Align = align;
    return c;
}

// `maxLength` 0: no limit.
inline TControlTemplate Edit(int32_t id, int32_t x, int32_t y, int32_t w, int32_t maxLength) {
    TControlTemplate c = MakeControl(TControlKind::Edit, id, "", x, y, w, 12);
    c.MaxLength = maxLength;
    return c;
}

inline TControlTemplate Radio(int32_t id, std::string text, int32_t x, int32_t y, int32_t w,
                              bool startsGroup) {
    TControlTemplate c = MakeControl(TControlKind::RadioButton, id, std::move(text), x, y, w, 12);
    c.Group = startsGroup;
    return c;
}

inline TControlTemplate Check(int32_t id, std::string text, int32_t x, int32_t y, int32_t w) {
    return MakeControl(TControlKind::CheckBox, id, std::move(text), x, y, w, 12);
}

inline TControlTemplate Frame(std::string title, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t id = -1) {
    return MakeControl(TControlKind::GroupBox, id, std::move(title), x, y, w, h);
}

inline TControlTemplate Button(int32_t id, std::string text, int32_t x, int32_t y, int32_t w,
                               int32_t h, bool isDefault) {
    TControlTemplate c = MakeControl(TControlKind::PushButton, id, std::move(text), x, y, w, h);
    c.Default = isDefault;
    return c;
}

} // namespace lw::controls
