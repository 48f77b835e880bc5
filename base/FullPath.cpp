#include "base/FullPath.h"

#include <windows.h>

#include <cstring>
#include <optional>

#include "base/Handle.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool HasDrive(const std::wstring& p) { return p.size() >= 2 && p[1] == L':'; }

// "C:" of "C:\Базы", "\\server\share" of "\\server\share\Базы".
std::wstring RootOf(const std::wstring& full) {
    if (HasDrive(full)) return full.substr(0, 2);
    size_t at = 2; // past the two leading separators: server, then share
    for (int part = 0; part < 2 && at != std::wstring::npos; ++part) at = full.find_first_of(L"\\/", at + 1);
    return at == std::wstring::npos ? full : full.substr(0, at);
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty() || IsSeparator(folder.back())) return folder + name;
    return folder + L'\\' + name;
}

std::wstring SystemFullPath(const std::wstring& path) {
    const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    const DWORD written = ::GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    if (written == 0 || written >= n) return path;
    full.resize(written);
    return full;
}

std::wstring Trimmed(const std::wstring& path) {
    std::wstring t = path;
    while (!t.empty() && IsSeparator(t.back())) t.pop_back();
    return t;
}

bool EqualNoCase(const wchar_t* a, int aLength, const wchar_t* b, int bLength) {
    return ::CompareStringOrdinal(a, aLength, b, bLength, TRUE) == CSTR_EQUAL;
}

// FileIdInfo and its answer, which the headers declare only for Windows 8 and later.
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);
struct FILE_ID_INFO_ {
    ULONGLONG VolumeSerialNumber;
    BYTE FileId[16];
};

// What a path names: the volume and the file's id on it. FileIdInfo (Windows 8 and later) has
// ReFS's 128-bit ids; the older call's 64-bit index is all Windows 7 and some shares give.
struct Identity {
    DWORD volume = 0;
    ULONGLONG index = 0;
    std::optional<FILE_ID_INFO_> wide;

    bool operator==(const Identity& o) const {
        if (wide && o.wide)
            return wide->VolumeSerialNumber == o.wide->VolumeSerialNumber &&
                   std::memcmp(wide->FileId, o.wide->FileId, sizeof wide->FileId) == 0;
        return volume == o.volume && index == o.index;
    }
};

// Nothing when the path is not there or cannot be opened: the caller then compares names.
std::optional<Identity> IdentityOf(const std::wstring& path) {
    // Only attributes are read; backup semantics open a folder too, and a link is opened as
    // itself, so that nothing others plant under a name decides what it is.
    base::UniqueFile file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    Identity identity{info.dwVolumeSerialNumber, (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    FILE_ID_INFO_ wide{};
    if (::GetFileInformationByHandleEx(file.get(), kFileIdInfo, &wide, sizeof wide)) identity.wide = wide;
    return identity;
}

bool NamesSame(const std::wstring& a, const std::wstring& b) {
    const std::wstring x = Trimmed(a), y = Trimmed(b);
    return EqualNoCase(x.c_str(), static_cast<int>(x.size()), y.c_str(), static_cast<int>(y.size()));
}

bool NamesInside(const std::wstring& folder, const std::wstring& inner) {
    const std::wstring f = Trimmed(folder), i = Trimmed(inner);
    if (i.size() < f.size()) return false;
    if (!EqualNoCase(f.c_str(), static_cast<int>(f.size()), i.c_str(), static_cast<int>(f.size()))) return false;
    return i.size() == f.size() || IsSeparator(i[f.size()]);
}

// The folder that holds path, "C:\" for "C:\Базы"; empty past the root.
std::wstring ParentOf(const std::wstring& path) {
    const std::wstring t = Trimmed(path);
    if (t.size() <= RootOf(t).size()) return {};
    const size_t slash = t.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    return FolderWithoutTrailingSeparators(t.substr(0, slash + 1));
}

} // namespace

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && folder.back() == L'\\') return folder + name;
    return folder + L'\\' + name;
}

std::wstring FullPathFrom(const std::wstring& folder, const std::wstring& path) {
    if (path.empty()) return path;
    std::wstring combined;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        combined = path; // \\server\share, \\?\...
    } else if (HasDrive(path) && path.size() >= 3 && IsSeparator(path[2])) {
        combined = path;
    } else if (HasDrive(path)) {
        const bool ownDrive = HasDrive(folder) && EqualNoCase(folder.c_str(), 1, path.c_str(), 1);
        combined = ownDrive ? Joined(folder, path.substr(2)) : path.substr(0, 2) + L'\\' + path.substr(2);
    } else if (IsSeparator(path[0])) {
        combined = RootOf(folder) + path;
    } else {
        combined = Joined(folder, path);
    }
    return SystemFullPath(combined);
}

std::wstring FolderWithoutTrailingSeparators(const std::wstring& folder) {
    std::wstring t = Trimmed(folder);
    if (t.size() == 2 && t[1] == L':') t += L'\\';
    return t.empty() ? folder.substr(0, 1) : t;
}

bool SamePathName(const std::wstring& a, const std::wstring& b) { return NamesSame(a, b); }

bool SamePath(const std::wstring& a, const std::wstring& b) {
    if (NamesSame(a, b)) return true;
    const std::optional<Identity> x = IdentityOf(a);
    if (!x) return false;
    const std::optional<Identity> y = IdentityOf(b);
    return y && *x == *y;
}

// Each folder that holds inner, inner first, is compared with folder itself: a short name or
// another drive letter anywhere in either path is then no matter, and an inner folder not made
// yet is judged by the nearest one that is there.
bool SameOrInside(const std::wstring& folder, const std::wstring& inner) {
    if (NamesInside(folder, inner)) return true;
    const std::optional<Identity> outer = IdentityOf(folder);
    if (!outer) return false;
    for (std::wstring p = inner; !p.empty(); p = ParentOf(p))
        if (const std::optional<Identity> id = IdentityOf(p); id && *id == *outer) return true;
    return false;
}
