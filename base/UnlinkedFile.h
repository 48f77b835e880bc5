#pragma once
// Files the tool writes or deletes in folders other users can write (the base's folder, an archive
// folder on a share): opened without following a link, and refused when the name is a link or a
// file that has other names too (a hard link), so that nothing planted under one of our names makes
// the tool write to, empty or delete a file somewhere else.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Handle.h"

// A name of ours that holds something we did not make: a link, a file with several names, a folder.
class ForeignFile : public base::Exception {
public:
    ForeignFile(std::wstring message, std::wstring why) : Exception(std::move(message)), why_(std::move(why)) {}
    // What the name holds instead, for a message that names the file in its own words.
    const std::wstring& Why() const noexcept { return why_; }

private:
    std::wstring why_;
};

// CreateFileW with FILE_FLAG_OPEN_REPARSE_POINT added; the file it opens is checked before it is
// handed back: a reparse point, a folder, or a file with more than one link raises ForeignFile
// naming it (a file this call created is removed again first). Any other failure raises
// base::SystemError with `what` and the system's reason; ERROR_FILE_NOT_FOUND and
// ERROR_PATH_NOT_FOUND give an empty handle instead when missingIsEmpty is set.
base::UniqueFile OpenUnlinked(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                              DWORD flagsAndAttributes, const std::wstring& what, bool missingIsEmpty = false);

// The first `limit` bytes of the file at path, opened as above for reading; nothing when there is
// no file. Raises as OpenUnlinked does, base::SystemError with `what` when a read fails.
std::optional<std::string> ReadUnlinked(const std::wstring& path, size_t limit, const std::wstring& what);

// Raises ForeignFile when the open file is not a plain file with one name.
void CheckPlainFile(HANDLE file, const std::wstring& path);

// Deletes the file through its own handle (FILE_FLAG_OPEN_REPARSE_POINT, checked as above): a link
// planted under the name is refused, never followed. False when there was no file.
bool DeleteUnlinked(const std::wstring& path, const std::wstring& what);

// Writes `bytes` whole into `temporary`, a new file (no link followed), flushed, then puts it in
// place of `path` (replacing what is there when `replace`): a run cut short never leaves half a
// file under its name. A temporary that cannot be written or put in place is removed again.
// Raises base::SystemError with `what`, ForeignFile for a name planted under the temporary one.
void WriteInPlace(const std::wstring& path, const std::wstring& temporary, std::string_view bytes, bool replace,
                  const std::wstring& what);

// The same for a file that must still have `size` bytes: one of another size is left.
enum class Deletion { Deleted, Missing, OtherSize };
Deletion DeleteUnlinkedOfSize(const std::wstring& path, ULONGLONG size, const std::wstring& what);
