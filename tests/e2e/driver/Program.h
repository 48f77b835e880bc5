#pragma once
// One run of a program under test: a private copy of the .exe in its own scratch folder
// (with the ini it reads beside itself), started with extra environment variables, killed
// at the end of the test if it is still alive.
#include <windows.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Paths.h"
#include "base/Handle.h"

namespace e2e {

struct LaunchOptions {
    std::vector<std::pair<std::wstring, std::wstring>> environment; // added to (or replacing) ours
    std::optional<std::string> ini;  // UTF-8 text of bdadmin81.ini written beside the copy
    std::wstring iniName = L"bdadmin81.ini";
    std::wstring exeName;            // the copy's file name; empty: the original's
    int showWindow = -1;             // STARTUPINFO wShowWindow; -1: STARTF_USESHOWWINDOW not set
    std::wstring arguments;          // after the program's quoted path and one blank
    std::wstring stdoutFile;         // the program's standard output (and error) go there; empty: none
    bool waitIdle = true;            // until its message loop is reached; a command has none to reach
};

class Program {
public:
    // exePath: Windows path of the program to copy and start.
    explicit Program(const std::wstring& exePath, const LaunchOptions& options = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    DWORD Pid() const noexcept { return pid_; }
    HANDLE Process() const noexcept { return process_.get(); }
    // The scratch folder holding the copy; the program's own folder.
    const std::wstring& Folder() const noexcept { return folder_.Path(); }
    const std::wstring& ExePath() const noexcept { return exe_; }

    bool Alive() const;
    // The exit code once the process has ended within the time, nothing otherwise.
    std::optional<DWORD> WaitExit(DWORD timeoutMs = 5000) const;
    void Kill();

private:
    TempFolder folder_;
    std::wstring exe_;
    base::UniqueHandle process_;
    DWORD pid_ = 0;
};

} // namespace e2e
