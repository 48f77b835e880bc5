#pragma once
// The console of whoever started the program, when there is one: a redirected standard output,
// or the command prompt it was started from. A Task Scheduler run has none, and writes nowhere.
#include <windows.h>

#include <string>

#include "base/Handle.h"

class Console {
public:
    Console();
    void Line(const std::wstring& text);
    // A console window, not a file or a pipe: where a line may be written over (Over).
    bool Interactive() const noexcept { return isConsole_; }
    // The text from the line's start, over what the last Over wrote; a console window only.
    void Over(const std::wstring& text);

private:
    HANDLE out_ = nullptr;
    bool isConsole_ = false; // a console takes UTF-16; a file or a pipe gets UTF-8
    base::UniqueFile own_;
};
