// bdadmin81.exe /backup: the settings read and checked, the log opened, then the backup itself.
#include <windows.h>
#include <shlobj.h>

#include "BackupJournal.h"
#include "Commands.h"
#include "client/BackupSettings.h"
#include "ops/Backup.h"

namespace {

// Writes the message, then the closing line for this exit code, and returns the code as an int, so
// a caller can fail in one return statement. With no log file open the lines reach the console
// alone.
int Failed(BackupJournal& journal, BackupExit exit, const std::wstring& message) {
    journal.Journal(L" " + message);
    journal.Journal(BackupEndLine(exit));
    return static_cast<int>(exit);
}

} // namespace

int RunBackupCommand(const std::wstring& file) {
    BackupJournal journal;
    // Until the settings say where the log goes, it goes beside them.
    const std::wstring fallback = BackupLogPath({}, file);
    // An empty optional means the file was not found, which gets its own message; a file that
    // raises ui::Exception reports the exception's text. Both end with BackupExit::Settings.
    std::optional<SettingsFileValues> values;
    try {
        values = LoadSettingsFile(file);
    } catch (const ui::Exception& e) {
        journal.Open({fallback});
        return Failed(journal, BackupExit::Settings, e.Message());
    }
    if (!values) {
        journal.Open({fallback});
        return Failed(journal, BackupExit::Settings, L"Файл настроек \"" + file + L"\" не найден");
    }

    BackupSettings settings;
    try {
        settings = BackupSettingsOf(*values, file);
    } catch (const BackupProblem& p) {
        // The values were read even though the settings as a whole were refused, so the log path
        // can still come from them, with the fallback next in line.
        journal.Open({BackupLogPath(values->backup, file), fallback});
        return Failed(journal, p.Exit(), p.Message());
    }

    // The error code is the return value itself, not GetLastError, and a folder that already
    // exists counts as success.
    const int made = ::SHCreateDirectoryExW(nullptr, settings.archiveFolder.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) {
        journal.Open({fallback});
        return Failed(journal, BackupExit::NoArchive, L"Не удалось создать папку архива " + settings.archiveFolder +
                                                          L": " + ui::SystemErrorText(static_cast<DWORD>(made)));
    }
    // Here the fallback does not replace the configured log: it just records why the run stops.
    if (!journal.Open({settings.log})) {
        journal.Open({fallback});
        return Failed(journal, BackupExit::NoArchive, L"Не удалось открыть журнал " + settings.log);
    }

    const ClientSettings clientSettings = ClientSettingsOf(*values);
    const ClientSetup client{clientSettings.clientExe, clientSettings.permissionCode, settings.timeoutMs};
    const BackupPlan plan{{settings.infobase, settings.user, settings.password}, settings.archiveFolder,
                          settings.lock, settings.keep};
    return static_cast<int>(RunBackup(client, plan, journal));
}
