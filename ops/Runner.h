#pragma once
// Starting a program with one command line, and waiting for its end.
#include <windows.h>

#include <string>

// "path" followed by one blank and the parameters; the blank stays when they are empty.
std::wstring CommandLineFor(const std::wstring& path, const std::wstring& params);
// All of the path up to and including its last "\" or ":"; empty when it has neither.
std::wstring FolderPartOf(const std::wstring& path);

// Starts the program (show value for its first window, a new console, the working folder or
// else the program's own folder) and returns only after it has ended. False, at once, when it
// could not be started; startError then receives the system's code (0 after a start).
bool ExecAndWait(const std::wstring& path, const std::wstring& params, WORD show,
                 const std::wstring* workDir = nullptr, DWORD* startError = nullptr);
// The same start, without waiting.
void ExecNoWait(const std::wstring& path, const std::wstring& params, WORD show,
                const std::wstring* workDir = nullptr, DWORD* startError = nullptr);
