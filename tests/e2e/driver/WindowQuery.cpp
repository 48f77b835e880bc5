/*
 * Reads the windows of another process from outside. Enumeration callbacks fill vectors, the
 * finders run a WindowTest over such a snapshot, and the waiting functions search again with a
 * fresh snapshot until they succeed or time runs out. Class names and the captions of top-level
 * windows are taken without a message, while Text goes through SendChecked and so needs the target
 * thread to answer.
 */
#include "WindowQuery.h"

#include <algorithm>

#include "DriverError.h"
#include "Step.h"
#include "base/Text.h"

namespace e2e {
namespace {

// lp carries the process ID sought and the vector to fill. Returning TRUE keeps the enumeration
// going; FALSE would end it early.
BOOL CALLBACK CollectTop(HWND hwnd, LPARAM lp) {
    auto* found = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(lp);
    if (ProcessOf(hwnd) == found->first) found->second.push_back(hwnd);
    return TRUE;
}

// EnumChildWindows descends into grandchildren by itself, so no recursion is needed here.
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

} // namespace

DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

HWND FocusOf(HWND window) {
    // GetGUIThreadInfo fails unless the structure's size is filled in first.
    GUITHREADINFO info{sizeof(info)};
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

std::vector<HWND> TopWindows(DWORD pid) {
    std::pair<DWORD, std::vector<HWND>> found{pid, {}};
    ::EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

HWND FindTopWindow(DWORD pid, const WindowTest& test) {
    for (HWND hwnd : TopWindows(pid)) {
        if (test(hwnd)) return hwnd;
    }
    return nullptr;
}

std::string DescribeTopWindows(DWORD pid) {
    std::string list;
    for (HWND hwnd : TopWindows(pid)) {
        // GetWindowText reads a caption without a message, so a busy window cannot stall it.
        wchar_t caption[256] = {};
        ::GetWindowTextW(hwnd, caption, 256);
        list += "\n  " + base::WideToUtf8(ClassName(hwnd)) + " \"" + base::WideToUtf8(caption) + "\"" +
                (Visible(hwnd) ? " shown" : " hidden");
    }
    return list;
}

HWND WaitTopWindow(DWORD pid, const WindowTest& test, DWORD timeoutMs, const std::string& what) {
    HWND found = nullptr;
    ScopedStep step(L"waiting for " + base::Utf8ToWide(what));
    // The lambda leaves the match in found, so the result of WaitUntil is not needed.
    WaitUntil([&] { return (found = FindTopWindow(pid, test)) != nullptr; }, timeoutMs);
    if (!found) {
        throw DriverError("no " + what + " within " + std::to_string(timeoutMs) + " ms; windows:" +
                          DescribeTopWindows(pid));
    }
    return found;
}

bool WaitNoTopWindow(DWORD pid, const WindowTest& test, DWORD timeoutMs) {
    return WaitUntil([&] { return FindTopWindow(pid, test) == nullptr; }, timeoutMs);
}

WindowTest TitleIs(std::wstring title) {
    // The title is moved into the test, which outlives this call. Captions are cut at 511
    // characters, so a longer title never matches.
    return [title = std::move(title)](HWND hwnd) {
        // The caption as the window manager holds it: no message, so a window of a thread that
        // does not answer (a dialog's helper thread, a window being destroyed) is no failure.
        wchar_t caption[512] = {};
        ::GetWindowTextW(hwnd, caption, 512);
        return caption == title;
    };
}

WindowTest ClassIs(std::wstring className) {
    return [name = std::move(className)](HWND hwnd) { return ClassName(hwnd) == name; };
}

WindowTest IsShown() {
    return [](HWND hwnd) { return Visible(hwnd); };
}

WindowTest AllOf(std::vector<WindowTest> tests) {
    return [tests = std::move(tests)](HWND hwnd) {
        // Tests run in the given order and stop at the first that fails; an empty list passes
        // every window.
        for (const auto& test : tests) {
            if (!test(hwnd)) return false;
        }
        return true;
    };
}

std::vector<HWND> Descendants(HWND root) {
    std::vector<HWND> all;
    ::EnumChildWindows(root, CollectChild, reinterpret_cast<LPARAM>(&all));
    return all;
}

HWND FindControl(HWND root, int id) {
    // The root is not among its own descendants, so its ID is not considered.
    for (HWND hwnd : Descendants(root)) {
        if (::GetDlgCtrlID(hwnd) == id) return hwnd;
    }
    return nullptr;
}

HWND Control(HWND root, int id) {
    HWND found = FindControl(root, id);
    if (!found) throw DriverError("no control with ID " + std::to_string(id));
    return found;
}

LRESULT SendChecked(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, DWORD timeoutMs) {
    DWORD_PTR result = 0;
    // The answer comes back through result, so an answer of 0 is not mistaken for a failure. The
    // error code is fetched first, before building the message can overwrite it.
    if (!::SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_ABORTIFHUNG, timeoutMs, &result)) {
        DWORD error = ::GetLastError();
        throw DriverError("window did not answer message " + std::to_string(msg) + ", error " +
                          std::to_string(error));
    }
    return static_cast<LRESULT>(result);
}

std::wstring Text(HWND hwnd) {
    // Wine marshals WM_GETTEXT's buffer between processes, as Windows does.
    auto length = static_cast<size_t>(SendChecked(hwnd, WM_GETTEXTLENGTH));
    // One more for the closing zero that WM_GETTEXT writes: for 5 characters the buffer holds 6
    // and the answer is 5. If the text changes between the two messages, a shorter one is trimmed
    // to what was copied and a longer one is cut to the first length.
    std::wstring text(length + 1, L'\0');
    auto copied = static_cast<size_t>(
        SendChecked(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(copied, length));
    return text;
}

std::wstring ClassName(HWND hwnd) {
    wchar_t name[256];
    int n = ::GetClassNameW(hwnd, name, 256);
    // A failed call returns 0, which gives an empty name instead of reading the unfilled buffer.
    return std::wstring(name, n > 0 ? static_cast<size_t>(n) : 0);
}

bool Enabled(HWND hwnd) { return ::IsWindowEnabled(hwnd) != FALSE; }
bool Visible(HWND hwnd) { return ::IsWindowVisible(hwnd) != FALSE; }

} // namespace e2e
