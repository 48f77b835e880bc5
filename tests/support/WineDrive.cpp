#include "WineDrive.h"

#include <windows.h>

#include <cwctype>

#include "Paths.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace e2e {

namespace {

std::wstring Quoted(const std::string& unixPath) { return L"'" + base::Utf8ToWide(unixPath) + L"'"; }

std::wstring Root(wchar_t letter) { return std::wstring(1, letter) + L":\\"; }

bool DriveIs(wchar_t letter) { return ::GetFileAttributesW(Root(letter).c_str()) != INVALID_FILE_ATTRIBUTES; }

// The Unix program's handle is signalled as it starts, not as it ends: wait for what it makes.
bool Until(wchar_t letter, bool there) {
    for (int i = 0; i < 100; ++i, ::Sleep(50))
        if (DriveIs(letter) == there) return true;
    return false;
}

} // namespace

void RunUnix(const std::wstring& commandLine) {
    // Through a shell, whose quotes keep paths with blanks whole.
    std::wstring line = L"/bin/sh -c \"" + commandLine + L"\"";
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return;
    base::UniqueHandle process(info.hProcess), thread(info.hThread);
    ::WaitForSingleObject(process.get(), 30000);
}

WineDrive::WineDrive(wchar_t letter, const std::wstring& folder) : letter_(letter) {
    wchar_t prefix[MAX_PATH];
    const DWORD n = ::GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    const std::string target = UnixPathOf(folder);
    if (n == 0 || n >= MAX_PATH || target.empty()) return;
    if (DriveIs(letter)) return; // taken
    // Wine reads its drive links by lower-case names only.
    link_ = base::WideToUtf8(prefix) + "/dosdevices/" + static_cast<char>(::towlower(letter)) + ":";
    // -f: a link a killed run left behind points nowhere (the letter reads as free) and is replaced.
    RunUnix(L"ln -sfn " + Quoted(target) + L" " + Quoted(link_));
    made_ = Until(letter, true);
}

WineDrive::~WineDrive() {
    if (link_.empty()) return;
    RunUnix(L"rm -f " + Quoted(link_));
    Until(letter_, false);
}

std::wstring WineDrive::operator/(const std::wstring& rest) const { return Root(letter_) + rest; }

} // namespace e2e
