/*
 * Checks the archive of each chosen base, journaling each base to its own log, then folds the
 * results into one exit code and one Windows event. Check does the work inside Guarded, and both
 * share `now` by reference: it holds the code the command ends with if something is thrown, so it
 * has to be moved on as the work advances. Failures that escape are told through a journal opened
 * afresh.
 */
#include "CheckArchiveCommand.h"

#include "BackupJournal.h"
#include "CommandExit.h"
#include "CommandSettings.h"
#include "EventLog.h"
#include "ops/CheckArchive.h"
#include "settings/BackupSettings.h"

namespace {

constexpr wchar_t kAllMatch[] = L" Проверка архива завершена: все выгрузки и копии совпадают со своими хешами";

// Any code but Done gets the same sentence with its number, such as 2 for a settings fault or 19
// for a mismatch.
std::wstring EndLine(BackupExit exit) {
    if (exit == BackupExit::Done) return kAllMatch;
    return L" Проверка архива не выполнена или нашла расхождения (код " + std::to_wstring(ExitCode(exit)) + L")";
}

BackupExit Check(const std::wstring& file, const std::vector<std::wstring>& names, BackupExit& now,
                 std::wstring& logs) {
    const SettingsFileValues values = CommandSettings(file);
    std::vector<BaseBackup> bases;
    try {
        // Guarded would turn a BackupSettingsError into the code of its fault; a base::Exception
        // leaves `now` at Settings.
        bases = BasesToBackUp(values, file, names);
    } catch (const BackupSettingsError& e) {
        // Whatever its fault, for this command a settings file it cannot use is a settings fault.
        throw base::Exception(e.Message());
    }
    // The settings are usable from here on, so whatever is thrown later ends the command with the
    // mismatch code, not the settings one.
    now = BackupExit::ArchiveMismatch;
    std::wstring checked, faults;
    for (const BaseBackup& b : bases) {
        BackupJournal journal;
        journal.Open({b.settings.log, BackupLogPath({}, file)});
        const std::wstring name = b.name.empty() ? BaseDisplayName(b.settings.infobase) : b.name;
        journal.Journal(L" Проверка выгрузок базы " + b.settings.infobase + L" в папке архива " +
                        b.settings.archiveFolder + (b.settings.copies.empty() ? L"" : L" и в её копиях") +
                        L" (bdadmin81 /check-archive)");
        const ArchiveFindings found = CheckArchive(b.settings.archiveFolder, b.settings.infobase, b.settings.copies, journal);
        // With 12 files and one fault a base named Trade gives "база «Trade»: проверено файлов 12,
        // расхождений 1".
        const std::wstring tally = L"база «" + name + L"»: проверено файлов " + std::to_wstring(found.checked) +
                                   L", расхождений " + std::to_wstring(found.faults.size());
        journal.Journal(L" Итог проверки: " + tally);
        checked += (checked.empty() ? L"" : L"; ") + tally;
        for (const std::wstring& f : found.faults) faults += (faults.empty() ? L"" : L"; ") + f;
        // Bases may share a log; the event names it once.
        if (!journal.LogPath().empty() && logs.find(journal.LogPath()) == std::wstring::npos)
            logs += (logs.empty() ? L"" : L", ") + journal.LogPath();
    }
    const BackupExit exit = faults.empty() ? BackupExit::Done : BackupExit::ArchiveMismatch;
    // Never opened on a file, so these lines reach the console alone.
    BackupJournal console; // the command's end, once for all bases
    console.Journal(EndLine(exit));
    ReportArchiveEvent(!faults.empty(), faults.empty() ? checked : faults, logs, console);
    return exit;
}

} // namespace

BackupExit RunCheckArchiveCommand(const std::wstring& file, const std::vector<std::wstring>& names) {
    BackupExit now = BackupExit::Settings; // until the settings are read
    std::wstring logs;
    // Runs after Check has unwound, and reads `now` by reference, so the end line carries the
    // final code.
    const auto tell = [&](const std::wstring& why) {
        BackupJournal journal;
        journal.Open({BackupLogPath({}, file)});
        journal.Journal(L" " + why);
        journal.Journal(EndLine(now));
        ReportArchiveEvent(true, why, journal.LogPath(), journal);
    };
    return Guarded(now, tell, [&] { return Check(file, names, now, logs); });
}
