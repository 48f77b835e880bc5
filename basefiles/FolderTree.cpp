/*
 * Creates, finds and deletes folder trees through open handles, so that a path swapped for a link
 * meanwhile can't lead the deletion elsewhere. MakeOwnFolder and FindFolders hand out an OwnFolder
 * whose handle blocks renaming and deletion; RemoveFolderTree takes it over, empties it and
 * deletes it. Below the top, List reads a folder by handle and RemoveEntry opens each name
 * relative to that handle, recursing through RemoveContents. Identity, a volume and file number,
 * ties what was listed or made to what was opened later.
 */
#include "basefiles/FolderTree.h"

#include <sddl.h>

#include <optional>
#include <vector>

#include "basefiles/ClientPath.h"
#include "base/NtFile.h"

namespace {

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

enum class Kind { File, Folder, Link };

// The reparse test must come first: a junction carries the directory attribute too, and taken for
// a folder it would be entered. Every reparse point counts as a link here, whatever its tag.
Kind KindOf(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Kind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
}

struct Entry {
    std::wstring name;
    DWORD attributes;
    LONGLONG id;
};

struct Identity {
    DWORD volume;
    ULONGLONG id;
    DWORD attributes;
    // Attributes are left out, as they may change while the file stays the same.
    bool operator==(const Identity& o) const { return volume == o.volume && id == o.id; }
};

Identity IdentityOf(HANDLE h, const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) base::ThrowLastError(L"Не удалось прочитать свойства " + path);
    // The two 32-bit halves make one number, comparable with the id from a listing: high 1 and low
    // 5 give 4294967301.
    return {info.dwVolumeSerialNumber, (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
            info.dwFileAttributes};
}

// What the folder holds, read from its handle, not from its path.
std::vector<Entry> List(HANDLE folder, const std::wstring& path) {
    std::vector<Entry> entries;
    // One buffer serves the whole thread, recursion included. That works because List copies every
    // name out and returns before RemoveContents goes deeper; handing entries out while still
    // reading would let a nested call overwrite them.
    alignas(LONGLONG) static thread_local char buffer[64 * 1024];
    // The first call restarts the listing and later ones continue it. Without the restart, the
    // second listing of the same handle in RemoveFolderTree would start where the first one ended
    // and look empty.
    for (FILE_INFO_BY_HANDLE_CLASS what = FileIdBothDirectoryRestartInfo;; what = FileIdBothDirectoryInfo) {
        if (!::GetFileInformationByHandleEx(folder, what, buffer, sizeof buffer)) {
            if (::GetLastError() == ERROR_NO_MORE_FILES) return entries;
            base::ThrowLastError(L"Не удалось прочитать содержимое папки " + path);
        }
        for (auto* e = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(buffer);;
             e = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<char*>(e) + e->NextEntryOffset)) {
            // The name in the buffer has no terminating null, and its length is in bytes.
            std::wstring name(e->FileName, e->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                entries.push_back({std::move(name), e->FileAttributes, e->FileId.QuadPart});
            if (!e->NextEntryOffset) break;
        }
    }
}

// Needs a handle opened with DELETE. The entry goes when its last handle closes, and a folder that
// still holds something is refused, so contents must go first.
void MarkDeleted(HANDLE h, const std::wstring& path) {
    FILE_DISPOSITION_INFO remove{TRUE};
    if (!::SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove))
        base::ThrowLastError(L"Не удалось удалить " + path);
}

void ClearReadOnly(HANDLE h, DWORD attributes, const std::wstring& path) {
    FILE_BASIC_INFO basic{};
    // Zero attributes mean "leave unchanged" to this call, so a file with nothing but the
    // read-only bit (0x1) gets NORMAL instead, while 0x21 becomes 0x20. The times left at zero
    // stay as they were for the same reason.
    basic.FileAttributes = (attributes & ~FILE_ATTRIBUTE_READONLY) ? attributes & ~FILE_ATTRIBUTE_READONLY
                                                                   : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic))
        base::ThrowLastError(L"Не удалось снять атрибут «только чтение» с " + path);
}

void RemoveContents(HANDLE folder, const std::wstring& path, std::optional<base::SystemError>& first);

// One entry, opened by its name inside its folder's handle and never through a link: the handle
// must show what the listing showed, or the entry is left alone.
void RemoveEntry(HANDLE parent, const Entry& entry, const std::wstring& path) {
    base::UniqueFile h;
    const NTSTATUS status =
        OpenRelative(h, parent, entry.name, DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                     kShareAll, FILE_OPEN, FILE_OPEN_REPARSE_POINT);
    if (!NT_SUCCESS(status)) throw base::SystemError(Win32Code(status), L"Не удалось открыть " + path);
    const Identity opened = IdentityOf(h.get(), path);
    const Kind listed = KindOf(entry.attributes), kind = KindOf(opened.attributes);
    // A system that follows a link even when told not to (Wine) hands back what it points at.
    if (listed == Kind::Link && kind != Kind::Link)
        throw base::SystemError(ERROR_CANT_ACCESS_FILE, L"Не удалось удалить ссылку " + path +
                                                            L": система открывает не её саму, а то, на что она указывает");
    // An id of zero in the listing is taken as not supplied, and then only the kind is compared.
    if (kind != listed || (entry.id && static_cast<ULONGLONG>(entry.id) != opened.id))
        throw base::SystemError(ERROR_CANT_ACCESS_FILE, L"Не удалось удалить " + path + L": на его месте уже не то, что было в папке при её просмотре");
    if (kind == Kind::Folder) {
        std::optional<base::SystemError> first;
        RemoveContents(h.get(), path, first);
        // Thrown before the folder is marked, so the caller hears of the entry that really failed
        // and not of a folder that is not empty.
        if (first) throw *first;
    } else if (kind == Kind::File && (opened.attributes & FILE_ATTRIBUTE_READONLY)) {
        ClearReadOnly(h.get(), opened.attributes, path);
    }
    // A link comes straight here: it is neither listed nor cleared of attributes. The handle
    // closes on return, so the entry is gone before its parent's turn.
    MarkDeleted(h.get(), path);
}

// Every entry is tried; the first failure is kept for the caller.
void RemoveContents(HANDLE folder, const std::wstring& path, std::optional<base::SystemError>& first) {
    // The list is complete before the first deletion, so removing entries doesn't disturb the
    // reading. A failure to list this folder arises outside the try and goes straight to the
    // caller; for a nested folder, the loop one level up records it.
    for (const Entry& entry : List(folder, path)) {
        try {
            RemoveEntry(folder, entry, path + L"\\" + entry.name);
        } catch (const base::SystemError& e) {
            if (!first) first = e;
        }
    }
}

} // namespace

base::UniqueLocal<void> OwnFolderDescriptor() {
    base::UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put()))
        base::ThrowLastError(L"Не удалось прочитать учётную запись программы");
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<char> user(size);
    if (!::GetTokenInformation(token.get(), TokenUser, user.data(), size, &size))
        base::ThrowLastError(L"Не удалось прочитать учётную запись программы");
    base::UniqueLocal<wchar_t> sid;
    // The SID pointer leads into the user buffer, which must therefore live until the conversion
    // is done.
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, sid.put()))
        base::ThrowLastError(L"Не удалось прочитать учётную запись программы");
    // P: nothing inherited from the parent folder, which others may control.
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid.get()) + L")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    base::UniqueLocal<void> descriptor;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, descriptor.put(),
                                                                nullptr))
        base::ThrowLastError(L"Не удалось составить права папки");
    return descriptor;
}

OwnFolder MakeOwnFolder(const std::wstring& parent, const std::wstring& name) {
    OwnFolder folder{InFolder(parent, name), {}};
    const std::wstring what = L"Не удалось создать папку " + folder.path;
    base::UniqueFile into(::CreateFileW(parent.c_str(), FILE_TRAVERSE | FILE_ADD_SUBDIRECTORY | SYNCHRONIZE, kShareAll,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!into) {
        const DWORD code = ::GetLastError();
        // A missing parent is a missing path, as CreateDirectoryW says, not a missing file.
        throw base::SystemError(code == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : code, what);
    }
    const base::UniqueLocal<void> descriptor = OwnFolderDescriptor();
    // Made and opened in one call: no moment in which another folder could stand under the name.
    const NTSTATUS status = OpenRelative(
        folder.handle, into.get(), name, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL,
        FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE, FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, descriptor.get());
    if (!NT_SUCCESS(status)) throw base::SystemError(Win32Code(status), what);
    return folder;
}

// Takes the folder by value because its handle has to be closed on the way; the path reference
// stays valid, since only the handle is reset.
void RemoveFolderTree(OwnFolder folder) {
    const std::wstring& path = folder.path;
    // Read while the handle still pins the folder, as the reference for checking what the path
    // opens later.
    const Identity made = IdentityOf(folder.handle.get(), path);
    std::optional<base::SystemError> first;
    RemoveContents(folder.handle.get(), path, first);

    // The held handle denies delete sharing, so the folder itself is deleted through a new one,
    // taken by the path without following a link and checked to be the same folder.
    const bool emptied = List(folder.handle.get(), path).empty();
    folder.handle.reset();
    base::UniqueFile now(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!now || !(IdentityOf(now.get(), path) == made)) {
        // ERROR_SUCCESS here means the path did open, but to another folder. That and a missing
        // path both count as replaced; any other code, such as access denied, is reported as
        // itself.
        const DWORD code = now ? ERROR_SUCCESS : ::GetLastError();
        if (code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            throw FolderReplaced(L"по этому пути уже не та папка, что была создана (её переименовали или заменили "
                                 L"ссылкой); по пути ничего не удалено, а сама пробная база " +
                                 std::wstring(emptied ? L"очищена и оставлена" : L"оставлена как есть") +
                                 L" там, куда её перенесли");
        throw base::SystemError(code, L"Не удалось открыть папку " + path);
    }
    // Comes after the identity check, so a replaced folder is reported ahead of a failed entry.
    // With something left inside, the folder is not marked at all.
    if (first) throw *first;
    MarkDeleted(now.get(), path);
}

std::vector<FoundFolder> FindFolders(const std::wstring& parent, const std::wstring& prefix) {
    base::UniqueFile into(::CreateFileW(parent.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE, kShareAll,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!into) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return {};
        throw base::SystemError(code, L"Не удалось прочитать содержимое папки " + parent);
    }
    std::vector<FoundFolder> found;
    for (const Entry& entry : List(into.get(), parent)) {
        // The match is case-sensitive, and a name shorter than the prefix never matches.
        if (entry.name.compare(0, prefix.size(), prefix) != 0) continue;
        FoundFolder f{InFolder(parent, entry.name)};
        // Links and plain files are judged from the listing and reported without being opened.
        if (KindOf(entry.attributes) != Kind::Folder) {
            f.refused = KindOf(entry.attributes) == Kind::Link ? L"это ссылка на другое место" : L"это файл, а не папка";
            found.push_back(std::move(f));
            continue;
        }
        OwnFolder own{f.path, {}};
        // Shares no deletion, like MakeOwnFolder, so an accepted folder stays pinned until its
        // OwnFolder is released. A failed open is noted for this entry and the search goes on.
        const NTSTATUS status = OpenRelative(own.handle, into.get(), entry.name,
                                             FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN,
                                             FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
        if (!NT_SUCCESS(status)) {
            f.refused = base::SystemErrorText(Win32Code(status));
        } else {
            const Identity opened = IdentityOf(own.handle.get(), f.path);
            // The name may have changed hands between listing and opening, so kind and id are
            // checked again on the handle. When refused, own closes its handle at the end of this
            // pass.
            if (KindOf(opened.attributes) != Kind::Folder || (entry.id && static_cast<ULONGLONG>(entry.id) != opened.id))
                f.refused = L"на его месте уже не то, что было в папке при её просмотре";
            else
                f.folder = std::move(own);
        }
        found.push_back(std::move(f));
    }
    return found;
}
