#include "BackupCommand.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "BackupJournal.h"
#include "CommandExit.h"
#include "CommandSettings.h"
#include "CopyProgressLine.h"
#include "EventLog.h"
#include "NightLetter.h"
#include "RunRecords.h"
#include "basefiles/ArchiveNote.h"
#include "settings/BackupSettings.h"
#include "base/FullPath.h"
#include "base/MakeFolder.h"
#include "base/VisibleText.h"
#include "ops/Backup.h"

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
        // The note's path is never opened: the folder may be a share others write.
        if (SamePathName(*owner, settings.infobase)) return std::nullopt;
        return Refusal{BackupExit::Settings,
                       L"Ошибка в файле настроек \"" + file + L"\": папка архива " + settings.archiveFolder +
                           L" принадлежит базе " + VisibleText(*owner) + L" (файл " + ArchiveNotePath(settings.archiveFolder) +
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

// The file's bases, or why none runs: a fault of any base stops them all before a client runs.
struct Loaded {
    std::vector<std::wstring> logs; // where a refusal goes
    std::optional<Refusal> refusal;
    std::optional<SettingsFileValues> values;
    std::vector<BaseBackup> bases;
};

Loaded LoadBases(const std::wstring& file, const std::vector<std::wstring>& names) {
    // Until the settings say where the log goes, it goes beside them.
    const std::wstring besideSettings = BackupLogPath({}, file);
    Loaded loaded;
    try {
        loaded.values = CommandSettings(file);
    } catch (const base::Exception& e) {
        return {{besideSettings}, Refusal{BackupExit::Settings, e.Message()}};
    }
    try {
        loaded.bases = BasesToBackUp(*loaded.values, file, names);
    } catch (const BackupSettingsError& e) {
        loaded.logs = {BackupLogPath(loaded.values->backup, file), besideSettings};
        loaded.refusal = Refusal{ExitOf(e.Fault()), e.Message()};
        return loaded; // its values still tell where a letter goes
    }
    loaded.logs = {besideSettings};
    return loaded;
}

Prepared Prepare(const SettingsFileValues& values, const BackupSettings& settings, const std::wstring& file) {
    const std::wstring besideSettings = BackupLogPath({}, file);
    const std::vector<std::wstring> logs{settings.log, besideSettings};
    if (std::optional<Refusal> unreachable = UnreachableInfobase(settings.infobase)) return {logs, unreachable};
    if (const DWORD made = MakeFolder(settings.archiveFolder); made != ERROR_SUCCESS) {
        return {{besideSettings},
                Refusal{BackupExit::NoArchive, L"Не удалось создать папку архива " + settings.archiveFolder + L": " +
                                                   base::SystemErrorText(made)}};
    }
    // The archive folder, just made, is the trial's unless VerifyFolder names another.
    if (settings.restore && !settings.verifyFolder.empty()) {
        if (const DWORD made = MakeFolder(settings.verifyFolder); made != ERROR_SUCCESS)
            return {logs, Refusal{BackupExit::NoArchive, L"Не удалось создать папку пробной загрузки " +
                                                             settings.verifyFolder + L": " + base::SystemErrorText(made)}};
    }
    std::vector<std::wstring> notes;
    if (std::optional<Refusal> taken = ClaimArchive(settings, file, notes)) return {logs, taken};
    return {logs, std::nullopt, ClientSetupOf(ClientSettingsOf(values), settings.timeoutMs), BackupPlanOf(settings),
            notes};
}

// The event's log: the one the journal went to in the end, and why any before it was given up.
std::wstring EventLogOf(const BackupJournal& journal) {
    if (journal.LogFailures().empty()) return journal.LogPath();
    return (journal.LogPath().empty() ? L"не записан" : journal.LogPath()) + L" (" + journal.LogFailures() + L")";
}

// One base's whole run, into its own log and the console.
struct BaseResult {
    std::wstring name;
    BackupExit exit = BackupExit::Done;
    std::wstring endLine, dumpFile;
    std::vector<RunCopy> copies;     // tonight's dump's proven copies
    std::wstring log;                // where its journal went; empty when nowhere
    std::vector<std::wstring> lines; // that journal's lines of this run
};

BaseResult RunBase(const SettingsFileValues& values, const BaseBackup& base, const std::wstring& file) {
    Prepared run = Prepare(values, base.settings, file);
    BackupJournal journal;
    // A log that cannot be opened costs no backup: the journal then goes beside the settings,
    // with the reason.
    journal.Open(run.logs);
    if (!base.name.empty()) journal.Journal(L" База «" + base.name + L"»");
    BaseResult result{base.name};
    if (run.refusal) {
        journal.Journal(L" " + run.refusal->message);
        result.exit = run.refusal->exit;
    } else {
        for (const std::wstring& note : run.notes) journal.Journal(note);
        CopyProgressLine progress;
        result.exit = RunBackup(run.client, run.plan, journal, &result.dumpFile, &progress, &result.copies);
    }
    result.endLine = BackupEndLine(result.exit);
    if (run.refusal) journal.Journal(result.endLine);
    // Refused or run, every base's night leaves its event for whoever watches the servers.
    const std::wstring& folder = base.settings.infobase;
    ReportBackupEvent({base.name.empty() ? BaseDisplayName(folder) : base.name, folder, result.exit,
                       journal.LastMessage(), EventLogOf(journal)},
                      journal);
    // After the event, whose text is the run's outcome line: /status reads this, not the log.
    KeepRunRecord(RunRecordOf(base, result.exit, result.dumpFile, result.copies), base, file, journal);
    result.log = journal.LogPath();
    if (result.name.empty()) result.name = BaseDisplayName(folder);
    result.lines = journal.Lines();
    return result;
}

// The run's logs, each once, in the order of the bases.
std::vector<std::wstring> LogsOf(const std::vector<BaseResult>& results) {
    std::vector<std::wstring> logs;
    for (const BaseResult& r : results)
        if (!r.log.empty() && std::none_of(logs.begin(), logs.end(), [&](const std::wstring& l) { return SamePath(l, r.log); }))
            logs.push_back(r.log);
    return logs;
}

BackupExit BackUp(const std::wstring& file, const std::vector<std::wstring>& names, BackupExit& now) {
    const Loaded loaded = LoadBases(file, names);
    if (loaded.refusal) {
        BackupJournal journal;
        journal.Open(loaded.logs);
        journal.Journal(L" " + loaded.refusal->message);
        journal.Journal(BackupEndLine(loaded.refusal->exit));
        ReportBackupEvent({{}, {}, loaded.refusal->exit, journal.LastMessage(), EventLogOf(journal)}, journal);
        // A file that cannot be read has no [Mail] to read either.
        if (loaded.values)
            SendNightLetter({ThisComputerName(), file, loaded.refusal->exit, {}, loaded.refusal->message}, *loaded.values,
                            journal.LogPath().empty() ? std::vector<std::wstring>{}
                                                      : std::vector<std::wstring>{journal.LogPath()});
        return loaded.refusal->exit;
    }
    // Past the settings, a run cut short has made no dump it can vouch for.
    now = BackupExit::NotDumped;
    // One after another; a base that fails costs the next one nothing.
    std::vector<BaseResult> results;
    for (const BaseBackup& base : loaded.bases) results.push_back(RunBase(*loaded.values, base, file));
    const auto failed = std::find_if(results.begin(), results.end(),
                                     [](const BaseResult& r) { return r.exit != BackupExit::Done; });
    // A base this run left locked keeps its users out until someone acts: that is the night's code,
    // whichever base failed first.
    std::wstring locked;
    size_t lockedCount = 0;
    for (const BaseResult& r : results)
        if (r.exit == BackupExit::NotUnlocked) locked += (lockedCount++ ? L", «" : L"«") + r.name + L"»";
    const BackupExit exit = lockedCount             ? BackupExit::NotUnlocked
                            : failed == results.end() ? BackupExit::Done
                                                      : failed->exit;
    const auto summary = [](const BaseResult& r) {
        return r.endLine + (r.dumpFile.empty() ? L"" : L"; выгрузка " + r.dumpFile);
    };
    if (loaded.bases.size() > 1 || !loaded.bases.front().name.empty()) {
        BackupJournal console; // the summary is the console's: each base's log has its own outcome
        for (const BaseResult& r : results) console.Journal(L" Итог: база «" + r.name + L"»:" + summary(r));
        const std::wstring code = L" Код завершения " + std::to_wstring(ExitCode(exit));
        if (lockedCount == 1)
            console.Journal(code + L" — база " + locked + L" осталась заблокированной");
        else if (lockedCount > 1)
            console.Journal(code + L" — базы " + locked + L" остались заблокированными");
        else if (failed != results.end())
            console.Journal(code + L" — первой неудачной базы «" + failed->name + L"»");
    }
    // Last, once the bases are done: a letter that is slow or cannot be sent costs no backup.
    Night night{ThisComputerName(), file, exit};
    for (const BaseResult& r : results) night.bases.push_back({r.name, r.exit, summary(r), r.log, r.lines});
    SendNightLetter(night, *loaded.values, LogsOf(results));
    return exit;
}

} // namespace

BackupExit RunBackupCommand(const std::wstring& file, const std::vector<std::wstring>& names) {
    BackupExit now = BackupExit::Settings; // until the settings are read
    // Told beside the settings, where a run that cannot read them journals, and as the night's event.
    const auto tell = [&](const std::wstring& why) {
        BackupJournal journal;
        journal.Open({BackupLogPath({}, file)});
        journal.Journal(L" " + why);
        journal.Journal(BackupEndLine(now));
        ReportBackupEvent({{}, {}, now, journal.LastMessage(), EventLogOf(journal)}, journal);
    };
    return Guarded(now, tell, [&] { return BackUp(file, names, now); });
}
