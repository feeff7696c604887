#include "images/ui/text_object_dialogs.h"

#include <string>

#include "images/text_objects.h"
#include "images/ui/text_input_dialog.h"
#include "render/object_font.h"

namespace lw {

std::unique_ptr<TDesignObject> MakeTextObject(TWindow* owner, int32_t x, int32_t y, uint8_t colour,
                                              TTextSource& text) {
    std::string typed;
    TLogFont font = DefaultTextFont();
    if (!RunTextInputDialog(owner, typed, kTextObjectMaxLength, font) || typed.empty())
        return nullptr;
    auto o = std::make_unique<TDesignObject>();
    o->Kind = kObjectText;
    o->Font = font;
    o->X = x;
    o->Y = y;
    o->Colour = colour;
    SetTextObjectText(*o, typed);
    o->Fresh = 1;
    SetTextObjectBox(*o, text);
    return o;
}

bool EditTextObject(TWindow* owner, TDesignObject& o, TTextSource& text) {
    std::string typed = TextObjectText(o);
    TLogFont font = o.Font;
    const bool confirmed = RunTextInputDialog(owner, typed, kTextObjectMaxLength, font);
    if (confirmed) {
        o.Font = font;
        SetTextObjectText(o, typed);
    }
    SetTextObjectBox(o, text);
    return confirmed;
}

} // namespace lw
