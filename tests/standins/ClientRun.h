#pragma once
// Starting the stand-in 1cv8.exe the way the tool does and waiting for it.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "base/Handle.h"

inline const wchar_t* ClientPath() { return STANDIN_CLIENT_PATH; }

// One value in double quotes, an inner quote written twice.
inline std::wstring Q(const std::wstring& s) {
    std::wstring out = L"\"";
    for (wchar_t c : s) out += c == L'"' ? std::wstring(L"\"\"") : std::wstring(1, c);
    return out + L"\"";
}

struct StartOptions {
    const wchar_t* cwd = nullptr;
    int show = -1; // -1: no STARTF_USESHOWWINDOW
};

inline void StartClient(base::UniqueProcessInformation& pi, const std::wstring& args, StartOptions o = {}) {
    std::wstring cmd = Q(ClientPath()) + L" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (o.show >= 0) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(o.show);
    }
    ASSERT_TRUE(::CreateProcessW(ClientPath(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, o.cwd, &si, pi.put()))
        << ::GetLastError();
}

// The exit code, or a failure (and the process ended) when it does not end in time.
inline DWORD WaitClient(const base::UniqueProcessInformation& pi, DWORD ms = 15000) {
    if (::WaitForSingleObject(pi.get().hProcess, ms) != WAIT_OBJECT_0) {
        ::TerminateProcess(pi.get().hProcess, 99);
        ADD_FAILURE() << "client did not end";
        return 99;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(pi.get().hProcess, &code);
    return code;
}

inline DWORD RunClient(const std::wstring& args, StartOptions o = {}) {
    base::UniqueProcessInformation pi;
    StartClient(pi, args, o);
    return pi.get().hProcess ? WaitClient(pi) : 99;
}

struct WindowSearch {
    DWORD pid;
    HWND found;
};

inline BOOL CALLBACK FindClientWindow(HWND h, LPARAM p) {
    auto* s = reinterpret_cast<WindowSearch*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(h, &owner);
    wchar_t cls[64] = {};
    ::GetClassNameW(h, cls, 64);
    if (owner == s->pid && lstrcmpW(cls, L"BdStandinClient") == 0 && ::IsWindowVisible(h)) s->found = h;
    return !s->found;
}

// The client's launch window of that process, waited for while the process lives.
inline HWND WaitClientWindow(const base::UniqueProcessInformation& pi) {
    WindowSearch s{pi.get().dwProcessId, nullptr};
    for (int i = 0; i < 1000 && !s.found; ++i) {
        ::EnumWindows(FindClientWindow, reinterpret_cast<LPARAM>(&s));
        if (s.found || ::WaitForSingleObject(pi.get().hProcess, 10) == WAIT_OBJECT_0) break;
    }
    return s.found;
}

inline std::string Cp1251(const std::wstring& s) {
    int n = ::WideCharToMultiByte(1251, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(1251, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}
