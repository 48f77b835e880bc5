#include "Runner.h"

#include "ui/Error.h"
#include "ui/Handle.h"

namespace {

bool Start(const std::wstring& path, const std::wstring& params, WORD show, const std::wstring* workDir,
           ui::UniqueProcessInformation& process, DWORD* startError) {
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring commandLine = CommandLineFor(path, params);
    std::wstring folder = workDir ? *workDir : FolderPartOf(path);
    if (commandLine.size() >= 32767) {
        if (startError) *startError = kCommandLineTooLong;
        return false;
    }

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = show;

    // CreateProcessW rejects an empty folder; nullptr means the caller's own.
    BOOL ok = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                               NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE, nullptr,
                               folder.empty() ? nullptr : folder.c_str(), &si, process.put());
    DWORD code = ok ? 0 : ::GetLastError();
    if (startError) *startError = code;
    return ok != FALSE;
}

} // namespace

std::wstring StartErrorText(DWORD code) {
    if (code == kCommandLineTooLong) return L"командная строка длиннее 32767 знаков";
    return ui::SystemErrorText(code);
}

std::wstring CommandLineFor(const std::wstring& path, const std::wstring& params) {
    return L"\"" + path + L"\" " + params;
}

std::wstring FolderPartOf(const std::wstring& path) {
    // "C:\Bin\app.exe" gives "C:\Bin\" and "C:app.exe" gives "C:". A bare name gives an empty
    // text, which makes Start use the caller's current folder.
    size_t last = path.find_last_of(L"\\:");
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

bool ExecAndWait(const std::wstring& path, const std::wstring& params, WORD show, const std::wstring* workDir,
                 DWORD* startError) {
    ui::UniqueProcessInformation process;
    if (!Start(path, params, show, workDir, process, startError)) return false;
    ::WaitForSingleObject(process.get().hProcess, INFINITE);
    return true;
}

void ExecNoWait(const std::wstring& path, const std::wstring& params, WORD show, const std::wstring* workDir,
                DWORD* startError) {
    ui::UniqueProcessInformation process;
    Start(path, params, show, workDir, process, startError);
}
