#include "Backup.h"

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "BaseTaking.h"
#include "Retention.h"
#include "Dump.h"
#include "LockUnlock.h"
#include "TrialRestore.h"
#include "basefiles/BaseGuard.h"
#include "basefiles/ClientPath.h"
#include "basefiles/DumpFiles.h"
#include "basefiles/DumpLedger.h"
#include "base/FileExistsIn.h"
#include "base/FileState.h"
#include "basefiles/LockRecord.h"
#include "base/VisibleText.h"
#include "base/UnlinkedFile.h"
#include "copies/Sha256Sidecar.h"

namespace {

bool Present(const std::wstring& folder, const wchar_t* name) {
    try {
        return FileExistsIn(folder, name);
    } catch (const base::InOutError&) {
        return false;
    }
}

// After the unlock: a folder that cannot be reached (a share dropped) may hold the lock and come back.
bool MayStayLocked(const std::wstring& folder, ClientReport& report) {
    try {
        return FileExistsIn(folder, L"1Cv8.CDN");
    } catch (const base::InOutError& e) {
        report.Journal(L"Папка базы " + folder + L" недоступна: " + base::SystemErrorText(e.Code()) + L"; база может остаться заблокированной");
        return true;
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
        std::wstring line = L"Неудачи этого запуска:";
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
BackupExit ExitOfStep(const ops::Outcome& outcome, BackupExit stepFailure, ClientReport& report) {
    if (outcome.failure == ops::Failure::Error) report.Journal(outcome.reason);
    return ExitOf(outcome, stepFailure);
}

// The archive's ledger of this tool's own dumps (DumpLedger.h): once the run cannot trust or keep
// it, Keep removes nothing.
using Ledger = ops::KeptLedger<DumpLedger>;
using ops::Save;

// Once, when the folder has no ledger yet: the dumps of the tool's naming made before it.
void TakeInEarlierDumps(const BackupPlan& plan, Ledger& ledger, ClientReport& report) {
    SYSTEMTIME today;
    ::GetLocalTime(&today);
    std::wstring names;
    for (const auto& [dump, made] : EarlierDumps(OwnDumps(plan.archiveFolder, ReadUserFormatSettings()), today, UtcNow())) {
        try {
            ledger.book.Add(dump.path, made);
        } catch (const base::Exception& e) {
            report.Journal(e.Message());
            continue;
        }
        const LedgerEntry& added = ledger.book.Entries().back();
        if (added.size == 0) ledger.book.Forget(added.name);
        else names += (names.empty() ? L"" : L", ") + added.name;
    }
    if (!names.empty())
        report.Journal(L"В учёт выгрузок " + ledger.book.Path() + L" взяты выгрузки, сделанные до него: " + names);
    Save(ledger, report);
}

Ledger OpenLedger(const BackupPlan& plan, ClientReport& report) {
    Ledger ledger{DumpLedger::Read(plan.archiveFolder, plan.login.folder)};
    if (!ledger.book.Ours()) {
        report.Journal(ledger.book.WhyNotOurs() +
                       L". Программа не пишет в этот файл и не удаляет по нему старые выгрузки. Чтобы она снова вела "
                       L"учёт выгрузок этой папки, удалите файл: следующий запуск возьмёт в учёт выгрузки, которые "
                       L"лежат в папке под её именами");
        return ledger;
    }
    ledger.usable = true;
    if (ledger.book.Fresh()) TakeInEarlierDumps(plan, ledger, report);
    return ledger;
}

// The dump's sha256sum file beside it, for people: one that cannot be written or removed costs nothing else.
void WriteSidecar(const std::wstring& file, const std::wstring& sha256, ClientReport& report) {
    try {
        WriteSha256Sidecar(file, sha256);
    } catch (const base::Exception& e) {
        report.Journal(e.Message());
    }
}

void RemoveSidecar(const std::wstring& file, const std::wstring& sha256, ClientReport& report) {
    try {
        RemoveSha256Sidecar(file, sha256);
    } catch (const base::Exception& e) {
        report.Journal(e.Message());
    }
}

const LedgerEntry* Listed(const Ledger& ledger, const std::wstring& file) {
    const std::wstring name = file.substr(file.find_last_of(L"\\/") + 1);
    for (const LedgerEntry& e : ledger.book.Entries())
        if (::CompareStringOrdinal(e.name.c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL) return &e;
    return nullptr;
}

// Only the dumps the ledger lists are counted and removed, newest made first, each only while it
// is the file that was listed.
BackupExit RemoveOldDumps(const BackupPlan& plan, Ledger& ledger, const std::wstring& current, ClientReport& report) {
    if (!ledger.usable) {
        report.Journal(L"Старые выгрузки не удалены: учёту выгрузок " + ledger.book.Path() +
                       L" программа в этом запуске не верит или не может его записать");
        return BackupExit::OldDumpsKept;
    }
    const std::wstring currentName = current.substr(current.find_last_of(L"\\/") + 1);
    const BackupExit exit = ops::RemoveEntries(
        EntriesBeyond(ledger.book.Entries(), plan.keep, currentName), ledger.book,
        [&](const LedgerEntry& old) {
            const std::wstring path = ledger.book.PathOf(old);
            return DeleteUnlinkedOfSize(path, old.size, L"Не удалось удалить старую выгрузку " + path);
        },
        [&](const LedgerEntry& old, Deletion deletion) {
            const std::wstring path = ledger.book.PathOf(old);
            switch (deletion) {
            case Deletion::Deleted:
                report.Journal(L"Удалена старая выгрузка " + path);
                RemoveSidecar(path, old.sha256, report);
                break;
            case Deletion::Missing: report.Journal(L"Выгрузки " + path + L" из учёта выгрузок нет в папке архива"); break;
            case Deletion::OtherSize:
                report.Journal(L"Выгрузка " + path + L" не удалена: её размер не тот, что записан в учёте выгрузок; "
                               L"файл оставлен и больше не считается выгрузкой программы");
                break;
            }
        },
        report);
    Save(ledger, report);
    return exit;
}

// The size of the newest dump the ledger lists by when it was made: what a whole dump weighs.
std::optional<LedgerEntry> LastListed(const Ledger& ledger) {
    if (!ledger.usable || ledger.book.Entries().empty()) return std::nullopt;
    const auto& entries = ledger.book.Entries();
    return *std::max_element(entries.begin(), entries.end(), [](const LedgerEntry& a, const LedgerEntry& b) {
        return CompareFileTime(&a.made, &b.made) < 0;
    });
}

std::optional<ULONGLONG> FreeBytes(const std::wstring& folder) {
    ULARGE_INTEGER free{};
    if (!::GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr)) return std::nullopt;
    return free.QuadPart;
}

std::wstring Bytes(ULONGLONG n) { return std::to_wstring(n) + L" байт"; }

void TellFreeSpace(const std::wstring& archiveFolder, const std::optional<LedgerEntry>& last, ClientReport& report) {
    const std::optional<ULONGLONG> free = FreeBytes(archiveFolder);
    if (last && free && *free < last->size)
        report.Journal(L"В папке архива свободно " + Bytes(*free) + L", меньше размера последней выгрузки " +
                       last->name + L" (" + Bytes(last->size) + L"): новая выгрузка может не поместиться");
}

// Some clients end with 0 after a short write: without a trial, a dump far lighter than the last
// one, or a volume it left full, is no proof that the old dumps may go. Why, for the journal.
std::optional<std::wstring> DoubtOf(const std::wstring& file, const std::optional<LedgerEntry>& last,
                                    const std::wstring& archiveFolder) {
    const FileState made = StateOf(file);
    if (last && made.size < last->size / 2)
        return L"выгрузка " + file + L" (" + Bytes(made.size) + L") меньше половины последней выгрузки " + last->name +
               L" (" + Bytes(last->size) + L") и могла быть записана не целиком";
    const std::optional<ULONGLONG> free = FreeBytes(archiveFolder);
    if (free && *free < (1u << 20))
        return L"после выгрузки в папке архива осталось " + Bytes(*free) +
               L" свободного места, выгрузка могла не поместиться целиком";
    return std::nullopt;
}

// A dump put in place joins the ledger; a failure to list it only costs this night's Keep.
void Record(Ledger& ledger, const std::wstring& file, ClientReport& report) {
    if (!ledger.usable) return;
    try {
        ledger.book.Add(file, UtcNow());
    } catch (const base::Exception& e) {
        report.Journal(e.Message());
        ledger.usable = false;
        return;
    }
    Save(ledger, report);
    if (const LedgerEntry* listed = ledger.usable ? Listed(ledger, file) : nullptr) WriteSidecar(file, listed->sha256, report);
}

// Dumps an interrupted run was writing or checking keep their bytes under a name that says what
// they are, never the dump's.
void RenameInterruptedDumps(const std::wstring& archiveFolder, ClientReport& report) {
    for (const std::wstring& file : WorkingDumpsIn(archiveFolder)) {
        try {
            report.Journal(L"Выгрузка прерванного запуска " + file + L" сохранена как " + MoveUnfinishedDump(file));
        } catch (const base::Exception& e) {
            report.Journal(e.Message());
        }
    }
    for (const std::wstring& file : CheckingDumpsIn(archiveFolder)) {
        try {
            report.Journal(L"Выгрузку " + file + L" прерванный запуск не успел проверить; она сохранена как " +
                           MoveUnfinishedDump(file, kUncheckedMark));
        } catch (const base::Exception& e) {
            report.Journal(e.Message());
        }
    }
}

// A dump the run could not check keeps no name of a checked one.
void SetUncheckedAside(const std::wstring& file, ClientReport& report) {
    if (!StateOf(file).exists) return;
    try {
        report.Journal(L"Выгрузка не проверена и сохранена как " + MoveUnfinishedDump(file, kUncheckedMark));
    } catch (const base::Exception& e) {
        report.Journal(e.Message());
    }
}

// A dump that does not load is renamed so that it never passes for a good one; one that could not
// be tried keeps its name.
BackupExit ProveLoadable(const ClientSetup& client, const BackupPlan& plan, const std::wstring& file,
                         ClientReport& report) {
    const std::wstring parent = ScratchParentOf(plan.archiveFolder, plan.verifyFolder);
    RemoveLeftoverTrials({parent, plan.archiveFolder}, plan.login.folder, report);
    const ops::Outcome loaded =
        TrialRestore(client,
                     {.dumpFile = file,
                      .scratchParent = parent,
                      .user = plan.login.user,
                      .password = plan.login.password,
                      .infobase = plan.login.folder},
                     report);
    const BackupExit exit = TrialExit(loaded, report);
    if (exit == BackupExit::NotLoadable) {
        try {
            report.Journal(L"Выгрузка, которая не загружается, сохранена как " +
                           MoveUnfinishedDump(file, kNotLoadingMark));
        } catch (const base::Exception& e) {
            report.Journal(e.Message());
        }
    }
    return exit;
}

// What the run found of the lock before it began, and whose it is.
enum class LockAtStart { None, Ours, Others };

// A record that is not ours is never removed: its name is ours, what it holds is not.
void Leave(const std::wstring& why, ClientReport& report) {
    report.Journal(why + L"; файл оставлен как есть: программа не удаляет файлы, записанные не ею");
}

void RemoveRecord(const std::wstring& folder, ClientReport& report) {
    if (std::optional<std::wstring> notOurs = RemoveLockRecord(folder)) Leave(*notOurs, report);
}

// Moved, never deleted: left under our name it would stop every night's lock, and its content is
// not ours to destroy.
void MoveAside(const std::wstring& folder, const std::wstring& why, ClientReport& report) {
    try {
        report.Journal(why + L"; блокировки базы нет, файл переименован в " + MoveForeignLockRecordAside(folder) +
                       L", чтобы он не мешал блокировать базу; программа не удаляет файлы, записанные не ею");
    } catch (const base::Exception& e) {
        Leave(why, report);
        report.Journal(e.Message());
    }
}

LockAtStart FoundAtStart(const std::wstring& folder, ClientReport& report) {
    const ops::FoundLock found = ops::FindLock(folder);
    const LockRecord& record = found.record;
    const bool marker = found.marker;
    const std::wstring path = InFolder(folder, kLockRecordName);
    switch (record.kind) {
    case LockRecord::Kind::None: break;
    case LockRecord::Kind::Ours:
        report.Journal(L"Блокировку базы оставил прежний запуск резервного копирования: " + VisibleText(record.text) +
                       L". Этот запуск снимет её после выгрузки");
        return LockAtStart::Ours;
    case LockRecord::Kind::Stale:
        // The lock it was bound to is gone: a lock there now was set by someone after it.
        RemoveRecord(folder, report);
        report.Journal(marker ? L"Запись прежнего запуска о блокировке " + path +
                                    L" не относится к блокировке, которая стоит сейчас: базу заблокировал кто-то "
                                    L"другой после него. Запись удалена"
                              : L"Запись прежнего запуска о блокировке " + path +
                                    L" осталась без блокировки и удалена");
        break;
    case LockRecord::Kind::NotOurs:
        if (marker) report.Journal(record.text + L": блокировка базы считается чужой, файл оставлен как есть");
        else MoveAside(folder, record.text, report);
        break;
    }
    return marker ? LockAtStart::Others : LockAtStart::None;
}

// Recorded before the lock is asked for: a run cut short inside the lock leaves its trace. A
// record that cannot be written is the base folder's fault, not the lock's: the folder code, and
// no lock is tried.
bool RecordLockAhead(const std::wstring& folder, const std::wstring& line, ClientReport& report) {
    try {
        WriteLockRecord(folder, line);
        return true;
    } catch (const base::Exception& e) {
        report.Journal(L"Запись о блокировке не сделана, база не блокируется и не выгружается: " + e.Message());
        return false;
    }
}

// Once the lock took, the record names its marker: only that marker is ever taken for ours.
void BindRecord(const std::wstring& folder, const std::wstring& line, ClientReport& report) {
    try {
        BindLockRecord(folder, line);
    } catch (const base::Exception& e) {
        report.Journal(e.Message() + L". Если этот запуск прервётся, следующий не снимет эту блокировку");
    }
}

BackupExit Steps(const ClientSetup& client, const BackupPlan& plan, ClientReport& report, std::wstring& made,
                 CopyWatch* watch, std::vector<RunCopy>& copies) {
    const std::wstring& folder = plan.login.folder;
    if (!Present(folder, L"1Cv8.1CD")) {
        report.Journal(L"Информационная база не найдена: в папке " + folder + L" нет файла 1Cv8.1CD");
        return BackupExit::NoInfobase;
    }
    const ops::BaseTaking taken = ops::TakeBase(folder, L"Резервное копирование bdadmin81 /backup");
    if (const auto* busy = std::get_if<ops::BaseBusy>(&taken)) {
        report.Journal(L"База " + folder + L" занята, этот запуск ничего не делает. Её держит: " + busy->holder);
        return BackupExit::BaseBusy;
    }
    if (const auto* unguarded = std::get_if<ops::BaseUnguarded>(&taken)) {
        report.Journal(unguarded->why);
        return BackupExit::BaseBusy;
    }
    RenameInterruptedDumps(plan.archiveFolder, report);
    RunLogFolder logs([&](const std::wstring& why) { report.Journal(why); });
    Ledger ledger = OpenLedger(plan, report);

    Failures failures;
    // Unlocked at the end whenever the lock is ours: set by this run, or left by an interrupted one.
    bool ours = false, others = false;
    const std::wstring recordLine = GuardLine(L"bdadmin81 /backup");
    try {
        const LockAtStart found = FoundAtStart(folder, report);
        ours = found == LockAtStart::Ours;
        others = found == LockAtStart::Others && plan.lock;
        // A record of ours found with its lock stays as it is until the lock is lifted.
        if (others) {
            report.Journal(L"База уже заблокирована: этот запуск её не блокирует и не разблокирует");
        } else if (plan.lock && !ours && !RecordLockAhead(folder, recordLine, report)) {
            failures.Add(BackupExit::NoInfobase);
        } else if (plan.lock && !ours) {
            failures.Add(ExitOfStep(LockBase(client, plan.login, report, &logs),
                                    BackupExit::NotLocked, report));
            ours = Present(folder, L"1Cv8.CDN");
            if (ours) BindRecord(folder, recordLine, report);
            else RemoveRecord(folder, report);
        }
    } catch (const base::Exception& e) {
        report.Journal(e.Message());
        failures.Add(BackupExit::NotLocked);
        ours = Present(folder, L"1Cv8.CDN") && ReadLockRecord(folder).kind == LockRecord::Kind::Ours;
    }

    DumpOutcome dump{.dump = {ops::Failure::NotDone}};
    const std::optional<LedgerEntry> lastListed = LastListed(ledger);
    if (!failures.Any()) {
        TellFreeSpace(plan.archiveFolder, lastListed, report);
        dump = DumpBase(client, plan.login, plan.archiveFolder, report,
                        plan.verify == ops::Verify::Restore ? DumpNaming::Unproven : DumpNaming::Working, &logs);
        failures.Add(ExitOfStep(dump.dump, BackupExit::NotDumped, report));
        if (!dump.log.Done()) report.Journal(L"Журнал выгрузки не прочитан: " + dump.log.reason);
    }

    bool leftLocked = false;
    if (ours) {
        failures.Add(ExitOfStep(UnlockBase(client, plan.login, report, &logs),
                                BackupExit::NotUnlocked, report));
        leftLocked = MayStayLocked(folder, report);
        // The record stays with a lock that stays: the next run knows the lock for ours.
        if (!leftLocked) {
            try {
                RemoveRecord(folder, report);
            } catch (const base::Exception& e) {
                report.Journal(e.Message());
            }
        }
    }
    // After the unlock: the users' time out does not grow by the check. A dump that does not load
    // is never listed, so it never counts among the kept; it takes the dump's name only once it loaded.
    bool proven = dump.dump.Done();
    if (!failures.Any() && proven && plan.verify == ops::Verify::Restore) {
        const BackupExit loaded = ProveLoadable(client, plan, dump.at, report);
        failures.Add(loaded);
        proven = loaded == BackupExit::Done;
        if (proven) {
            const BackupExit placed = ExitOfStep(PutProvenDumpInPlace(dump, report), BackupExit::NotDumped, report);
            failures.Add(placed);
            proven = placed == BackupExit::Done;
        }
    } else if (plan.verify == ops::Verify::Restore) {
        proven = false;
    }
    if (dump.dump.Done() && dump.at != dump.file) SetUncheckedAside(dump.at, report);
    // The day's earlier dump keeps its entry under the name it was moved to.
    if (!dump.movedAside.empty() && ledger.usable && ledger.book.Rename(dump.file, dump.movedAside)) {
        Save(ledger, report);
        if (const LedgerEntry* aside = Listed(ledger, dump.movedAside)) WriteSidecar(dump.movedAside, aside->sha256, report);
    }
    if (proven) Record(ledger, dump.file, report);
    // Copied once it is proven and listed, before any old dump goes: the dumps a destination
    // missed are still there to copy.
    if (proven && !plan.copies.empty() && StateOf(dump.file).exists) {
        const BackupExit copied =
            CopyDumps(plan.copies,
                      {plan.archiveFolder, plan.login.folder, ledger.usable ? &ledger.book.Entries() : nullptr, dump.file,
                       &copies},
                      report, watch);
        failures.Add(copied);
        if (copied != BackupExit::Done && plan.keep > 0)
            report.Journal(L"Старые выгрузки в папке архива не удалены: не все копии этой ночи сделаны");
    }
    // Nothing is removed after a failure: the dumps are what is left to go back to.
    std::optional<std::wstring> doubt;
    if (dump.dump.Done() && plan.verify != ops::Verify::Restore) doubt = DoubtOf(dump.file, lastListed, plan.archiveFolder);
    if (!failures.Any() && dump.dump.Done() && plan.keep > 0) {
        if (doubt) report.Journal(L"Старые выгрузки не удалены: " + *doubt +
                                  L". Проверить выгрузку можно пробной загрузкой (Verify=restore)");
        else failures.Add(RemoveOldDumps(plan, ledger, dump.file, report));
    }
    if (dump.dump.Done() && StateOf(dump.file).exists) made = dump.file;
    if (others) failures.Add(BackupExit::LockedByOthers);
    failures.Tell(report);
    return failures.Exit(leftLocked);
}

} // namespace

BackupPlan BackupPlanOf(const BackupSettings& settings) {
    return {.login = {.folder = settings.infobase, .user = settings.user, .password = settings.password},
            .archiveFolder = settings.archiveFolder,
            .lock = settings.lock,
            .keep = settings.keep,
            .verify = settings.restore ? ops::Verify::Restore : ops::Verify::File,
            .verifyFolder = settings.verifyFolder,
            .copies = settings.copies};
}

BackupExit RunBackup(const ClientSetup& client, const BackupPlan& plan, ClientReport& report,
                     std::wstring* dumpFile, CopyWatch* watch, std::vector<RunCopy>* copies) {
    report.Journal(L"Резервное копирование базы " + plan.login.folder + L" в папку " + plan.archiveFolder);
    std::wstring made;
    std::vector<RunCopy> copied;
    const BackupExit exit = Steps(client, plan, report, made, watch, copied);
    if (dumpFile) *dumpFile = made;
    if (copies) *copies = made.empty() ? std::vector<RunCopy>{} : std::move(copied);
    // The end line is also written as it is, by the command itself: it comes with its blank.
    report.Journal(BackupEndLine(exit).substr(1));
    return exit;
}
