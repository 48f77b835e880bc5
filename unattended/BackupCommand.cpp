#include "BackupCommand.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <vector>

#include "BackupJournal.h"
#include "EventLog.h"
#include "client/ArchiveNote.h"
#include "client/BackupSettings.h"
#include "client/FullPath.h"
#include "ops/Backup.h"

BackupExit ExitOf(SettingsFault fault) {
    switch (fault) {
    case SettingsFault::NoPassword: return BackupExit::NoPassword;
    case SettingsFault::ClearPassword: return BackupExit::ClearPassword;
    case SettingsFault::UnreadablePassword: return BackupExit::UnreadablePassword;
    default: return BackupExit::Settings;
    }
}

namespace {

struct Refusal {
    BackupExit exit;
    std::wstring message;
};

// Everything the run needs before a client runs: where its journal goes (the first of the files
// that opens), and either the backup's plan or why there is none; and what the journal must say
// before the run.
struct Prepared {
    std::vector<std::wstring> logs;
    std::optional<Refusal> refusal;
    ClientSetup client;
    BackupPlan plan;
    std::vector<std::wstring> notes;
};

// A base folder that is there, or simply is not (the run then says which file is missing), passes;
// one that cannot be reached (a network path, no access) is refused with the system's reason.
std::optional<Refusal> UnreachableInfobase(const std::wstring& folder) {
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) return std::nullopt;
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return Refusal{BackupExit::NoInfobase,
                   L"Информационная база недоступна: папка " + folder + L": " + base::SystemErrorText(code)};
}

bool HasInfobaseFile(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW((folder + L"\\1Cv8.1CD").c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The archive folder holds one base's dumps: another base's, named by the same days, would
// overwrite them and Keep would remove them. The first run of a base that is there claims the folder.
std::optional<Refusal> ClaimArchive(const BackupSettings& settings, const std::wstring& file,
                                    std::vector<std::wstring>& notes) {
    std::optional<std::wstring> owner;
    try {
        owner = ArchiveNoteInfobase(settings.archiveFolder);
    } catch (const base::Exception& e) {
        return Refusal{BackupExit::Settings, e.Message() + L"; если папка архива принадлежит базе " +
                                                 settings.infobase + L", удалите этот файл"};
    }
    if (owner) {
        if (SamePath(*owner, settings.infobase)) return std::nullopt;
        return Refusal{BackupExit::Settings,
                       L"Ошибка в файле настроек \"" + file + L"\": папка архива " + settings.archiveFolder +
                           L" принадлежит базе " + *owner + L" (файл " + ArchiveNotePath(settings.archiveFolder) +
                           L"), а выгружается база " + settings.infobase +
                           L"; выгрузки двух баз в одной папке заменяли бы и удаляли друг друга: укажите в "
                           L"ArchiveFolder другую папку"};
    }
    // A mistyped Infobase must not claim the folder: the run fails on it anyway.
    if (!HasInfobaseFile(settings.infobase)) return std::nullopt;
    // The note is written quietly; one that cannot be written costs no backup, only its guard.
    try {
        WriteArchiveNote(settings.archiveFolder, settings.infobase);
    } catch (const base::Exception& e) {
        notes.push_back(L" " + e.Message());
    }
    return std::nullopt;
}

// infobase: the base's folder once the settings tell it, for the run's event.
Prepared Prepare(const std::wstring& file, std::wstring& infobase) {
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
    infobase = settings.infobase;
    const std::vector<std::wstring> logs{settings.log, besideSettings};
    if (std::optional<Refusal> unreachable = UnreachableInfobase(settings.infobase)) return {logs, unreachable};
    const int made = ::SHCreateDirectoryExW(nullptr, settings.archiveFolder.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) {
        return {{besideSettings},
                Refusal{BackupExit::NoArchive, L"Не удалось создать папку архива " + settings.archiveFolder + L": " +
                                                   base::SystemErrorText(static_cast<DWORD>(made))}};
    }
    if (settings.restore && !settings.verifyFolder.empty()) {
        const int verify = ::SHCreateDirectoryExW(nullptr, settings.verifyFolder.c_str(), nullptr);
        if (verify != ERROR_SUCCESS && verify != ERROR_ALREADY_EXISTS && verify != ERROR_FILE_EXISTS)
            return {logs, Refusal{BackupExit::NoArchive, L"Не удалось создать папку пробной загрузки " +
                                                             settings.verifyFolder + L": " +
                                                             base::SystemErrorText(static_cast<DWORD>(verify))}};
    }
    std::vector<std::wstring> notes;
    if (std::optional<Refusal> taken = ClaimArchive(settings, file, notes)) return {logs, taken};
    const ClientSettings clientSettings = ClientSettingsOf(*values);
    return {logs,
            std::nullopt,
            {clientSettings.clientExe, clientSettings.permissionCode, settings.timeoutMs},
            {{settings.infobase, settings.user, settings.password},
             settings.archiveFolder,
             settings.lock,
             settings.keep,
             settings.restore ? Verify::Restore : Verify::File,
             settings.verifyFolder},
            notes};
}

} // namespace

int RunBackupCommand(const std::wstring& file) {
    std::wstring infobase;
    Prepared run = Prepare(file, infobase);
    BackupJournal journal;
    // A log that cannot be opened costs no backup: the journal then goes beside the settings,
    // with the reason.
    const std::optional<size_t> log = journal.Open(run.logs);
    // Refused or run, every night leaves its event for whoever watches the servers.
    const auto reported = [&](BackupExit exit) {
        ReportBackupEvent({BaseDisplayName(infobase), infobase, exit, journal.LastMessage(), log ? run.logs[*log] : L""},
                          journal);
        return static_cast<int>(exit);
    };
    if (run.refusal) {
        journal.Journal(L" " + run.refusal->message);
        journal.Journal(BackupEndLine(run.refusal->exit));
        return reported(run.refusal->exit);
    }
    for (const std::wstring& note : run.notes) journal.Journal(note);
    return reported(RunBackup(run.client, run.plan, journal));
}
