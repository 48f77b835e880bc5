/*
 * Chooses an output handle once, at construction, and writes text in the form that handle takes;
 * without a handle, writes are silently dropped.
 */
#include "Console.h"

#include "base/Text.h"

Console::Console() {
    HANDLE given = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // A handle of unknown type is passed over, and the parent's console is tried instead.
    if (given && given != INVALID_HANDLE_VALUE && ::GetFileType(given) != FILE_TYPE_UNKNOWN) {
        out_ = given;
        isConsole_ = ::GetConsoleMode(given, &mode) != FALSE;
    } else if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
        // A program for the window subsystem gets no console of its own: the prompt's is borrowed.
        own_.reset(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
        // Only the handle opened here is owned and closed; a given standard handle is just
        // borrowed.
        if (own_) {
            out_ = own_.get();
            isConsole_ = true;
        }
    }
}

void Console::Line(const std::wstring& text) {
    if (!out_) return;
    DWORD written = 0;
    if (isConsole_) {
        const std::wstring line = text + L"\r\n";
        ::WriteConsoleW(out_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    } else {
        const std::string line = base::WideToUtf8(text) + "\r\n";
        ::WriteFile(out_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

// The carriage return erases nothing: a shorter text leaves the tail of a longer one visible
// unless the caller pads it.
void Console::Over(const std::wstring& text) {
    if (!out_ || !isConsole_) return;
    const std::wstring line = L"\r" + text;
    DWORD written = 0;
    ::WriteConsoleW(out_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
