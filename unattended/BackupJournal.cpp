#include "BackupJournal.h"

#include "client/DateTimeText.h"
#include "base/Error.h"

std::optional<size_t> BackupJournal::Open(const std::vector<std::wstring>& paths) {
    for (size_t i = 0; i < paths.size(); ++i) {
        try {
            file_.emplace(paths[i]);
            return i;
        } catch (const base::Exception& e) {
            console_.Line(e.Message());
        }
    }
    return std::nullopt;
}

void BackupJournal::Journal(const std::wstring& message) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const std::wstring line = DateTimeText(now) + message;
    if (file_) file_->Append(line);
    console_.Line(line);
}
