#pragma once
// The application object: title, message loop, message pumping, ending, the error box, DPI.
#include <windows.h>
#include <string>

namespace ui {

// The error box's message: a full stop is added when the last character's code is above '.'.
std::wstring ErrorBoxText(const std::wstring& message);

class Application {
public:
    static Application& Get();

    HINSTANCE Instance() const noexcept { return instance_; }
    void SetTitle(std::wstring title) { title_ = std::move(title); }
    const std::wstring& Title() const noexcept { return title_; }

    // Runs the message loop until the end is requested.
    void Run();
    // Hands every pending message of the thread to its window, dialog navigation included.
    void ProcessMessages();
    // Requests the end; it takes effect when control is back in Run.
    void Terminate();
    bool Terminated() const noexcept { return terminated_; }

    // The program's error box: title as caption, full-stop rule, stop icon, OK.
    void ShowError(const std::wstring& message);
    // For catch blocks at the edges of the system's callbacks.
    void HandleCurrentException() noexcept;

    // 96-DPI pixels to device pixels.
    int Scale(int px) const noexcept { return MulDiv(px, dpi_, 96); }
    int Dpi() const noexcept { return dpi_; }

    // MS Sans Serif 8 pt, the font of every window and control; and its bold form.
    HFONT Font() const noexcept { return font_; }
    HFONT BoldFont() const noexcept { return boldFont_; }

    ~Application();

private:
    Application();
    // Returns false for WM_QUIT.
    bool HandleOne(MSG& msg);

    HINSTANCE instance_;
    std::wstring title_;
    bool terminated_ = false;
    int dpi_ = 96;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
};

inline Application& App() { return Application::Get(); }

} // namespace ui
