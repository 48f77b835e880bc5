/*
 * Finds Windows accounts by name or from the process token and compares them by security
 * identifier. Both lookups return the identifier together with a name, which NameOfSid takes from
 * the system as DOMAIN\name where it can.
 */
#include "TaskUser.h"

#include <windows.h>

#include "base/Error.h"
#include "base/Handle.h"

namespace {

// The first lookup is expected to fail and only reports the sizes, terminating nulls included. The
// second sets the sizes without them, so both strings are cut to that length. A SID with no name
// gives an empty string, which both callers replace.
std::wstring NameOfSid(PSID sid) {
    DWORD nameSize = 0, domainSize = 0;
    SID_NAME_USE use;
    ::LookupAccountSidW(nullptr, sid, nullptr, &nameSize, nullptr, &domainSize, &use);
    std::wstring name(nameSize, L'\0'), domain(domainSize, L'\0');
    if (!nameSize || !::LookupAccountSidW(nullptr, sid, name.data(), &nameSize, domain.data(), &domainSize, &use))
        return {};
    name.resize(nameSize);
    domain.resize(domainSize);
    return domain.empty() ? name : domain + L"\\" + name;
}

} // namespace

WindowsUser CurrentWindowsUser() {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw))
        base::ThrowLastError(L"Не удалось узнать пользователя Windows этого запуска");
    const base::UniqueHandle token(raw);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    // The first call above only asks for the size; at least one byte is kept so that the buffer is
    // never empty.
    std::vector<BYTE> info(size ? size : 1);
    if (!::GetTokenInformation(token.get(), TokenUser, info.data(), size, &size))
        base::ThrowLastError(L"Не удалось узнать пользователя Windows этого запуска");
    const PSID sid = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    // The SID lies inside info, which is gone when the function returns, so its bytes are copied
    // out.
    WindowsUser user{NameOfSid(sid), std::vector<BYTE>(bytes, bytes + ::GetLengthSid(sid))};
    // When the SID cannot be turned into a name, the plain logon name without a domain is used.
    if (user.name.empty()) {
        wchar_t name[256];
        DWORD n = 256;
        if (::GetUserNameW(name, &n)) user.name = name;
    }
    return user;
}

std::optional<WindowsUser> WindowsUserNamed(const std::wstring& name) {
    DWORD sidSize = 0, domainSize = 0;
    SID_NAME_USE use;
    ::LookupAccountNameW(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    // No size for the SID means that the name could not be resolved.
    if (!sidSize) return std::nullopt;
    std::vector<BYTE> sid(sidSize);
    std::wstring domain(domainSize, L'\0');
    if (!::LookupAccountNameW(nullptr, name.c_str(), sid.data(), &sidSize, domain.data(), &domainSize, &use))
        return std::nullopt;
    // Only a user logs on with a password: a group or a domain is no task's account.
    if (use != SidTypeUser && use != SidTypeWellKnownGroup) return std::nullopt;
    sid.resize(sidSize);
    std::wstring spelled = NameOfSid(sid.data());
    return WindowsUser{spelled.empty() ? name : spelled, std::move(sid)};
}

// An empty SID equals nothing, not even another empty one, and the lengths are compared before
// EqualSid reads the bytes.
bool SameUser(const WindowsUser& a, const WindowsUser& b) {
    return !a.sid.empty() && a.sid.size() == b.sid.size() &&
           ::EqualSid(const_cast<BYTE*>(a.sid.data()), const_cast<BYTE*>(b.sid.data()));
}
