#include "view/menu_accelerators.h"

#include "resources/menu_100.h"

namespace lw {

namespace {

constexpr uint32_t kCtrl = MK_CONTROL;
constexpr uint32_t kCtrlShift = MK_CONTROL | MK_SHIFT;

TAccelerator Ctrl(char letter) {
    return {int32_t(letter), kCtrl};
}

void AddTo(std::vector<TMenuItemTemplate>& items) {
    for (TMenuItemTemplate& item : items) {
        if (item.Kind == TMenuItemTemplate::TKind::Popup) AddTo(item.Items);
        if (item.Kind != TMenuItemTemplate::TKind::Item) continue;
        for (const TCommandKeys& entry : MenuAcceleratorTable())
            if (entry.Command == item.Command) item.Accelerators = entry.Keys;
    }
}

} // namespace

const std::vector<TCommandKeys>& MenuAcceleratorTable() {
    static const std::vector<TCommandKeys> table = {
        {cmNew, {Ctrl('N')}},
        {cmOpen, {Ctrl('O')}},
        {cmSave, {Ctrl('S')}},
        {cmSaveAs, {{'S', kCtrlShift}}},
        {cmPrint, {Ctrl('P')}},
        {cmExit, {Ctrl('Q')}},
        // '+' is Shift+'=' on most layouts, and the keypad has its own.
        {cmZoomIn,
         {{VK_ADD, kCtrl}, {VK_ADD, kCtrlShift}, {VK_OEM_PLUS, kCtrl}, {VK_OEM_PLUS, kCtrlShift}}},
        {cmZoomOut, {{VK_SUBTRACT, kCtrl}}},
        {cmUndo, {Ctrl('Z')}},
        {cmRedo, {{'Z', kCtrlShift}, Ctrl('Y')}},
        {cmBlockCut, {Ctrl('X')}},
        {cmBlockCopy, {Ctrl('C')}},
        {cmBlockPaste, {Ctrl('V')}},
        {cmHelpIndex, {{VK_F1, 0}}},
    };
    return table;
}

void AddMenuAccelerators(TMenuTemplate& menu) {
    AddTo(menu.Popups);
}

} // namespace lw
