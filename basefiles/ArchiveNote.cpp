/*
 * Reads and writes the note that ties an archive folder to one infobase. Both directions build the
 * same path, go through OpenUnlinked and share the key text, so what the writer puts after the key
 * is what the reader returns. The reader tells a missing note (nothing) from a note that names no
 * base (an exception).
 */
#include "basefiles/ArchiveNote.h"

#include "basefiles/ClientPath.h"

#include <windows.h>

#include "base/FileBytes.h"
#include "base/Lines.h"
#include "base/UnlinkedFile.h"
#include "base/Error.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

constexpr wchar_t kKey[] = L"Infobase=";
constexpr size_t kMaxNoteBytes = 64 * 1024;

} // namespace

std::wstring ArchiveNotePath(const std::wstring& folder) { return InFolder(folder, kArchiveNoteName); }

std::optional<std::wstring> ArchiveNoteInfobase(const std::wstring& folder) {
    const std::wstring path = ArchiveNotePath(folder);
    const std::wstring unread = L"Не удалось прочитать файл папки архива " + path;
    // Whoever can write the archive folder can plant the note: a link would make it another file's text.
    base::UniqueFile file = OpenUnlinked(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, unread, true);
    // Empty only because missingIsEmpty was passed: the note or its folder is not there. Other
    // failures have already been raised.
    if (!file) return std::nullopt;
    std::optional<std::string> bytes;
    try {
        bytes = ReadOpenFileBytes(file.get(), kMaxNoteBytes);
    } catch (const base::InOutError& e) {
        // Raised again with the note's path in the message, keeping the system's code.
        throw base::SystemError(e.Code(), unread);
    }
    std::wstring text = base::Utf8ToWide(*bytes);
    // The writer starts the file with a BOM; left in place it would keep a key on the first line
    // from matching.
    if (!text.empty() && text.front() == L'\xFEFF') text.erase(0, 1);
    const size_t keyLength = std::char_traits<wchar_t>::length(kKey);
    // The first line that starts with the key, in either case, decides. It must be longer than the
    // key, so a bare "Infobase=" names nothing. The rest of the line is returned untrimmed.
    for (std::wstring_view line : SplitLines<wchar_t>(text))
        if (line.size() > keyLength &&
            ::CompareStringOrdinal(line.data(), static_cast<int>(keyLength), kKey, static_cast<int>(keyLength), TRUE) ==
                CSTR_EQUAL)
            return std::wstring(line.substr(keyLength));
    throw base::Exception(L"В файле папки архива " + path + L" не указана база (строка Infobase=...)");
}

void WriteArchiveNote(const std::wstring& folder, const std::wstring& infobase) {
    const std::wstring path = ArchiveNotePath(folder);
    const std::string text = "\xEF\xBB\xBF"
                             "; Папка выгрузок одной информационной базы (bdadmin81.exe /backup).\r\n"
                             "; Выгрузки другой базы сюда не пишутся: у них были бы те же имена.\r\n" +
                             base::WideToUtf8(kKey + infobase) + "\r\n";
    // CREATE_NEW without following a link: one planted under the name fails as "exists".
    base::UniqueFile file = OpenUnlinked(path, GENERIC_WRITE | DELETE, FILE_SHARE_READ, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, L"Не удалось записать файл папки архива " + path);
    DWORD written = 0;
    if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        // A note cut short would name no base and stop every later run.
        const DWORD code = written != text.size() && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : ::GetLastError();
        // Possible because DELETE was requested at opening. The error code is taken before this
        // call, which may change the last error; the file goes when the handle closes as the
        // exception leaves.
        FILE_DISPOSITION_INFO remove{TRUE};
        ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove);
        throw base::SystemError(code, L"Не удалось записать файл папки архива " + path);
    }
}
