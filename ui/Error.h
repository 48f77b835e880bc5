#pragma once
// Failures travel as exceptions; the window-procedure thunk shows them in the error box.
#include <windows.h>
#include <exception>
#include <string>

namespace ui {

class Exception : public std::exception {
public:
    explicit Exception(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return "ui::Exception"; }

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

// The error box's message: a full stop is added when the last character's code is above '.'.
std::wstring ErrorBoxText(const std::wstring& message);

// The system's text for an error code, without the trailing line break; "Ошибка %d" when
// the system has none.
std::wstring SystemErrorText(DWORD code);

// The message of whatever is being handled in a catch block.
std::wstring CurrentExceptionMessage();

} // namespace ui
