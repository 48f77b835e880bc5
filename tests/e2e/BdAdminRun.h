#pragma once
// One run of bdadmin81 on the shared desktop, with its two windows found once they exist.
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "Driver.h"

class BdAdminRun {
public:
    explicit BdAdminRun(const e2e::LaunchOptions& options = {});

    e2e::Program& Program() noexcept { return program_; }
    DWORD Pid() const noexcept { return program_.Pid(); }
    HWND Main() const noexcept { return main_; }
    HWND Auth() const noexcept { return auth_; }

    // Controls of the main window and of the authorization window.
    HWND Get(int id) const { return e2e::Control(main_, id); }
    HWND GetAuth(int id) const { return e2e::Control(auth_, id); }
    std::wstring TextOf(int id) const { return e2e::Text(Get(id)); }
    bool IsEnabled(int id) const { return e2e::Enabled(Get(id)); }

    bool WaitMainVisible(bool visible) const;
    bool WaitAuthVisible(bool visible) const;

    // The message box or error box of the program, which carries the main window's title.
    HWND WaitBox() const;
    // Waits for the box, presses its OK and returns its message once it has gone.
    std::wstring AcceptBox() const;

    // The folder dialog opened by SelectPath or bArhTo: a path typed and confirmed, or cancelled.
    // With a screenshot name, the open dialog is pictured first (see Screenshot below).
    void ChooseFolderWith(int button, const std::wstring& path, const wchar_t* screenshot = nullptr) const;
    void CancelFolderWith(int button) const;
    // The authorization window, once it is shown: the two texts typed, then "Продолжить".
    void Authorize(const std::wstring& user, const std::wstring& password) const;

    // A test for the main window among the windows carrying its title.
    static e2e::WindowTest IsMainWindow();

    // A scratch folder that lives as long as this run: the program may stand in it (its current
    // directory), so it is removed only after the program has ended.
    std::wstring NewFolder(const std::wstring& label);

private:
    std::vector<std::unique_ptr<e2e::TempFolder>> folders_; // declared first: removed last
    e2e::Program program_;
    HWND main_ = nullptr;
    HWND auth_ = nullptr;
};

// Saves a picture of the desktop as NAME.bmp into the folder named by E2E_SCREENSHOTS (a Windows
// path), when it is set; the suite runs without pictures otherwise.
void Screenshot(const wchar_t* name);
// The same for one window alone, cut out of the screen along its frame.
void Screenshot(const wchar_t* name, HWND window);
