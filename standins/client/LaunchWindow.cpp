/*
 * Shows a window with a block of text until it is closed, and asks the windows of a given process
 * to close. RunLaunchWindow lends its text to the paint handler through g_body while its message
 * loop runs. CloseClientWindows goes through the top-level windows and posts WM_CLOSE; in the
 * receiving process that destroys the window, and WM_DESTROY then ends the loop.
 */
#include "LaunchWindow.h"

#include "ui/Handle.h"

namespace client {
namespace {

const std::wstring* g_body = nullptr;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        ui::PaintScope paint(hwnd);
        HDC dc = paint.dc();
        RECT r;
        ::GetClientRect(hwnd, &r);
        ::InflateRect(&r, -12, -12);
        ::SetBkMode(dc, TRANSPARENT);
        if (g_body) ::DrawTextW(dc, g_body->c_str(), static_cast<int>(g_body->size()), &r, DT_LEFT | DT_TOP | DT_WORDBREAK);
        return 0;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

BOOL CALLBACK CloseIfOf(HWND hwnd, LPARAM pid) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    wchar_t cls[64] = {};
    ::GetClassNameW(hwnd, cls, 64);
    // Process and class must both match, so other windows of that process are left alone. Posting
    // does not wait, so a hung client cannot block the caller.
    if (owner == static_cast<DWORD>(pid) && lstrcmpW(cls, kWindowClass) == 0) ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

} // namespace

void RunLaunchWindow(const std::wstring& title, const std::wstring& body, int show) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    ::RegisterClassExW(&wc);
    // Set before the window exists, since painting may start during creation and UpdateWindow.
    g_body = &body;
    // Owned by the message loop below: WM_CLOSE reaches DefWindowProc, which destroys it.
    HWND hwnd = ::CreateWindowExW(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640,
                                  400, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return;
    ::ShowWindow(hwnd, show);
    ::UpdateWindow(hwnd);
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    g_body = nullptr;
}

void CloseClientWindows(unsigned long pid) { ::EnumWindows(CloseIfOf, static_cast<LPARAM>(pid)); }

} // namespace client
