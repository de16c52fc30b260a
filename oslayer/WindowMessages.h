// Window message numbers and the packing of their parameters, kept as the game's host numbers them because
// the game's code tests and posts these numbers itself.
#pragma once

#include <cstdint>

namespace os {

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_MOVE = 0x0003;          // lparam: the client area's new corner (x low word, y high)
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1; // a press on the caption; wparam: what was hit
constexpr uintptr_t HTCAPTION = 2;            // the caption's bar
constexpr uintptr_t HTCLOSE = 20;             // its close box
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104; // a key pressed while Alt is held
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_CTLCOLOREDIT = 0x0133; // wparam: the edit control's id; answer: its text colour
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_PARENTNOTIFY = 0x0210; // wparam low word: the child's mouse message; lparam: point
constexpr uint32_t WM_KICKIDLE = 0x036A;     // the class library's idle call while a modal loop waits
constexpr uint32_t WM_USER = 0x0400;         // the first number free for the game's private messages

// Notices of an edit control to its parent, as WM_COMMAND with the control id in the low word of wparam,
// the notice in the high word, and the control's receiver id in lparam.
constexpr uint32_t EN_UPDATE = 0x0400; // the text changed and is about to be shown
constexpr uintptr_t MakeCommandWParam(uint32_t id, uint32_t notice)
{
    return static_cast<uintptr_t>((id & 0xFFFF) | ((notice & 0xFFFF) << 16));
}

// Mouse message wparam: the buttons and modifiers held.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

// Mouse message lparam: x in the low 16 bits, y in the high 16 bits, both signed.
constexpr intptr_t MakeMouseLParam(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                                 ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}
constexpr int MouseX(intptr_t lParam)
{
    return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
}
constexpr int MouseY(intptr_t lParam)
{
    return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}

// Key message lparam: repeat count 1, bit 30 the previous state, bit 31 set for a release.
constexpr intptr_t kKeyDownLParam = 0x00000001;
constexpr intptr_t kKeyRepeatLParam = 0x40000001;
constexpr intptr_t kKeyUpLParam = static_cast<intptr_t>(0xC0000001u);

} // namespace os
