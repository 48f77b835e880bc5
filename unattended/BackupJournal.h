#pragma once
// The journal of an unattended run: the window's time stamps and texts, appended to the run's log
// file and printed to the console; and the run's side of the operations' report.
#include <optional>
#include <string>
#include <vector>

#include "Console.h"
#include "base/JournalFile.h"
#include "ops/Report.h"

// A nightly run writes a kilobyte or two (a long client log, cut by the journal's limits, rarely
// more): a megabyte holds a year or more of nights, opens at once in Notepad, and with the one older
// part beside it the log stays within about two.
inline constexpr ULONGLONG kMaxLogBytes = 1024 * 1024;

class BackupJournal final : public UnwatchedClientReport {
public:
    // Without the console: a line the console has had once already, for one more log.
    explicit BackupJournal(bool toConsole = true) : toConsole_(toConsole) {}

    // Opens the first of the files that can be opened and gives its place in the list; nothing
    // when none opens (the console alone then). Why each file before it could not be opened is the
    // journal's first lines. A log past kMaxLogBytes is moved aside first. A write that fails
    // later moves the rest of the run to the next file of the list that opens, which first says
    // why and then takes the line again; when none does, the console alone goes on.
    std::optional<size_t> Open(const std::vector<std::wstring>& paths);
    // The log the journal goes to now; empty when none.
    const std::wstring& LogPath() const { return logPath_; }
    // Why the logs given up during the run were, for the night's event; empty when none was.
    const std::wstring& LogFailures() const { return logFailures_; }

    // One line as it is written after the time stamp, its leading blank included; the operations'
    // messages (ClientReport) come here with theirs.
    void Journal(const std::wstring& message);
    // The message of the last line, without its time stamp: the run's outcome once it has ended.
    const std::wstring& LastMessage() const { return last_; }
    // Every line this journal wrote, with its time stamp.
    const std::vector<std::wstring>& Lines() const { return lines_; }

private:
    void Line(const std::wstring& text) override { Journal(text); }

    std::wstring Stamped(const std::wstring& message) const;
    void ToFile(const std::wstring& line, std::vector<std::wstring>& told);

    Console console_;
    std::optional<JournalFile> file_;
    std::vector<std::wstring> paths_; // the rest of Open's list: where the journal goes next
    std::wstring logPath_, logFailures_;
    std::wstring last_;
    std::vector<std::wstring> lines_;
    bool toConsole_;
};
