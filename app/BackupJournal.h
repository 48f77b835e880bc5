#pragma once
// The journal of an unattended run: the window's time stamps and texts, appended to the run's log
// file and printed to the console; and the run's side of the operations' report.
#include <memory>
#include <optional>
#include <string>

#include "Console.h"
#include "client/JournalFile.h"
#include "ops/Report.h"

class BackupJournal final : public ClientReport {
public:
    // Opens the first of the files that can be opened; false when none (the console alone then).
    bool Open(std::initializer_list<std::wstring> paths);

    void Journal(const std::wstring& message) override;
    void Alert(const std::wstring&) override {}
    void HideWindow() override {}
    void ShowWindow() override {}
    void Pause(DWORD ms) override;
    void LockChanged(const std::wstring&, bool) override {}

private:
    Console console_;
    std::optional<JournalFile> file_;
};
