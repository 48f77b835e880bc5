#include "Backup.h"

#include <functional>

#include "Dump.h"
#include "LockUnlock.h"
#include "client/DumpFiles.h"
#include "client/FileExistsIn.h"

namespace {

bool Present(const std::wstring& folder, const wchar_t* name) {
    try {
        return FileExistsIn(folder, name);
    } catch (const ui::InOutError&) {
        return false;
    }
}

// A step that fails does not end the run: the unlock must still come. Its exit code is the step's
// own failure, or that of a client that could not start or did not end.
BackupExit Guarded(BackupExit failure, ClientReport& report, const std::function<bool()>& step) {
    try {
        return step() ? BackupExit::Done : failure;
    } catch (const ClientStartError&) {
        return BackupExit::ClientNotStarted;
    } catch (const ClientTimeout&) {
        return BackupExit::ClientTimedOut;
    } catch (const ReportedFailure&) {
        return failure;
    } catch (const ui::Exception& e) {
        report.Journal(L" " + e.Message()); // a base folder gone meanwhile, for one
        return failure;
    }
}

BackupExit RemoveOldDumps(const BackupPlan& plan, const std::wstring& current, ClientReport& report) {
    FormatSettings format = ReadUserFormatSettings();
    BackupExit exit = BackupExit::Done;
    for (const std::wstring& old : DumpsBeyond(OwnDumps(plan.archiveFolder, format), plan.keep, current)) {
        if (::DeleteFileW(old.c_str())) {
            report.Journal(L" Удалена старая выгрузка " + old);
        } else {
            const DWORD code = ::GetLastError();
            report.Journal(L" Не удалось удалить старую выгрузку " + old + L": " + ui::SystemErrorText(code));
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
        fail(Guarded(BackupExit::NotLocked, report, [&] { return LockBase(client, plan.login, report); }));
        lockedHere = Present(folder, L"1Cv8.CDN");
    }

    DumpOutcome dump;
    if (exit == BackupExit::Done) {
        fail(Guarded(BackupExit::NotDumped, report, [&] {
            dump = DumpBase(client, plan.login, plan.archiveFolder, report);
            return dump.made;
        }));
        if (dump.logError) {
            try {
                std::rethrow_exception(dump.logError);
            } catch (const ui::Exception& e) {
                report.Journal(L" Журнал выгрузки не прочитан: " + e.Message());
            }
        }
    }

    if (lockedHere) {
        fail(Guarded(BackupExit::NotUnlocked, report, [&] { return UnlockBase(client, plan.login, report); }));
    }
    // Nothing is removed after a failure: the dumps are what is left to go back to.
    if (exit == BackupExit::Done && dump.made && plan.keep > 0) fail(RemoveOldDumps(plan, dump.file, report));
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
