#include "VerifyCommand.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>

#include "BackupCommand.h"
#include "BackupJournal.h"
#include "client/BackupSettings.h"
#include "client/FileState.h"
#include "ops/TrialRestore.h"

namespace {

std::wstring EndLine(BackupExit exit) {
    if (exit == BackupExit::Done) return L" Проверка выгрузки завершена: выгрузка загружается";
    return L" Проверка выгрузки не выполнена (код " + std::to_wstring(static_cast<int>(exit)) + L")";
}

int Refuse(BackupJournal& journal, BackupExit exit, const std::wstring& message) {
    journal.Journal(L" " + message);
    journal.Journal(EndLine(exit));
    return static_cast<int>(exit);
}

} // namespace

int RunVerifyCommand(const std::wstring& dumpFile, const std::wstring& file) {
    BackupJournal journal;
    const std::wstring besideSettings = BackupLogPath({}, file);
    std::optional<SettingsFileValues> values;
    try {
        values = LoadSettingsFile(file);
    } catch (const base::Exception& e) {
        journal.Open({besideSettings});
        return Refuse(journal, BackupExit::Settings, e.Message());
    }
    if (!values) {
        journal.Open({besideSettings});
        return Refuse(journal, BackupExit::Settings, L"Файл настроек \"" + file + L"\" не найден");
    }
    BackupSettings settings;
    try {
        settings = BackupSettingsOf(*values, file);
    } catch (const BackupSettingsError& e) {
        journal.Open({BackupLogPath(values->backup, file), besideSettings});
        return Refuse(journal, ExitOf(e.Fault()), e.Message());
    }
    journal.Open({settings.log, besideSettings});
    journal.Journal(L" Проверка выгрузки " + dumpFile + L" пробной загрузкой (bdadmin81 /verify)");
    if (!StateOf(dumpFile).exists)
        return Refuse(journal, BackupExit::NotLoadable, L"Выгрузка не загружается: нет файла " + dumpFile);
    const std::wstring parent = settings.verifyFolder.empty() ? settings.archiveFolder : settings.verifyFolder;
    const int made = ::SHCreateDirectoryExW(nullptr, parent.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS)
        return Refuse(journal, BackupExit::NoArchive,
                      L"Не удалось создать папку пробной загрузки " + parent + L": " +
                          base::SystemErrorText(static_cast<DWORD>(made)));
    const ClientSettings client = ClientSettingsOf(*values);
    RemoveLeftoverTrials({parent, settings.archiveFolder}, settings.infobase, journal);
    const ops::Outcome loaded = TrialRestore({client.clientExe, client.permissionCode, settings.timeoutMs},
                                        {dumpFile, parent, settings.user, settings.password, settings.infobase}, journal);
    const BackupExit exit = TrialExit(loaded, journal);
    journal.Journal(EndLine(exit));
    return static_cast<int>(exit);
}
