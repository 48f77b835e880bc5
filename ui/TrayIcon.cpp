/*
 * Keeps one notification-area icon for an owner window and turns its mouse messages into
 * callbacks. Each shell call gets a structure built anew from the stored fields, in which window
 * and id together identify the icon. The last add or modify result stays in added_, so the
 * destructor deletes only an icon that the shell accepted.
 */
#include "Components.h"

#include <algorithm>
#include <shellapi.h>

namespace ui {

TrayIcon::TrayIcon(const Options& o)
    : owner_(o.owner), message_(o.callbackMessage), id_(o.id), icon_(o.icon), tip_(o.tip) {}

TrayIcon::~TrayIcon() {
    if (!added_) return;
    NOTIFYICONDATAW data = Data();
    ::Shell_NotifyIconW(NIM_DELETE, &data);
}

NOTIFYICONDATAW TrayIcon::Data() const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner_;
    data.uID = id_;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = message_;
    data.hIcon = icon_;
    // One place is left for the terminating zero, which the zeroed structure already holds: a
    // 128-character szTip takes at most 127.
    size_t n = std::min(tip_.size(), std::size(data.szTip) - 1);
    std::copy_n(tip_.data(), n, data.szTip);
    return data;
}

bool TrayIcon::Add() {
    NOTIFYICONDATAW data = Data();
    added_ = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    return added_;
}

bool TrayIcon::AddIfMissing() {
    NOTIFYICONDATAW data = Data();
    // Modifying fails only when the icon is gone (a re-created taskbar forgets every icon).
    if (::Shell_NotifyIconW(NIM_MODIFY, &data)) return added_ = true;
    return Add();
}

void TrayIcon::HandleCallback(WPARAM, LPARAM lp) {
    switch (LOWORD(lp)) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (onDoubleClick) onDoubleClick();
        break;
    case WM_RBUTTONDOWN:
        if (onRightButton) onRightButton();
        break;
    default: break;
    }
}

UINT TrayIcon::TaskbarCreatedMessage() {
    // The shell broadcasts this message when it creates the taskbar; registering the name gives
    // the number it uses in this session.
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

} // namespace ui
