#pragma once
// A GUI program started as a user's launcher starts it, timed until its main window is shown
// and the program waits for input.
#include <windows.h>
#include <string>

#include "base/Handle.h"

namespace bench {

class Launched {
public:
    // Starts exe (a Windows path) in its own folder and waits until a shown top-level window of
    // it carries the title and WaitForInputIdle has returned; throws when that takes over 30 s.
    Launched(const std::wstring& exe, const std::wstring& title);
    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;
    ~Launched();

    double StartSeconds() const noexcept { return startSeconds_; }
    HWND Window() const noexcept { return window_; }
    HANDLE Process() const noexcept { return process_.get(); }

    // Asks the window to end the program with this message, then waits; kills it if it stays.
    void End(UINT msg, WPARAM wp = 0, LPARAM lp = 0);

private:
    base::UniqueProcessInformation pi_;
    base::UniqueHandle process_;
    HWND window_ = nullptr;
    double startSeconds_ = 0;
};

// Windows path of a file of this build, from its Unix path.
std::wstring WindowsPath(const std::string& unixPath);

} // namespace bench
