#pragma once
// A stand-in infobase in a fresh temporary folder, removed with everything in it at the end.
#include <string>
#include <vector>

#include "Paths.h"

namespace bench {

inline constexpr wchar_t kUser[] = L"Иванов";
inline constexpr wchar_t kPassword[] = L"секрет";

class ScratchBase {
public:
    // permissionCode: the code that lets a client into the locked base.
    explicit ScratchBase(const std::wstring& permissionCode = L"ШифрДопускаБД");
    ScratchBase(const ScratchBase&) = delete;
    ScratchBase& operator=(const ScratchBase&) = delete;

    const std::wstring& Folder() const noexcept { return folder_; }
    // A sibling folder for dumps and logs, removed with the base.
    const std::wstring& ArchiveFolder() const noexcept { return archive_; }
    // Replaces the active sessions by count sessions of no process (they never end by themselves).
    void WriteSessions(int count) const;
    // The stand-ins' test controls (1Cv8.standin), UTF-8 "Key=Value" lines.
    void WriteControls(const std::wstring& lines) const;

private:
    e2e::TempFolder root_;
    std::wstring folder_, archive_;
};

// Lines as the 1C client writes them into its dump log, numbered so that no two are alike.
std::vector<std::wstring> DumpLogLines(int count);
// The journal's text after these lines, all with the same time stamp.
std::wstring JournalText(const std::vector<std::wstring>& lines, const std::wstring& stamp);

} // namespace bench
