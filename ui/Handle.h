#pragma once
// RAII owners of window, menu, icon and GDI handles, and the scopes of a borrowed or painted DC,
// over the one template of base/Handle.h. Copies are deleted.
#include <windows.h>
#include <commctrl.h>
#include <shtypes.h>

#include "base/Handle.h"

namespace ui {

inline void DeleteGdi(HGDIOBJ h) noexcept { ::DeleteObject(h); }

using base::NullTraits;
using base::Unique;
using UniqueBrush = Unique<NullTraits<HBRUSH, &DeleteGdi>>;
using UniquePen = Unique<NullTraits<HPEN, &DeleteGdi>>;
using UniqueBitmap = Unique<NullTraits<HBITMAP, &DeleteGdi>>;
using UniqueDC = Unique<NullTraits<HDC, &::DeleteDC>>;
using UniqueMenu = Unique<NullTraits<HMENU, &::DestroyMenu>>;
using UniqueIcon = Unique<NullTraits<HICON, &::DestroyIcon>>;
using UniqueHwnd = Unique<NullTraits<HWND, &::DestroyWindow>>;
using UniqueImageList = Unique<NullTraits<HIMAGELIST, &::ImageList_Destroy>>;
using UniqueIdList = Unique<NullTraits<PIDLIST_ABSOLUTE, &::CoTaskMemFree>>;

// A device context borrowed from a window (its client area, or the whole window with its
// frame), given back on scope exit.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd, bool wholeWindow = false) noexcept
        : hwnd_(hwnd), dc_(wholeWindow ? ::GetWindowDC(hwnd) : ::GetDC(hwnd)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() { if (dc_) ::ReleaseDC(hwnd_, dc_); }
    HDC get() const noexcept { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// An object selected into a DC for a scope; the previous one is put back.
class SelectObjectScope {
public:
    SelectObjectScope(HDC dc, HGDIOBJ obj) noexcept : dc_(dc), old_(::SelectObject(dc, obj)) {}
    SelectObjectScope(const SelectObjectScope&) = delete;
    SelectObjectScope& operator=(const SelectObjectScope&) = delete;
    ~SelectObjectScope() { ::SelectObject(dc_, old_); }

private:
    HDC dc_;
    HGDIOBJ old_;
};

class PaintScope {
public:
    explicit PaintScope(HWND hwnd) noexcept : hwnd_(hwnd) { dc_ = ::BeginPaint(hwnd, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { ::EndPaint(hwnd_, &ps_); }
    HDC dc() const noexcept { return dc_; }
    const RECT& area() const noexcept { return ps_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

} // namespace ui
