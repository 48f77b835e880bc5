#pragma once
// Failures travel as exceptions that keep the system's code until they become a message; the
// window-procedure thunk of ui/ shows them in the error box.
#include <windows.h>
#include <exception>
#include <string>

namespace base {

class Exception : public std::exception {
public:
    explicit Exception(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return "base::Exception"; }

private:
    std::wstring message_;
};

// The run time's input/output error: keeps the system's code with its fixed text.
class InOutError : public Exception {
public:
    explicit InOutError(DWORD code) : Exception(TextFor(code)), code_(code) {}
    DWORD Code() const noexcept { return code_; }
    static std::wstring TextFor(DWORD code);

private:
    DWORD code_;
};

// The system's own text for a code (a Win32 error, or an HRESULT; one of FACILITY_WIN32 also by
// its bare code), trailing line breaks and blanks cut; empty when the system has none.
std::wstring SystemMessage(DWORD code);

// For a message: the system's text without its full stop; "Ошибка %d" when it has none.
std::wstring SystemErrorText(DWORD code);

// A failed system call: what was being done, the system's text, and the code kept.
class SystemError : public Exception {
public:
    SystemError(DWORD code, const std::wstring& what) : Exception(what + L": " + SystemErrorText(code)), code_(code) {}
    DWORD Code() const noexcept { return code_; }

private:
    DWORD code_;
};

// Raise SystemError for GetLastError() after a call that failed, or for a failed HRESULT.
[[noreturn]] void ThrowLastError(const std::wstring& what);
inline void ThrowIfFailed(HRESULT hr, const std::wstring& what) {
    if (FAILED(hr)) throw SystemError(static_cast<DWORD>(hr), what);
}

// The message of whatever is being handled in a catch block.
std::wstring CurrentExceptionMessage();

} // namespace base
