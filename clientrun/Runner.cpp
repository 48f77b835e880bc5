#include "clientrun/Runner.h"

#include "base/FolderLength.h"

#include "base/Error.h"
#include "base/Handle.h"

namespace {

bool Start(const std::wstring& path, const std::wstring& params, WORD show, const std::wstring* workDir,
           base::UniqueProcessInformation& process, DWORD* startError, DWORD extraFlags = 0) {
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring commandLine = CommandLineFor(path, params);
    std::wstring folder = workDir ? *workDir : FolderPartOf(path);
    if (commandLine.size() >= 32767) {
        if (startError) *startError = kCommandLineTooLong;
        return false;
    }
    if (!FitsAsCurrentFolder(folder)) {
        if (startError) *startError = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = show;

    // CreateProcessW rejects an empty folder; nullptr means the caller's own.
    BOOL ok = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                               NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE | extraFlags, nullptr,
                               folder.empty() ? nullptr : folder.c_str(), &si, process.put());
    DWORD code = ok ? 0 : ::GetLastError();
    if (startError) *startError = code;
    return ok != FALSE;
}

} // namespace

std::wstring StartErrorText(DWORD code) {
    if (code == kCommandLineTooLong) return L"командная строка длиннее 32767 знаков";
    return base::SystemErrorText(code);
}

std::wstring CommandLineFor(const std::wstring& path, const std::wstring& params) {
    return L"\"" + path + L"\" " + params;
}

std::wstring FolderPartOf(const std::wstring& path) {
    size_t last = path.find_last_of(L"\\:");
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

namespace {

DWORD ExitCodeOf(HANDLE process) {
    DWORD code = 0;
    if (::GetExitCodeProcess(process, &code)) return code;
    // A code that cannot be read is no verdict of the program's: taken as a failure.
    const DWORD error = ::GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}

} // namespace

bool ExecAndWait(const std::wstring& path, const std::wstring& params, WORD show, const std::wstring* workDir,
                 DWORD* startError, DWORD* exitCode) {
    base::UniqueProcessInformation process;
    if (!Start(path, params, show, workDir, process, startError)) return false;
    ::WaitForSingleObject(process.get().hProcess, INFINITE);
    if (exitCode) *exitCode = ExitCodeOf(process.get().hProcess);
    return true;
}

void ExecNoWait(const std::wstring& path, const std::wstring& params, WORD show, const std::wstring* workDir,
                DWORD* startError) {
    base::UniqueProcessInformation process;
    Start(path, params, show, workDir, process, startError);
}

std::optional<TimedRun> TimedRun::Start(const std::wstring& path, const std::wstring& params, WORD show,
                                        const std::wstring* workDir, DWORD timeoutMs, DWORD* startError) {
    TimedRun run;
    if (!::Start(path, params, show, workDir, run.process_, startError, CREATE_SUSPENDED)) return std::nullopt;
    run.startedMs_ = ::GetTickCount64();
    run.timeoutMs_ = timeoutMs;
    // Without a job (a parent job that allows none) the run alone can still be ended.
    run.job_.reset(::CreateJobObjectW(nullptr, nullptr));
    if (run.job_ && !::AssignProcessToJobObject(run.job_.get(), run.process_.get().hProcess)) run.job_.reset();
    ::ResumeThread(run.process_.get().hThread);
    return run;
}

TimedRun::~TimedRun() {
    if (process_.get().hProcess && !done_) WaitOrEnd();
}

bool TimedRun::WaitOrEnd() {
    done_ = true;
    const ULONGLONG elapsed = ::GetTickCount64() - startedMs_;
    const DWORD left = timeoutMs_ == INFINITE ? INFINITE
                       : elapsed >= timeoutMs_ ? 0
                                               : static_cast<DWORD>(timeoutMs_ - elapsed);
    if (::WaitForSingleObject(process_.get().hProcess, left) == WAIT_OBJECT_0) return true;
    if (job_) ::TerminateJobObject(job_.get(), ERROR_TIMEOUT);
    else ::TerminateProcess(process_.get().hProcess, ERROR_TIMEOUT);
    ::WaitForSingleObject(process_.get().hProcess, 5000);
    return false;
}

DWORD TimedRun::ExitCode() const { return ExitCodeOf(process_.get().hProcess); }

RunEnd ExecAndWaitFor(const std::wstring& path, const std::wstring& params, WORD show, const std::wstring* workDir,
                      DWORD timeoutMs, DWORD* startError, DWORD* exitCode) {
    std::optional<TimedRun> run = TimedRun::Start(path, params, show, workDir, timeoutMs, startError);
    if (!run) return RunEnd::NotStarted;
    if (!run->WaitOrEnd()) return RunEnd::TimedOut;
    if (exitCode) *exitCode = run->ExitCode();
    return RunEnd::Ended;
}
