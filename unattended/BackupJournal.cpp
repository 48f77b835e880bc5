#include "BackupJournal.h"

#include "base/DateTimeText.h"
#include "base/Error.h"

std::optional<size_t> BackupJournal::Open(const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> failures;
    for (size_t i = 0; i < paths.size(); ++i) {
        try {
            file_.emplace(paths[i], kMaxLogBytes);
            logPath_ = paths[i];
            paths_.assign(paths.begin() + static_cast<std::ptrdiff_t>(i) + 1, paths.end());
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

std::wstring BackupJournal::Stamped(const std::wstring& message) const {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return DateTimeText(now) + message;
}

void BackupJournal::Journal(const std::wstring& message) {
    const std::wstring line = Stamped(message);
    last_ = message;
    std::vector<std::wstring> told; // why a log was given up: before the line, wherever it goes
    ToFile(line, told);
    told.push_back(line);
    for (const std::wstring& l : told) {
        lines_.push_back(l);
        if (toConsole_) console_.Line(l);
    }
}

// A log that cannot take a line (a full disk) is given up for the rest of the run: the next one
// that opens gets why, then the line itself, which the first may hold cut short.
void BackupJournal::ToFile(const std::wstring& line, std::vector<std::wstring>& told) {
    std::vector<std::wstring> failures;
    while (file_) {
        try {
            for (const std::wstring& l : told) file_->Append(l);
            file_->Append(line);
            return;
        } catch (const base::Exception& e) {
            failures.push_back(e.Message());
        }
        logFailures_ += (logFailures_.empty() ? L"" : L"; ") + failures.back();
        file_.reset();
        logPath_.clear();
        while (!file_ && !paths_.empty()) {
            const std::wstring next = paths_.front();
            paths_.erase(paths_.begin());
            try {
                file_.emplace(next, kMaxLogBytes);
                logPath_ = next;
            } catch (const base::Exception& e) {
                failures.push_back(e.Message());
                logFailures_ += L"; " + e.Message();
            }
        }
        const std::wstring where = file_ ? L"; журнал этого запуска дальше — в " + logPath_
                                         : L"; журнал этого запуска дальше не записывается никуда, кроме консоли";
        told.clear();
        for (const std::wstring& failure : failures) told.push_back(Stamped(L" " + failure + where));
    }
}
