#pragma once
// The window base: every window of ours, and every system control we wrap, enters here.
// Messages reach the object through one thunk, which also turns exceptions into the error box.
#include <windows.h>
#include <optional>
#include <string>

#include "Handle.h"

namespace ui {

// Bounds in 96-DPI pixels, relative to the parent's client area.
struct Bounds {
    int x = 0, y = 0, w = 0, h = 0;
};

// 0xRRGGBB, as colours are written on the web and in design documents.
constexpr COLORREF Rgb(unsigned hex) { return RGB((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF); }

class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const noexcept { return hwnd_.get(); }
    static Window* FromHandle(HWND hwnd) noexcept;
    int Id() const noexcept;

    void SetText(const std::wstring& text);
    std::wstring Text() const;
    void SetEnabled(bool enabled);
    void Show();
    void Hide();
    bool Visible() const;
    void Invalidate();

    // A notification that the parent got from this child (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
    // WM_CTLCOLOR*...). Return a value to answer it, or nothing for the default.
    virtual std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp);

    // Top-level windows that take Tab, Enter and mnemonics through IsDialogMessage.
    static bool WantsDialogKeys(HWND root) noexcept;

protected:
    Window() = default;

    // A window of our own class. Bounds are device pixels for top-level windows,
    // 96-DPI pixels (scaled) for children.
    void CreateOwn(DWORD exStyle, DWORD style, const std::wstring& text, const Bounds& b, HWND parent,
                   HMENU menuOrId, bool topLevel = false);
    // A system control, subclassed so that its messages pass HandleMessage first.
    void CreateSystem(const wchar_t* className, DWORD exStyle, DWORD style, const std::wstring& text,
                      const Bounds& b, HWND parent, int id);
    void EnableDialogKeys();

    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
    // Sends a reflected notification to the child it came from.
    std::optional<LRESULT> ReflectToChild(UINT msg, WPARAM wp, LPARAM lp);

private:
    static LRESULT CALLBACK OwnProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp) noexcept;
    void Attach(HWND hwnd);

    UniqueHwnd hwnd_;
    bool subclassed_ = false;
};

} // namespace ui
