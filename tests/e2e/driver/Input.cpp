/*
 * Acts on windows by messages: clicks and keys go through Post, which throws when the message
 * cannot be queued and otherwise returns before the target reacts, while the text set by SetText
 * is in place on return.
 */
#include "Input.h"

#include "DriverError.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

void Post(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!::PostMessageW(hwnd, msg, wp, lp)) throw DriverError("cannot post message " + std::to_string(msg));
}

// Builds lParam as a real key message carries it: repeat count 1, scan code from bit 16, Alt in
// bit 29, and for a release the previous state and transition in bits 30 and 31. With scan code
// 0x1C, a press gives 0x001C0001 and a release 0xC01C0001.
LPARAM KeyData(UINT vk, bool up, bool alt) {
    LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    LPARAM data = 1 | scan;
    if (alt) data |= 1 << 29;
    if (up) data |= (1u << 30) | (1u << 31);
    return data;
}

} // namespace

void Click(HWND button) {
    if (!button) throw DriverError("click on no window");
    if (!Visible(button)) throw DriverError(L"click on a hidden control \"" + Text(button) + L"\"");
    if (!Enabled(button)) throw DriverError(L"click on a disabled control \"" + Text(button) + L"\"");
    Post(button, BM_CLICK, 0, 0);
}

void SetText(HWND edit, const std::wstring& text) {
    if (!SendChecked(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()))) {
        throw DriverError("WM_SETTEXT refused");
    }
}

void TypeChars(HWND target, const std::wstring& text) {
    for (wchar_t c : text) Post(target, WM_CHAR, c, 1);
}

void PressKey(HWND target, UINT vk) {
    Post(target, WM_KEYDOWN, vk, KeyData(vk, false, false));
    Post(target, WM_KEYUP, vk, KeyData(vk, true, false));
}

void PressAltKey(HWND target, UINT vk, wchar_t ch) {
    Post(target, WM_SYSKEYDOWN, vk, KeyData(vk, false, true));
    if (ch) Post(target, WM_SYSCHAR, ch, KeyData(vk, false, true));
    Post(target, WM_SYSKEYUP, vk, KeyData(vk, true, true));
}

} // namespace e2e
