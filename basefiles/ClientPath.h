#pragma once
// The archive folder's two files: the dated dump and the client's log.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "base/FullPath.h"

// folder\<date text>.dt; characters a file name cannot hold (\ / : * ? " < > |) become "-".
std::wstring DumpFileName(const std::wstring& arhFolder, const std::wstring& dateText);
// The date text as a dump's name holds it.
std::wstring DumpDateName(const std::wstring& dateText);
// folder\log.txt
std::wstring LogFileName(const std::wstring& arhFolder);

// The name an earlier dump of the same day keeps: "<date> HH-MM-SS.dt" after its own write time
// (local), then " (2)", " (3)"... when that is taken too.
std::wstring AsideName(const std::wstring& dumpFile, const SYSTEMTIME& written, int attempt = 1);
// Moves an existing dump file out of the way of a new run, so that a run failing half-way cannot
// destroy it; returns its new path, or nothing when there was no file. Raises base::Exception with the
// system's reason when it cannot be moved.
std::optional<std::wstring> MoveDumpAside(const std::wstring& dumpFile);

// The name a dump has while the client writes it in an unattended run: "<date> (выгружается).dt",
// which no rule of keeping or moving aside takes for a dump.
std::wstring WorkingDumpName(const std::wstring& dumpFile);
// Moves a dump that failed, was cut short or was left by an interrupted run (under the dump's
// name, the working or the checking one) out of the way under a name that says so,
// "<date> HH-MM-SS (не завершена).dt" after its write time, then "(не завершена, 2)"...; returns
// the new path. Raises base::Exception with the system's reason.
std::wstring MoveUnfinishedDump(const std::wstring& file, const std::wstring& mark = L"не завершена");
// The mark of a dump a trial restore could not load: "<date> HH-MM-SS (не загружается).dt".
inline constexpr wchar_t kNotLoadingMark[] = L"не загружается";
// The working-name files in the archive folder.
std::vector<std::wstring> WorkingDumpsIn(const std::wstring& arhFolder);
// The name a whole dump has while a trial restore checks it: "<date> (проверяется).dt"; it takes
// the dump's name only once it loaded, so that no rule counts or moves aside a dump unproven.
std::wstring CheckingDumpName(const std::wstring& dumpFile);
// The mark of a whole dump whose check never came to an end: "<date> HH-MM-SS (не проверена).dt".
inline constexpr wchar_t kUncheckedMark[] = L"не проверена";
// The checking-name files in the archive folder.
std::vector<std::wstring> CheckingDumpsIn(const std::wstring& arhFolder);
