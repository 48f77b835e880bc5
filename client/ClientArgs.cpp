#include "ClientArgs.h"

#include <initializer_list>

#include "ui/Text.h"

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

std::wstring Login(const std::wstring& folder, const std::wstring& user, const std::wstring& pwd) {
    return L"/F " + QuoteValue(folder) + L" /N " + QuoteValue(user) + L" /P " + QuoteValue(pwd);
}

} // namespace

std::wstring QuoteValue(const std::wstring& value) { return ui::QuotedStr(value); }

std::wstring UcArgument(const std::wstring& code) {
    bool quote = code.empty() || code.find_first_of(L" \t\"") != std::wstring::npos;
    return L"/UC" + (quote ? QuoteValue(code) : code);
}

std::wstring LockArgs(const std::wstring& folder, const std::wstring& user, const std::wstring& pwd) {
    return Joined({L"enterprise", Login(folder, user, pwd), L"/C ЗавершитьРаботуПользователей"});
}

std::wstring UnlockArgs(const std::wstring& code, const std::wstring& folder, const std::wstring& user,
                        const std::wstring& pwd) {
    return Joined({L"enterprise", UcArgument(code), Login(folder, user, pwd), L"/C РазрешитьРаботуПользователей"});
}

std::wstring DumpArgs(bool locked, const std::wstring& code, const std::wstring& logFile, const std::wstring& folder,
                      const std::wstring& user, const std::wstring& pwd, const std::wstring& dumpFile) {
    return Joined({L"config", locked ? UcArgument(code) : L"", L"/Out" + QuoteValue(logFile),
                   Login(folder, user, pwd), L"/DumpIB " + QuoteValue(dumpFile)});
}

std::wstring LaunchArgs(const std::wstring& mode, bool locked, const std::wstring& code, const std::wstring& folder,
                        const std::wstring& user, const std::wstring& pwd) {
    return Joined({mode, locked ? UcArgument(code) : L"", Login(folder, user, pwd)});
}
