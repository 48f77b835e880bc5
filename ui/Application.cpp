#include "Application.h"
#include "base/Error.h"
#include "Handle.h"
#include "Window.h"

namespace ui {

std::wstring ErrorBoxText(const std::wstring& message) {
    // Codes are compared: "Failed" gains a stop because 'd' (0x64) is above '.' (0x2E), while
    // "Failed!" stays as it is ('!' is 0x21).
    if (!message.empty() && message.back() > L'.') return message + L".";
    return message;
}

namespace {

HFONT MakeFont(int dpi, int weight) {
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(8, dpi, 72);
    lf.lfWeight = weight;
    // Every text is Russian: the font mapper then takes the Cyrillic face of the same look also where
    // the ANSI code page is not Cyrillic (a Western "MS Sans Serif" has no Cyrillic and draws boxes).
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    wcscpy_s(lf.lfFaceName, L"MS Sans Serif");
    return ::CreateFontIndirectW(&lf);
}

} // namespace

Application& Application::Get() {
    static Application app;
    return app;
}

Application::Application() : instance_(::GetModuleHandleW(nullptr)) {
    WindowDC screen(nullptr);
    dpi_ = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
    if (dpi_ <= 0) dpi_ = 96;
    font_ = MakeFont(dpi_, FW_NORMAL);
    boldFont_ = MakeFont(dpi_, FW_BOLD);
}

Application::~Application() {
    ::DeleteObject(font_);
    ::DeleteObject(boldFont_);
}

bool Application::HandleOne(MSG& msg) {
    if (msg.message == WM_QUIT) {
        // PeekMessageW has already taken WM_QUIT off the queue, so without this flag Run would go
        // on waiting.
        terminated_ = true;
        return false;
    }
    HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    // IsDialogMessageW dispatches what it handles itself; dispatching again would deliver the
    // message twice.
    if (root && Window::WantsDialogKeys(root) && ::IsDialogMessageW(root, &msg)) return true;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return true;
}

void Application::Run() {
    MSG msg;
    while (!terminated_) {
        BOOL r = ::GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0 || r == -1) {
            terminated_ = true;
            break;
        }
        HandleOne(msg);
    }
}

void Application::ProcessMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) HandleOne(msg);
}

void Application::Terminate() {
    ::PostQuitMessage(0);
}

void Application::ShowError(const std::wstring& message) {
    HWND owner = ::GetActiveWindow();
    ::MessageBoxW(owner, ErrorBoxText(message).c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

void Application::HandleCurrentException() noexcept {
    try {
        ShowError(base::CurrentExceptionMessage());
    } catch (...) {
    }
}

} // namespace ui
