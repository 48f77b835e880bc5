/*
 * Sends each journal line to the console and, when a log file is open, to that file as well.
 */
#include "BackupJournal.h"

#include "Pause.h"
#include "client/DateTimeText.h"
#include "ui/Error.h"

bool BackupJournal::Open(std::initializer_list<std::wstring> paths) {
    for (const std::wstring& path : paths) {
        try {
            // emplace drops a file opened earlier before it tries the new path, so after a failed
            // attempt file_ is empty.
            file_.emplace(path);
            return true;
        } catch (const ui::Exception& e) {
            console_.Line(e.Message());
        }
    }
    return false;
}

void BackupJournal::Journal(const std::wstring& message) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const std::wstring line = DateTimeText(now) + message;
    if (file_) file_->Append(line);
    console_.Line(line);
}

// Without the :: the method would call itself.
void BackupJournal::Pause(DWORD ms) { ::Pause(ms); }
