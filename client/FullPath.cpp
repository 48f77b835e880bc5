/*
 * Turns a path into a full one in two steps: its form decides what it is joined to (the folder,
 * the folder's root or its own drive), then the system resolves dots and slashes in the result.
 * The comparisons work on text alone, without touching the disk, so they expect paths that are
 * already full.
 */
#include "FullPath.h"

#include <windows.h>

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool HasDrive(const std::wstring& p) { return p.size() >= 2 && p[1] == L':'; }

// "C:" of "C:\Базы", "\\server\share" of "\\server\share\Базы".
std::wstring RootOf(const std::wstring& full) {
    if (HasDrive(full)) return full.substr(0, 2);
    size_t at = 2; // past the two leading separators: server, then share
    // For "\\server\share\Базы" the first pass stops at 8, after the server, the second at 14,
    // after the share; the first 14 characters are the root. With nothing after the share the
    // whole text is the root.
    for (int part = 0; part < 2 && at != std::wstring::npos; ++part) at = full.find_first_of(L"\\/", at + 1);
    return at == std::wstring::npos ? full : full.substr(0, at);
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty() || IsSeparator(folder.back())) return folder + name;
    return folder + L'\\' + name;
}

std::wstring SystemFullPath(const std::wstring& path) {
    // The first call returns the size with the terminator, the second the length without it, so a
    // good result is below n. On failure the path comes back as it was given.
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
    // An ordinal comparison does not depend on the user's locale.
    return ::CompareStringOrdinal(a, aLength, b, bLength, TRUE) == CSTR_EQUAL;
}

} // namespace

std::wstring FullPathFrom(const std::wstring& folder, const std::wstring& path) {
    if (path.empty()) return path;
    std::wstring combined;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        combined = path; // \\server\share, \\?\...
    } else if (HasDrive(path) && path.size() >= 3 && IsSeparator(path[2])) {
        combined = path;
    } else if (HasDrive(path)) {
        // "D:Архив" becomes "D:\Базы\Архив" for the folder "D:\Базы", but "D:\Архив" for
        // "C:\Базы". The process's own current folder on D: never comes into it.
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
    // A folder made of separators alone keeps its first one; an empty folder stays empty.
    return t.empty() ? folder.substr(0, 1) : t;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    const std::wstring x = Trimmed(a), y = Trimmed(b);
    return EqualNoCase(x.c_str(), static_cast<int>(x.size()), y.c_str(), static_cast<int>(y.size()));
}

bool SameOrInside(const std::wstring& folder, const std::wstring& inner) {
    const std::wstring f = Trimmed(folder), i = Trimmed(inner);
    if (i.size() < f.size()) return false;
    if (!EqualNoCase(f.c_str(), static_cast<int>(f.size()), i.c_str(), static_cast<int>(f.size()))) return false;
    // The match must end at a separator: "C:\Базы" contains "C:\Базы\Архив" but not "C:\Базы2".
    return i.size() == f.size() || IsSeparator(i[f.size()]);
}
