#pragma once
// Starting a program with one command line, and waiting for its end.
#include <windows.h>

#include <optional>
#include <string>

#include "base/Handle.h"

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
// could not be started; startError then receives the system's code (0 after a start), exitCode
// the program's own exit code after its end.
bool ExecAndWait(const std::wstring& path, const std::wstring& params, WORD show,
                 const std::wstring* workDir = nullptr, DWORD* startError = nullptr, DWORD* exitCode = nullptr);
// The same start, without waiting.
void ExecNoWait(const std::wstring& path, const std::wstring& params, WORD show,
                const std::wstring* workDir = nullptr, DWORD* startError = nullptr);

// A run that nobody watches: started as ExecNoWait starts it, but suspended until it is in a job
// of its own, so that a run past its time-out can be ended with every process it started, and
// nothing else. Its time counts from its start.
class TimedRun {
public:
    // Nothing when it could not be started; startError then receives the system's code.
    static std::optional<TimedRun> Start(const std::wstring& path, const std::wstring& params, WORD show,
                                         const std::wstring* workDir, DWORD timeoutMs, DWORD* startError = nullptr);
    TimedRun(TimedRun&&) noexcept = default;
    TimedRun& operator=(TimedRun&&) noexcept = default;
    // A run not waited for is waited for here, and ended past its time.
    ~TimedRun();

    // Waits until the run ends or its time is out, then ends what is left of it; false when it
    // had to be ended.
    bool WaitOrEnd();
    // The program's exit code, once WaitOrEnd has seen it end by itself.
    DWORD ExitCode() const;

private:
    TimedRun() = default;
    base::UniqueHandle job_;
    base::UniqueProcessInformation process_;
    ULONGLONG startedMs_ = 0;
    DWORD timeoutMs_ = INFINITE;
    bool done_ = false;
};

enum class RunEnd { Ended, NotStarted, TimedOut };
// ExecAndWait bounded by a time-out; exitCode receives the program's exit code when it Ended.
RunEnd ExecAndWaitFor(const std::wstring& path, const std::wstring& params, WORD show, const std::wstring* workDir,
                      DWORD timeoutMs, DWORD* startError = nullptr, DWORD* exitCode = nullptr);
