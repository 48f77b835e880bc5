#include "VerifyCommand.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <vector>

#include "BackupCommand.h"
#include "BackupJournal.h"
#include "CommandExit.h"
#include "settings/BackupSettings.h"
#include "base/FileState.h"
#include "ops/TrialRestore.h"

namespace {

std::wstring EndLine(BackupExit exit) {
    if (exit == BackupExit::Done) return L" Проверка выгрузки завершена: выгрузка загружается";
    return L" Проверка выгрузки не выполнена (код " + std::to_wstring(static_cast<int>(exit)) + L")";
}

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
    const std::optional<SettingsFileValues> values = LoadSettingsFile(file);
    if (!values) return Refuse(log(), BackupExit::Settings, L"Файл настроек \"" + file + L"\" не найден");
    log.GoTo({BackupLogPath(values->backup, file), besideSettings});
    const BackupSettings settings = BackupSettingsOf(*values, file);
    log.GoTo({settings.log, besideSettings});
    // Past the settings, whatever fails leaves the dump unchecked, not bad.
    now = BackupExit::NoArchive;
    BackupJournal& journal = log();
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
    return exit;
}

} // namespace

BackupExit RunVerifyCommand(const std::wstring& dumpFile, const std::wstring& file) {
    LazyJournal log({BackupLogPath({}, file)});
    BackupExit now = BackupExit::Settings; // until the settings are read
    return Guarded(now, [&](const std::wstring& why) { Refuse(log(), now, why); },
                   [&] { return Verify(dumpFile, file, log, now); });
}
