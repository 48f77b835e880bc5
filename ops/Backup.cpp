#include "Backup.h"

#include <optional>
#include <variant>
#include <vector>

#include "Dump.h"
#include "LockUnlock.h"
#include "TrialRestore.h"
#include "client/BaseGuard.h"
#include "client/ClientPath.h"
#include "client/DumpFiles.h"
#include "client/FileExistsIn.h"
#include "client/FileState.h"
#include "client/LockRecord.h"
#include "client/VisibleText.h"

namespace {

bool Present(const std::wstring& folder, const wchar_t* name) {
    try {
        return FileExistsIn(folder, name);
    } catch (const base::InOutError&) {
        return false;
    }
}

// Every failure of the run is kept: the exit code is the first one's, except that a base this
// run leaves locked always gives NotUnlocked, since users stay out until someone acts.
class Failures {
public:
    void Add(BackupExit e) {
        if (e != BackupExit::Done) all_.push_back(e);
    }
    bool Any() const { return !all_.empty(); }
    BackupExit Exit(bool leftLocked) const {
        if (leftLocked) return BackupExit::NotUnlocked;
        return all_.empty() ? BackupExit::Done : all_.front();
    }
    // More than one: the journal names each, so the one the exit code tells hides none.
    void Tell(ClientReport& report) const {
        if (all_.size() < 2) return;
        std::wstring line = L" Неудачи этого запуска:";
        for (size_t i = 0; i < all_.size(); ++i)
            line += (i ? L"; " : L" ") + BackupFailureText(all_[i]) + L" (код " +
                    std::to_wstring(static_cast<int>(all_[i])) + L")";
        report.Journal(line);
    }

private:
    std::vector<BackupExit> all_;
};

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

// Dumps an interrupted run was writing keep their bytes under a name that says what they are.
void RenameInterruptedDumps(const std::wstring& archiveFolder, ClientReport& report) {
    for (const std::wstring& file : WorkingDumpsIn(archiveFolder)) {
        try {
            report.Journal(L" Выгрузка прерванного запуска " + file + L" сохранена как " + MoveUnfinishedDump(file));
        } catch (const base::Exception& e) {
            report.Journal(L" " + e.Message());
        }
    }
}

// A dump that does not load is renamed so that it never passes for a good one.
BackupExit ProveLoadable(const ClientSetup& client, const BackupPlan& plan, const std::wstring& file,
                         ClientReport& report) {
    const std::wstring parent = plan.verifyFolder.empty() ? plan.archiveFolder : plan.verifyFolder;
    const Outcome loaded = TrialRestore(client, {file, parent, plan.login.user, plan.login.password}, report);
    if (loaded.failure == Failure::Error) report.Journal(L" " + loaded.reason);
    if (loaded.failure == Failure::NotDone) {
        try {
            report.Journal(L" Выгрузка, которая не загружается, сохранена как " +
                           MoveUnfinishedDump(file, kNotLoadingMark));
        } catch (const base::Exception& e) {
            report.Journal(L" " + e.Message());
        }
    }
    return ExitOf(loaded, BackupExit::NotLoadable);
}

// What the run found of the lock before it began, and whose it is.
enum class LockAtStart { None, Ours, Others };

LockAtStart FindLock(const std::wstring& folder, ClientReport& report) {
    const std::optional<std::wstring> record = ReadLockRecord(folder);
    const bool marker = Present(folder, L"1Cv8.CDN");
    if (record && marker) {
        report.Journal(L" Блокировку базы оставил прежний запуск резервного копирования: " + VisibleText(*record) +
                       L". Этот запуск снимет её после выгрузки");
        return LockAtStart::Ours;
    }
    // A record whose lock is gone is only a leftover.
    if (record) RemoveLockRecord(folder);
    return marker ? LockAtStart::Others : LockAtStart::None;
}

BackupExit Steps(const ClientSetup& client, const BackupPlan& plan, ClientReport& report, std::wstring& made) {
    const std::wstring& folder = plan.login.folder;
    if (!Present(folder, L"1Cv8.1CD")) {
        report.Journal(L" Информационная база не найдена: в папке " + folder + L" нет файла 1Cv8.1CD");
        return BackupExit::NoInfobase;
    }
    std::optional<BaseGuard> guard;
    try {
        auto taken = BaseGuard::Take(folder, L"Резервное копирование bdadmin81 /backup");
        if (auto* busy = std::get_if<BaseGuard::Busy>(&taken)) {
            report.Journal(L" База " + folder + L" занята, этот запуск ничего не делает. Её держит: " + busy->holder);
            return BackupExit::BaseBusy;
        }
        guard = std::move(std::get<BaseGuard>(taken));
    } catch (const base::Exception& e) {
        // Without the guard no run may touch the base: another could be at it unseen.
        report.Journal(L" " + e.Message());
        return BackupExit::BaseBusy;
    }
    RenameInterruptedDumps(plan.archiveFolder, report);
    RunLogFolder logs([&](const std::wstring& why) { report.Journal(L" " + why); });

    Failures failures;
    // Unlocked at the end whenever the lock is ours: set by this run, or left by an interrupted one.
    bool ours = false, others = false;
    try {
        const LockAtStart found = FindLock(folder, report);
        ours = found == LockAtStart::Ours;
        others = found == LockAtStart::Others && plan.lock;
        if (ours) {
            WriteLockRecord(folder, GuardLine(L"bdadmin81 /backup"));
        } else if (others) {
            report.Journal(L" База уже заблокирована: этот запуск её не блокирует и не разблокирует");
        } else if (plan.lock) {
            // Recorded before it is asked for: a run cut short inside the lock leaves its trace.
            WriteLockRecord(folder, GuardLine(L"bdadmin81 /backup"));
            failures.Add(ExitOfStep(LockBase(client, plan.login, report, &logs),
                                    BackupExit::NotLocked, report));
            ours = Present(folder, L"1Cv8.CDN");
            if (!ours) RemoveLockRecord(folder);
        }
    } catch (const base::Exception& e) {
        report.Journal(L" " + e.Message());
        failures.Add(BackupExit::NotLocked);
        ours = Present(folder, L"1Cv8.CDN") && ReadLockRecord(folder).has_value();
    }

    DumpOutcome dump{.dump = {Failure::NotDone}};
    if (!failures.Any()) {
        dump = DumpBase(client, plan.login, plan.archiveFolder, report, DumpNaming::Working, &logs);
        failures.Add(ExitOfStep(dump.dump, BackupExit::NotDumped, report));
        if (!dump.log.Done()) report.Journal(L" Журнал выгрузки не прочитан: " + dump.log.reason);
    }

    bool leftLocked = false;
    if (ours) {
        failures.Add(ExitOfStep(UnlockBase(client, plan.login, report, &logs),
                                BackupExit::NotUnlocked, report));
        leftLocked = Present(folder, L"1Cv8.CDN");
        // The record stays with a lock that stays: the next run knows the lock for ours.
        if (!leftLocked) {
            try {
                RemoveLockRecord(folder);
            } catch (const base::Exception& e) {
                report.Journal(L" " + e.Message());
            }
        }
    }
    // After the unlock: the users' time out does not grow by the check.
    if (!failures.Any() && dump.dump.Done() && plan.verify == Verify::Restore)
        failures.Add(ProveLoadable(client, plan, dump.file, report));
    // Nothing is removed after a failure: the dumps are what is left to go back to.
    if (!failures.Any() && dump.dump.Done() && plan.keep > 0) failures.Add(RemoveOldDumps(plan, dump.file, report));
    if (dump.dump.Done() && StateOf(dump.file).exists) made = dump.file;
    if (others) failures.Add(BackupExit::LockedByOthers);
    failures.Tell(report);
    return failures.Exit(leftLocked);
}

} // namespace

BackupExit RunBackup(const ClientSetup& client, const BackupPlan& plan, ClientReport& report,
                     std::wstring* dumpFile) {
    report.Journal(L" Резервное копирование базы " + plan.login.folder + L" в папку " + plan.archiveFolder);
    std::wstring made;
    const BackupExit exit = Steps(client, plan, report, made);
    if (dumpFile) *dumpFile = made;
    report.Journal(BackupEndLine(exit));
    return exit;
}

std::wstring BackupEndLine(BackupExit exit) {
    if (exit == BackupExit::Done) return L" Резервное копирование завершено";
    if (exit == BackupExit::LockedByOthers)
        return L" Резервное копирование завершено, но база осталась заблокированной не этим запуском (код 15)";
    return L" Резервное копирование не выполнено (код " + std::to_wstring(static_cast<int>(exit)) + L")";
}

std::wstring BackupFailureText(BackupExit exit) {
    switch (exit) {
    case BackupExit::ClientNotStarted: return L"клиент 1С:Предприятия не запустился";
    case BackupExit::ClientTimedOut: return L"запуск клиента 1С:Предприятия не завершился вовремя";
    case BackupExit::NotLocked: return L"блокировка не установлена";
    case BackupExit::NotDumped: return L"выгрузка не выполнена";
    case BackupExit::NotUnlocked: return L"разблокировка не выполнена";
    case BackupExit::OldDumpsKept: return L"старые выгрузки не удалены";
    case BackupExit::NotLoadable: return L"выгрузка не загружается";
    case BackupExit::LockedByOthers: return L"база заблокирована не этим запуском и осталась заблокированной";
    default: return L"неудача";
    }
}
