#include "Backup.h"

#include "Dump.h"
#include "LockUnlock.h"
#include "client/DumpFiles.h"
#include "client/FileExistsIn.h"

namespace {

bool Present(const std::wstring& folder, const wchar_t* name) {
    try {
        return FileExistsIn(folder, name);
    } catch (const base::InOutError&) {
        return false;
    }
}

// A step that fails does not end the run: the unlock must still come. An error the operation
// could not report itself (a base folder gone meanwhile, for one) goes into the journal here.
BackupExit ExitOfStep(const Outcome& outcome, BackupExit stepFailure, ClientReport& report) {
    if (outcome.failure == Failure::Error) report.Journal(L" " + outcome.reason);
    return ExitOf(outcome, stepFailure);
}

BackupExit RemoveOldDumps(const BackupPlan& plan, const std::wstring& current, ClientReport& report) {
    FormatSettings format = ReadUserFormatSettings();
    BackupExit exit = BackupExit::Done;
    for (const std::wstring& old : DumpsBeyond(OwnDumps(plan.archiveFolder, format), plan.keep, current)) {
        if (::DeleteFileW(old.c_str())) {
            report.Journal(L" Удалена старая выгрузка " + old);
        } else {
            const DWORD code = ::GetLastError();
            report.Journal(L" Не удалось удалить старую выгрузку " + old + L": " + base::SystemErrorText(code));
            exit = BackupExit::OldDumpsKept;
        }
    }
    return exit;
}

} // namespace

namespace {

BackupExit Steps(const ClientSetup& client, const BackupPlan& plan, ClientReport& report) {
    const std::wstring& folder = plan.login.folder;
    if (!Present(folder, L"1Cv8.1CD")) {
        report.Journal(L" Информационная база не найдена: в папке " + folder + L" нет файла 1Cv8.1CD");
        return BackupExit::NoInfobase;
    }

    BackupExit exit = BackupExit::Done;
    const auto fail = [&](BackupExit e) {
        if (exit == BackupExit::Done) exit = e;
    };
    // Unlocked at the end whenever this run set the lock, whatever happened between.
    bool lockedHere = false;
    if (plan.lock && Present(folder, L"1Cv8.CDN")) {
        report.Journal(L" База уже заблокирована: этот запуск её не блокирует и не разблокирует");
    } else if (plan.lock) {
        fail(ExitOfStep(LockBase(client, plan.login, report), BackupExit::NotLocked, report));
        lockedHere = Present(folder, L"1Cv8.CDN");
    }

    DumpOutcome dump{.dump = {Failure::NotDone}};
    if (exit == BackupExit::Done) {
        dump = DumpBase(client, plan.login, plan.archiveFolder, report);
        fail(ExitOfStep(dump.dump, BackupExit::NotDumped, report));
        if (!dump.log.Done()) report.Journal(L" Журнал выгрузки не прочитан: " + dump.log.reason);
    }

    if (lockedHere) fail(ExitOfStep(UnlockBase(client, plan.login, report), BackupExit::NotUnlocked, report));
    // Nothing is removed after a failure: the dumps are what is left to go back to.
    if (exit == BackupExit::Done && dump.dump.Done() && plan.keep > 0) fail(RemoveOldDumps(plan, dump.file, report));
    return exit;
}

} // namespace

BackupExit RunBackup(const ClientSetup& client, const BackupPlan& plan, ClientReport& report) {
    report.Journal(L" Резервное копирование базы " + plan.login.folder + L" в папку " + plan.archiveFolder);
    const BackupExit exit = Steps(client, plan, report);
    report.Journal(BackupEndLine(exit));
    return exit;
}

std::wstring BackupEndLine(BackupExit exit) {
    if (exit == BackupExit::Done) return L" Резервное копирование завершено";
    return L" Резервное копирование не выполнено (код " + std::to_wstring(static_cast<int>(exit)) + L")";
}
