/*
 * Appends an account of one process run to a file named by the environment. The RunRecord
 * constructor captures directory, show value and start time and adds a STARTED line; Finish later
 * adds a block from BEGIN to END under the same process id. A run that stops in between leaves
 * just its STARTED line, and with no file named nothing is written.
 */
#include "Record.h"

#include "standins/infobase/TextFile.h"
#include "base/Text.h"

namespace client {
namespace {

std::uint64_t NowMs() {
    FILETIME ft{};
    ::GetSystemTimeAsFileTime(&ft);
    // The two 32-bit halves form one count of 100 ns steps; 10000 of them make a millisecond.
    // CreatedMs uses the same scale, so start and end can be subtracted.
    return ((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000;
}

// When the parent created this process: unlike the first line of our own code, it does not
// move with how long the process took to start.
std::uint64_t CreatedMs() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return NowMs();
    return ((static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime) / 10000;
}

// Keeps a value on one line. The percent sign is escaped as well, so that decoding is unambiguous:
// a literal "%0D" becomes "%250D", while a real carriage return becomes "%0D".
std::wstring Escaped(const std::wstring& value) {
    std::wstring out;
    for (wchar_t c : value) {
        if (c == L'%') out += L"%25";
        else if (c == L'\r') out += L"%0D";
        else if (c == L'\n') out += L"%0A";
        else out += c;
    }
    return out;
}

std::wstring Environment(const wchar_t* name) {
    DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return {};
    std::wstring value(n, L'\0');
    // The first call counts the terminating null and the second does not: for "abc" they give 4
    // and 3, so the resize cuts the null off.
    value.resize(::GetEnvironmentVariableW(name, value.data(), n));
    return value;
}

std::wstring CurrentDirectory() {
    DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(n, L'\0');
    dir.resize(::GetCurrentDirectoryW(n, dir.data()));
    return dir;
}

void Append(const std::wstring& path, const std::vector<std::wstring>& lines) {
    try {
        standin::AppendExclusive(path, standin::EncodeLines(lines));
    } catch (const standin::Error&) {
        // The record serves the tests only; a run goes on without it.
    }
}

} // namespace

int ShowValue() {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    ::GetStartupInfoW(&si);
    return (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : -1;
}

RunRecord::RunRecord(std::wstring commandLine, std::vector<std::wstring> args)
    : path_(Environment(L"BDADMIN_STANDIN_RECORD")), commandLine_(std::move(commandLine)), args_(std::move(args)),
      cwd_(CurrentDirectory()), show_(ShowValue()), startMs_(CreatedMs()) {
    if (path_.empty()) return;
    Append(path_, {L"STARTED " + std::to_wstring(::GetCurrentProcessId()) + L" " + std::to_wstring(startMs_)});
}

void RunRecord::Finish() {
    if (path_.empty()) return;
    std::wstring pid = std::to_wstring(::GetCurrentProcessId());
    std::vector<std::wstring> lines{L"BEGIN " + pid, L"cmdline=" + Escaped(commandLine_)};
    for (const auto& a : args_) lines.push_back(L"arg=" + Escaped(a));
    lines.push_back(L"cwd=" + Escaped(cwd_));
    lines.push_back(L"show=" + std::to_wstring(show_));
    lines.push_back(L"start=" + std::to_wstring(startMs_));
    lines.push_back(L"end=" + std::to_wstring(NowMs()));
    lines.push_back(L"END " + pid);
    Append(path_, lines);
}

} // namespace client
