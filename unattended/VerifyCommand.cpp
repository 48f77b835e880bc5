/*
 * Checks one dump by loading it in a trial restore and writes the course of it to the journal.
 * Verify reads the settings, moves the journal to the log they name, prepares the scratch folder,
 * clears leftovers and runs the trial. RunVerifyCommand holds the journal and the current exit
 * code, so that an exception from any of these steps is journaled with the code that fits how far
 * the run got.
 */
#include "VerifyCommand.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "BackupCommand.h"
#include "BackupJournal.h"
#include "CommandExit.h"
#include "CommandSettings.h"
#include "settings/BackupSettings.h"
#include "base/FileState.h"
#include "base/MakeFolder.h"
#include "ops/TrialRestore.h"

namespace {

std::wstring EndLine(BackupExit exit) {
    if (exit == BackupExit::Done) return L" Проверка выгрузки завершена: выгрузка загружается";
    return L" Проверка выгрузки не выполнена (код " + std::to_wstring(static_cast<int>(exit)) + L")";
}

// Journals the reason and then the end line, so a refused run closes in the journal like a
// finished one, and hands the code back for the caller to return.
BackupExit Refuse(BackupJournal& journal, BackupExit exit, const std::wstring& message) {
    journal.Journal(L" " + message);
    journal.Journal(EndLine(exit));
    return exit;
}

// The journal opens at its first line, in the first of the logs the run has got to: beside the
// settings until they say where the log goes, so that a refusal raised on the way finds it.
class LazyJournal {
public:
    explicit LazyJournal(std::vector<std::wstring> logs) : logs_(std::move(logs)) {}
    // Has an effect only before the first use: once the journal is open, a new list is not opened.
    void GoTo(std::vector<std::wstring> logs) { logs_ = std::move(logs); }
    BackupJournal& operator()() {
        if (!opened_) journal_.Open(logs_);
        opened_ = true;
        return journal_;
    }

private:
    BackupJournal journal_;
    std::vector<std::wstring> logs_;
    bool opened_ = false;
};

BackupExit Verify(const std::wstring& dumpFile, const std::wstring& file, LazyJournal& log, BackupExit& now) {
    const std::wstring besideSettings = BackupLogPath({}, file);
    const SettingsFileValues values = CommandSettings(file);
    // Done in two steps: the raw values already name a log, so a fault raised by BackupSettingsOf
    // on the next line can be journaled there; after it the log of the checked settings comes
    // first. The log beside the settings file stays as the second choice.
    log.GoTo({BackupLogPath(values.backup, file), besideSettings});
    const BackupSettings settings = BackupSettingsOf(values, file);
    log.GoTo({settings.log, besideSettings});
    // Past the settings, whatever fails leaves the dump unchecked, not bad.
    now = BackupExit::NoArchive;
    BackupJournal& journal = log();
    journal.Journal(L" Проверка выгрузки " + dumpFile + L" пробной загрузкой (bdadmin81 /verify)");
    // A missing file is a result about the dump, so it ends as NotLoadable and not with the code
    // now holds.
    if (!StateOf(dumpFile).exists)
        return Refuse(journal, BackupExit::NotLoadable, L"Выгрузка не загружается: нет файла " + dumpFile);
    // The scratch folder must exist before the trial; failing to make it says nothing about the
    // dump, hence NoArchive.
    const std::wstring parent = ScratchParentOf(settings.archiveFolder, settings.verifyFolder);
    if (const DWORD made = MakeFolder(parent); made != ERROR_SUCCESS)
        return Refuse(journal, BackupExit::NoArchive,
                      L"Не удалось создать папку пробной загрузки " + parent + L": " + base::SystemErrorText(made));
    // Both places are cleared before the new trial starts, the scratch parent and the archive
    // folder.
    RemoveLeftoverTrials({parent, settings.archiveFolder}, settings.infobase, journal);
    const ops::Outcome loaded = TrialRestore(ClientSetupOf(ClientSettingsOf(values), settings.timeoutMs),
                                             {.dumpFile = dumpFile,
                                              .scratchParent = parent,
                                              .user = settings.user,
                                              .password = settings.password,
                                              .infobase = settings.infobase},
                                             journal);
    const BackupExit exit = TrialExit(loaded, journal);
    journal.Journal(EndLine(exit));
    return exit;
}

} // namespace

BackupExit RunVerifyCommand(const std::wstring& dumpFile, const std::wstring& file) {
    LazyJournal log({BackupLogPath({}, file)});
    BackupExit now = BackupExit::Settings; // until the settings are read
    // The handler reads now when it is called, so the code is the one Verify last set; log() opens
    // the journal here if the failure came before its first line.
    return Guarded(now, [&](const std::wstring& why) { Refuse(log(), now, why); },
                   [&] { return Verify(dumpFile, file, log, now); });
}
