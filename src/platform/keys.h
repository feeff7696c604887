#pragma once
// Key codes and mouse key-state flags of our own, numbered like the Windows
// virtual keys so that code written against those reads the same. Letters are
// 'A'..'Z' and digits '0'..'9' (their upper-case character codes).
#include <cstdint>

namespace lw {

enum TVirtualKey : int32_t {
    VK_NONE = 0,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12, // Alt
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21, // Page Up
    VK_NEXT = 0x22,  // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_0 = 0x30, // .. VK_0 + 9
    VK_A = 0x41, // .. VK_A + 25
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,       // .. VK_F1 + 11 (F12)
    VK_OEM_PLUS = 0xBB, // the '=' key ('+' with Shift on most layouts)
};

// Key-state flags passed with mouse and key messages (MK_* of Windows).
enum TKeyState : uint32_t {
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10,
    MK_ALT = 0x20,
};

} // namespace lw
