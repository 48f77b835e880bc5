#pragma once
// Starting a program with one command line, and waiting for its end.
#include <windows.h>

#include <string>

// "path" followed by one blank and the parameters; the blank stays when they are empty.
std::wstring CommandLineFor(const std::wstring& path, const std::wstring& params);
// All of the path up to and including its last "\" or ":"; empty when it has neither.
std::wstring FolderPartOf(const std::wstring& path);

// CreateProcessW takes at most 32,767 characters with the terminating NUL; a longer command line
// is not started (Wine would cut it short and start the program without its last arguments) and
// gives this code, an application one (bit 29), as its start error.
inline constexpr DWORD kCommandLineTooLong = 0x20000000 | 206;
// The reason a start failed, for messages: the system's text, or ours for kCommandLineTooLong.
std::wstring StartErrorText(DWORD code);

// Starts the program (show value for its first window, a new console, the working folder or
// else the program's own folder) and returns only after it has ended. False, at once, when it
// could not be started; startError then receives the system's code (0 after a start).
bool ExecAndWait(const std::wstring& path, const std::wstring& params, WORD show,
                 const std::wstring* workDir = nullptr, DWORD* startError = nullptr);
// The same start, without waiting.
void ExecNoWait(const std::wstring& path, const std::wstring& params, WORD show,
                const std::wstring* workDir = nullptr, DWORD* startError = nullptr);
