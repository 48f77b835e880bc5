/*
 * Starts a GUI program, times it until its main window shows, and ends it again. The constructor
 * launches the process, waits for it to go idle, then polls the top-level windows through
 * FindShown until one matches; the clock runs from just before CreateProcessW to that match. Call
 * End for an orderly exit, since the destructor terminates a process that still runs.
 */
#include "Launch.h"

#include <stdexcept>

#include "Measure.h"
#include "base/Text.h"

namespace bench {
namespace {

struct Search {
    DWORD pid;
    const std::wstring* title;
    HWND found;
};

// Returning FALSE stops EnumWindows, so the first match is kept. The buffer cuts captions at 255
// characters, so a longer title never matches.
BOOL CALLBACK FindShown(HWND hwnd, LPARAM lp) {
    auto& s = *reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != s.pid || !::IsWindowVisible(hwnd)) return TRUE;
    wchar_t text[256];
    // InternalGetWindowText reads the caption without sending a message to a busy program.
    ::InternalGetWindowText(hwnd, text, 256);
    wchar_t cls[64];
    ::GetClassNameW(hwnd, cls, 64);
    // The class test skips standard dialogs, which may carry the main window's caption.
    if (*s.title == text && std::wstring(cls) != L"#32770") {
        s.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

} // namespace

std::wstring WindowsPath(const std::string& unixPath) {
    std::wstring path = L"Z:" + base::Utf8ToWide(unixPath);
    for (wchar_t& c : path) if (c == L'/') c = L'\\';
    return path;
}

Launched::Launched(const std::wstring& exe, const std::wstring& title) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    const std::wstring folder = FolderOf(exe);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    const double start = Now();
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                          pi_.put()))
        throw std::runtime_error("cannot start " + base::WideToUtf8(exe));
    HANDLE own = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), pi_.get().hProcess, ::GetCurrentProcess(), &own, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    // The duplicate handle stays valid once pi_ gives up its own.
    process_.reset(own);
    pi_.reset();
    ::WaitForInputIdle(process_.get(), 30000);
    Search search{::GetProcessId(process_.get()), &title, nullptr};
    // EnumWindows also returns FALSE when the callback stops it, so its result is dropped and
    // found alone decides.
    while (::EnumWindows(&FindShown, reinterpret_cast<LPARAM>(&search)), !search.found) {
        if (Now() - start > 30) throw std::runtime_error("no main window of " + base::WideToUtf8(exe));
        ::Sleep(1);
    }
    startSeconds_ = Now() - start;
    window_ = search.found;
}

Launched::~Launched() {
    // A zero timeout only asks whether the process still runs.
    if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_.get(), 99);
        ::WaitForSingleObject(process_.get(), 5000);
    }
}

void Launched::End(UINT msg, WPARAM wp, LPARAM lp) {
    ::PostMessageW(window_, msg, wp, lp);
    if (::WaitForSingleObject(process_.get(), 10000) != WAIT_OBJECT_0) ::TerminateProcess(process_.get(), 99);
    ::WaitForSingleObject(process_.get(), 5000);
}

} // namespace bench
