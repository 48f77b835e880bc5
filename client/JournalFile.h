#pragma once
// A journal kept in a file: lines appended in UTF-8 (with a BOM when the file is new), CRLF, each
// written through at once, so that a run ended half-way leaves what it did.
#include <string>

#include "base/Handle.h"

class JournalFile {
public:
    // Opens or creates the file; raises base::SystemError naming it.
    explicit JournalFile(const std::wstring& path);
    void Append(const std::wstring& line);

private:
    base::UniqueFile file_;
};
