#pragma once
// A journal kept in a file: lines appended in UTF-8 (with a BOM when the file is new), CRLF, each
// written through at once, so that a run ended half-way leaves what it did. Others may read it and
// even hold it open for writing meanwhile (a viewer following it).
#include <windows.h>

#include <string>

#include "base/Handle.h"

class JournalFile {
public:
    // Opens or creates the file; raises base::SystemError naming it, and ForeignFile when the name
    // holds a link, a folder or a file of several names (nothing is written to it then). With
    // maxBytes, a file that has reached it is first moved aside to <path>.1 (replacing an older
    // one that is a plain file), so that the journal stays bounded; when that fails the file is
    // appended to all the same.
    explicit JournalFile(const std::wstring& path, ULONGLONG maxBytes = 0);
    // Raises base::SystemError naming the file when the line is not written whole (a full disk):
    // the line may then stand cut in the file.
    void Append(const std::wstring& line);
    // What became of a full file, for the journal: moved aside, or why it could not be; else empty.
    const std::wstring& AsideNote() const noexcept { return asideNote_; }

private:
    void MoveAsideWhenFull(const std::wstring& path, ULONGLONG maxBytes);

    std::wstring path_;
    base::UniqueFile file_;
    std::wstring asideNote_;
    bool needsBom_ = false; // written with the first line, so that a failing first write is told
};
