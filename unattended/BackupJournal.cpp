/*
 * Stamps each message with local time, keeps it in memory and passes it on to the log file and the
 * console, each only if it is there; Open settles which file that is.
 */
#include "BackupJournal.h"

#include "client/DateTimeText.h"
#include "base/Error.h"

std::optional<size_t> BackupJournal::Open(const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> failures;
    for (size_t i = 0; i < paths.size(); ++i) {
        try {
            // A constructor that throws leaves file_ empty, so the lines after a total failure
            // still reach memory and, if allowed, the console.
            file_.emplace(paths[i], kMaxLogBytes);
        } catch (const base::Exception& e) {
            failures.push_back(e.Message());
            continue;
        }
        // The reason the log was not the one meant goes where the journal does go.
        for (const std::wstring& failure : failures) Journal(L" " + failure + L"; журнал этого запуска — в " + paths[i]);
        if (!file_->AsideNote().empty()) Journal(L" " + file_->AsideNote());
        return i;
    }
    for (const std::wstring& failure : failures) Journal(L" " + failure);
    return std::nullopt;
}

void BackupJournal::Journal(const std::wstring& message) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const std::wstring line = DateTimeText(now) + message;
    last_ = message;
    lines_.push_back(line);
    if (file_) file_->Append(line);
    if (toConsole_) console_.Line(line);
}
