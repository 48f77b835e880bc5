#include "BackupCommand.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <vector>

#include "BackupJournal.h"
#include "client/BackupSettings.h"
#include "ops/Backup.h"

namespace {

BackupExit ExitOf(SettingsFault fault) {
    switch (fault) {
    case SettingsFault::NoPassword: return BackupExit::NoPassword;
    case SettingsFault::ClearPassword: return BackupExit::ClearPassword;
    case SettingsFault::UnreadablePassword: return BackupExit::UnreadablePassword;
    default: return BackupExit::Settings;
    }
}

struct Refusal {
    BackupExit exit;
    std::wstring message;
};

// Everything the run needs before a client runs: where its journal goes (the first of the files
// that opens), and either the backup's plan or why there is none.
struct Prepared {
    std::vector<std::wstring> logs;
    std::optional<Refusal> refusal;
    ClientSetup client;
    BackupPlan plan;
};

Prepared Prepare(const std::wstring& file) {
    // Until the settings say where the log goes, it goes beside them.
    const std::wstring besideSettings = BackupLogPath({}, file);
    std::optional<SettingsFileValues> values;
    try {
        values = LoadSettingsFile(file);
    } catch (const base::Exception& e) {
        return {{besideSettings}, Refusal{BackupExit::Settings, e.Message()}};
    }
    if (!values) return {{besideSettings}, Refusal{BackupExit::Settings, L"Файл настроек \"" + file + L"\" не найден"}};

    BackupSettings settings;
    try {
        settings = BackupSettingsOf(*values, file);
    } catch (const BackupSettingsError& e) {
        return {{BackupLogPath(values->backup, file), besideSettings}, Refusal{ExitOf(e.Fault()), e.Message()}};
    }
    const int made = ::SHCreateDirectoryExW(nullptr, settings.archiveFolder.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) {
        return {{besideSettings},
                Refusal{BackupExit::NoArchive, L"Не удалось создать папку архива " + settings.archiveFolder + L": " +
                                                   base::SystemErrorText(static_cast<DWORD>(made))}};
    }
    const ClientSettings clientSettings = ClientSettingsOf(*values);
    return {{settings.log, besideSettings},
            std::nullopt,
            {clientSettings.clientExe, clientSettings.permissionCode, settings.timeoutMs},
            {{settings.infobase, settings.user, settings.password}, settings.archiveFolder, settings.lock, settings.keep}};
}

} // namespace

int RunBackupCommand(const std::wstring& file) {
    Prepared run = Prepare(file);
    BackupJournal journal;
    const std::optional<size_t> opened = journal.Open(run.logs);
    // The log the settings name must take the run's journal; beside the settings only its failure.
    if (!run.refusal && opened != 0u)
        run.refusal = Refusal{BackupExit::NoArchive, L"Не удалось открыть журнал " + run.logs.front()};
    if (run.refusal) {
        journal.Journal(L" " + run.refusal->message);
        journal.Journal(BackupEndLine(run.refusal->exit));
        return static_cast<int>(run.refusal->exit);
    }
    return static_cast<int>(RunBackup(run.client, run.plan, journal));
}
