#include "clientrun/ClientArgs.h"

#include <initializer_list>

#include "base/Text.h"

namespace {

std::wstring Joined(std::initializer_list<std::wstring> args) {
    std::wstring out;
    for (const std::wstring& a : args) {
        if (a.empty()) continue;
        if (!out.empty()) out += L' ';
        out += a;
    }
    return out;
}

// A client that splits its command line by the C run time's rules reads \" as a quote kept in the
// value, so a quoted folder never ends in a backslash: trailing separators go, and a drive root is
// written "C:\." (still that root; "C:" alone would be the drive's current folder).
std::wstring FolderArgument(const std::wstring& folder) {
    std::wstring f = folder;
    while (!f.empty() && (f.back() == L'\\' || f.back() == L'/')) f.pop_back();
    if (f.size() < folder.size() && (f.empty() || f.back() == L':')) f += L"\\.";
    return f;
}

std::wstring LoginArgs(const client::Login& login) {
    return L"/F " + QuoteValue(FolderArgument(login.folder)) + L" /N " + QuoteValue(login.user) + L" /P " +
           QuoteValue(login.password);
}

} // namespace

std::wstring QuoteValue(const std::wstring& value) { return base::QuotedStr(value); }

std::wstring UcArgument(const std::wstring& code) {
    bool quote = code.empty() || code.find_first_of(L" \t\"") != std::wstring::npos;
    return L"/UC" + (quote ? QuoteValue(code) : code);
}

namespace {

std::wstring OutArgument(const std::wstring& outLog) { return outLog.empty() ? L"" : L"/Out" + QuoteValue(outLog); }

} // namespace

std::wstring LockArgs(const client::Login& login, const std::wstring& outLog) {
    return Joined({L"enterprise", OutArgument(outLog), LoginArgs(login), L"/C ЗавершитьРаботуПользователей"});
}

std::wstring UnlockArgs(const std::wstring& code, const client::Login& login, const std::wstring& outLog) {
    return Joined({L"enterprise", UcArgument(code), OutArgument(outLog), LoginArgs(login),
                   L"/C РазрешитьРаботуПользователей"});
}

std::wstring DumpArgs(bool locked, const std::wstring& code, const std::wstring& logFile, const client::Login& login,
                      const std::wstring& dumpFile) {
    return Joined({L"config", locked ? UcArgument(code) : L"", L"/Out" + QuoteValue(logFile), LoginArgs(login),
                   L"/DumpIB " + QuoteValue(dumpFile)});
}

std::wstring CreateInfobaseArgs(const std::wstring& folder, const std::wstring& outLog) {
    return Joined({L"CREATEINFOBASE", L"File=" + QuoteValue(folder), OutArgument(outLog)});
}

std::wstring RestoreArgs(const std::wstring& folder, const std::wstring& dumpFile, const std::wstring& outLog) {
    return Joined({L"config", L"/F " + QuoteValue(folder), L"/RestoreIB " + QuoteValue(dumpFile), OutArgument(outLog)});
}

std::wstring LaunchArgs(const std::wstring& mode, bool locked, const std::wstring& code, const client::Login& login) {
    return Joined({mode, locked ? UcArgument(code) : L"", LoginArgs(login)});
}
