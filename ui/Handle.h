#pragma once
// RAII owners for every handle kind the program touches. Copies are deleted.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shtypes.h>
#include <utility>

namespace ui {

template <class Traits>
class Unique {
public:
    using Type = typename Traits::Type;
    Unique() noexcept = default;
    explicit Unique(Type h) noexcept : h_(h) {}
    Unique(Unique&& o) noexcept : h_(o.release()) {}
    Unique& operator=(Unique&& o) noexcept { reset(o.release()); return *this; }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { reset(); }

    Type get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::Invalid(); }
    Type release() noexcept { return std::exchange(h_, Traits::Invalid()); }
    void reset(Type h = Traits::Invalid()) noexcept {
        Type old = std::exchange(h_, h);
        if (old != Traits::Invalid()) Traits::Close(old);
    }
    // Closes what is held and hands out the slot for an API that writes a new handle.
    Type* put() noexcept { reset(); return &h_; }

private:
    Type h_ = Traits::Invalid();
};

template <class T, auto CloseFn>
struct NullTraits {
    using Type = T;
    static constexpr T Invalid() noexcept { return nullptr; }
    static void Close(T h) noexcept { CloseFn(h); }
};

struct FindTraits {
    using Type = HANDLE;
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::FindClose(h); }
};

struct FileTraits {
    using Type = HANDLE;
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};

inline void DeleteGdi(HGDIOBJ h) noexcept { ::DeleteObject(h); }

using UniqueHandle = Unique<NullTraits<HANDLE, &::CloseHandle>>;
using UniqueFile = Unique<FileTraits>;
using UniqueFind = Unique<FindTraits>;
using UniqueBrush = Unique<NullTraits<HBRUSH, &DeleteGdi>>;
using UniquePen = Unique<NullTraits<HPEN, &DeleteGdi>>;
using UniqueBitmap = Unique<NullTraits<HBITMAP, &DeleteGdi>>;
using UniqueDC = Unique<NullTraits<HDC, &::DeleteDC>>;
using UniqueMenu = Unique<NullTraits<HMENU, &::DestroyMenu>>;
using UniqueIcon = Unique<NullTraits<HICON, &::DestroyIcon>>;
using UniqueHwnd = Unique<NullTraits<HWND, &::DestroyWindow>>;
using UniqueModule = Unique<NullTraits<HMODULE, &::FreeLibrary>>;
using UniqueImageList = Unique<NullTraits<HIMAGELIST, &::ImageList_Destroy>>;
// What the shell and COM hand out from CoTaskMemAlloc: texts and item ID lists.
using UniqueCoTaskString = Unique<NullTraits<wchar_t*, &::CoTaskMemFree>>;
using UniqueIdList = Unique<NullTraits<PIDLIST_ABSOLUTE, &::CoTaskMemFree>>;
// What the system hands out from LocalAlloc (FormatMessage, CryptProtectData).
template <class T>
using UniqueLocal = Unique<NullTraits<T*, &::LocalFree>>;

// Both handles of a started process; the process handle is closed first.
class UniqueProcessInformation {
public:
    UniqueProcessInformation() noexcept = default;
    UniqueProcessInformation(UniqueProcessInformation&& o) noexcept : pi_(std::exchange(o.pi_, {})) {}
    UniqueProcessInformation& operator=(UniqueProcessInformation&& o) noexcept {
        if (this != &o) {
            reset();
            pi_ = std::exchange(o.pi_, {});
        }
        return *this;
    }
    UniqueProcessInformation(const UniqueProcessInformation&) = delete;
    UniqueProcessInformation& operator=(const UniqueProcessInformation&) = delete;
    ~UniqueProcessInformation() { reset(); }
    PROCESS_INFORMATION* put() noexcept { reset(); return &pi_; }
    const PROCESS_INFORMATION& get() const noexcept { return pi_; }
    void reset() noexcept {
        if (pi_.hProcess) ::CloseHandle(pi_.hProcess);
        if (pi_.hThread) ::CloseHandle(pi_.hThread);
        pi_ = {};
    }

private:
    PROCESS_INFORMATION pi_{};
};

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
