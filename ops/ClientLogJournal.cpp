/*
 * Judges from the log's state before and after a run whether the client wrote it, and if so
 * journals its lines.
 */
#include "ClientLogJournal.h"

#include <vector>

#include "base/Error.h"
#include "clientrun/ClientLog.h"

bool JournalClientLog(const std::wstring& log, const FileState& before, ClientReport& report,
                      const ClientLogCopy& copy) {
    const FileState after = StateOf(log);
    // A required log that does not exist gets past this test, so that the read below raises the
    // error.
    if (!WrittenBetween(before, after) && (after.exists || !copy.required)) {
        if (after.exists && !copy.unchangedLine.empty()) report.Journal(copy.unchangedLine);
        return false;
    }
    std::vector<std::wstring> lines;
    try {
        ReadLogForJournal(log, [&](const std::wstring& line) { lines.push_back(line); });
    } catch (const base::Exception& e) {
        if (copy.required) {
            report.JournalLines(lines);
            throw;
        }
        lines.push_back(L"Журнал клиента " + log + L" не прочитан: " + e.Message());
    }
    report.JournalLines(lines);
    return true;
}
