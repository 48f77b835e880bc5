#include "Infobase.h"

#include "TextFile.h"

namespace standin {
namespace {

std::wstring InFolder(const std::wstring& folder, const wchar_t* name) {
    // An existing separator is not doubled, and an empty folder gives the bare file name.
    if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/') return folder + name;
    return folder + L"\\" + name;
}

bool StartsWithKey(const std::wstring& line, std::wstring_view key, std::wstring& value) {
    // The length test comes first so that the index is valid. Requiring the equals sign right
    // after the key keeps User from matching a line such as UserName=x.
    if (line.size() <= key.size() || line[key.size()] != L'=') return false;
    if (::CompareStringOrdinal(line.c_str(), static_cast<int>(key.size()), key.data(), static_cast<int>(key.size()), TRUE) !=
        CSTR_EQUAL)
        return false;
    // Everything after the first equals sign is the value, further equals signs included; Brief=
    // gives an empty one. On a mismatch the caller's value is left untouched.
    value = line.substr(key.size() + 1);
    return true;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

} // namespace

std::wstring InfobaseFile(const std::wstring& folder) { return InFolder(folder, L"1Cv8.1CD"); }
std::wstring LockFile(const std::wstring& folder) { return InFolder(folder, L"1Cv8.CDN"); }
std::wstring SessionsFile(const std::wstring& folder) { return InFolder(folder, L"1Cv8.sessions"); }
std::wstring ControlsFile(const std::wstring& folder) { return InFolder(folder, L"1Cv8.standin"); }

bool Exists(const std::wstring& folder) {
    // Without this test an empty folder would mean a file in the current directory.
    if (folder.empty()) return false;
    DWORD attributes = ::GetFileAttributesW(InfobaseFile(folder).c_str());
    // A directory with the base file's name does not count as a base.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

Infobase Load(const std::wstring& folder) {
    if (!Exists(folder)) throw Error(L"Информационная база не обнаружена");
    auto bytes = ReadBytes(InfobaseFile(folder));
    // The file can disappear after the check above, so the read has its own test.
    if (!bytes) throw Error(L"Информационная база не обнаружена");
    Infobase base;
    std::wstring value;
    for (const auto& line : SplitLines(DecodeUtf8(*bytes))) {
        // A repeated Brief, Version or PermissionCode replaces the earlier value, while each User
        // line adds a user.
        if (StartsWithKey(line, L"Brief", value)) base.brief = value;
        else if (StartsWithKey(line, L"Version", value)) base.version = value;
        else if (StartsWithKey(line, L"PermissionCode", value)) base.permissionCode = value;
        else if (StartsWithKey(line, L"User", value)) {
            // Only the first tab separates, so later tabs belong to the password. A line without a
            // tab gives a user with an empty password.
            size_t tab = value.find(L'\t');
            if (tab == std::wstring::npos) base.users.push_back({value, L""});
            else base.users.push_back({value.substr(0, tab), value.substr(tab + 1)});
        }
    }
    return base;
}

void Save(const std::wstring& folder, const Infobase& base) {
    std::vector<std::wstring> lines{L"Brief=" + base.brief, L"Version=" + base.version,
                                    L"PermissionCode=" + base.permissionCode};
    // The tab is written even before an empty password; Load then finds nothing after it and gets
    // the empty password back. A tab inside a name would move the split.
    for (const auto& user : base.users) lines.push_back(L"User=" + user.name + L"\t" + user.password);
    WriteBytes(InfobaseFile(folder), EncodeLines(lines));
}

// The first user whose name matches decides, and later ones with the same name are not tried. The
// result points into base.users, so it must not outlive base or a change to that list.
const User* Authenticate(const Infobase& base, const std::wstring& name, const std::wstring& password) {
    for (const auto& user : base.users)
        if (EqualNoCase(user.name, name)) return user.password == password ? &user : nullptr;
    return nullptr;
}

Controls ReadControls(const std::wstring& folder) {
    Controls controls;
    auto bytes = ReadBytes(ControlsFile(folder));
    if (!bytes) return controls;
    std::wstring value;
    for (const auto& line : SplitLines(DecodeUtf8(*bytes))) {
        if (StartsWithKey(line, L"NoDump", value)) controls.noDump = value == L"1";
        else if (StartsWithKey(line, L"NoLog", value)) controls.noLog = value == L"1";
        else if (StartsWithKey(line, L"LogFixture", value)) controls.logFixture = value;
        else if (StartsWithKey(line, L"Fail", value)) controls.failMembers.push_back(value);
        else if (StartsWithKey(line, L"DelayMs", value)) controls.delayMs = static_cast<DWORD>(wcstoul(value.c_str(), nullptr, 10));
        else if (StartsWithKey(line, L"NoHandlers", value)) controls.noHandlers = value == L"1";
        else if (StartsWithKey(line, L"WriteTimeOffsetMs", value)) controls.writeTimeOffsetMs = wcstoll(value.c_str(), nullptr, 10);
        else if (StartsWithKey(line, L"SessionStart", value)) controls.sessionStart = value;
        else if (StartsWithKey(line, L"SelfValued", value)) controls.selfValued.push_back(value);
        else if (StartsWithKey(line, L"SessionCount", value))
            controls.sessionCount = wcstoll(value.c_str(), nullptr, 10);
        else if (StartsWithKey(line, L"CutDump", value))
            controls.cutDump = value == L"1";
        else if (StartsWithKey(line, L"RestoreDelayMs", value))
            controls.restoreDelayMs = static_cast<DWORD>(wcstoul(value.c_str(), nullptr, 10));
        else if (StartsWithKey(line, L"DumpBytes", value))
            controls.dumpBytes = wcstoll(value.c_str(), nullptr, 10);
        else if (StartsWithKey(line, L"DumpPad", value))
            controls.dumpPad = wcstoll(value.c_str(), nullptr, 10);
        else if (StartsWithKey(line, L"DumpFails", value))
            controls.dumpFails = value;
        else if (StartsWithKey(line, L"DumpDelayMs", value))
            controls.dumpDelayMs = static_cast<DWORD>(wcstoul(value.c_str(), nullptr, 10));
    }
    return controls;
}

} // namespace standin
