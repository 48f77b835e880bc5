/*
 * Brings each destination up to date in turn and then thins out its old copies. For each one
 * CopyTo opens it, reads its copy ledger, chooses the dumps to copy, hands them to CopyOne and
 * calls KeepLast only when no copy failed. The ledger is the state these steps share: CopyOne
 * records copies in it, KeepLast removes by it, and its usable flag governs both. A destination
 * that fails is journaled and the next one is still tried.
 */
#include "Copies.h"

#include <algorithm>

#include "Retention.h"
#include "base/FileState.h"
#include "base/FullPath.h"
#include "base/UnlinkedFile.h"
#include "copies/CopyChoice.h"
#include "copies/CopyLedger.h"

namespace {

// For a bare name find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is returned.
std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

// The watch hears of one copy at a time; it is told the end whichever way the copy ends.
class Watching {
public:
    Watching(CopyWatch* watch, const std::wstring& file, const std::wstring& where, ULONGLONG size) : watch_(watch) {
        if (watch_) watch_->Starts(file, where, size);
    }
    // Not copyable, since a second object would tell the watch of the same end twice.
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;
    ~Watching() {
        if (watch_) watch_->Ends();
    }

private:
    CopyWatch* watch_;
};

using Ledger = ops::KeptLedger<CopyLedger>;

void Save(Ledger& ledger, ClientReport& report) {
    ops::Save(ledger, report, L"; копии этой ночи не записаны в учёт, и старые копии не удаляются");
}

// A ledger that is not ours is returned before usable is set, which keeps the later steps from
// recording in it or removing by it. A changed target costs only a journal line, and the ledger
// stays usable.
Ledger OpenLedger(const CopyDestination& d, const CopyJob& job, ClientReport& report) {
    Ledger ledger{CopyLedger::Read(job.archiveFolder, job.infobase, d.name, d.target)};
    if (!ledger.book.Ours()) {
        report.Journal(ledger.book.WhyNotOurs() +
                       L". Программа не пишет в этот файл и не удаляет по нему старые копии; копируется только "
                       L"выгрузка этой ночи. Чтобы она снова вела учёт копий, удалите файл: следующий запуск сделает "
                       L"недостающие копии");
        return ledger;
    }
    if (const auto& former = ledger.book.FormerTarget())
        report.Journal(L"Учёт копий " + ledger.book.Path() + L" вёлся для другой папки копий " + *former +
                       L"; копии там больше не считаются копиями программы, учёт начат заново для " + d.target);
    ledger.usable = true;
    return ledger;
}

// One dump onto the destination. False when it was not made; its reason is in the journal.
bool CopyOne(Destination& to, Ledger& ledger, const CopyDestination& d, const CopyJob& job, const LedgerEntry& dump,
             bool catchUp, ClientReport& report, CopyWatch* watch) {
    const std::wstring local = InFolder(job.archiveFolder, dump.name);
    const std::wstring failed = L"Копия выгрузки " + dump.name + L" (копия «" + d.name + L"») не сделана: ";
    try {
        // The copy of a day's earlier dump under tonight's name goes first: the earlier dump itself
        // was moved aside and is copied under the name it has now.
        if (const LedgerEntry* same = ledger.book.Find(dump.name)) {
            // Taken by value, because Forget drops the entry that the pointer refers to while its
            // name is still needed.
            const LedgerEntry earlier = *same;
            if (to.Remove(earlier) == Deletion::Deleted)
                report.Journal(L"Удалена прежняя копия " + to.PlaceOf(earlier.name) +
                               L": на её место копируется новая выгрузка с тем же именем");
            // The entry is forgotten whatever Remove answered, and the ledger is saved before the
            // new file is put. If Put then fails, the ledger does not go on listing the earlier
            // copy under this name.
            ledger.book.Forget(earlier.name);
            Save(ledger, report);
        }
        Watching watching(watch, local, to.Where(), dump.size);
        const CopyProof proof = to.Put(local, dump.name, dump.sha256, watch);
        const std::wstring made = std::wstring(catchUp ? L"Пропущенная копия" : L"Копия") + L" выгрузки " + dump.name;
        const std::wstring what = to.PlaceOf(dump.name) + L", " + std::to_wstring(proof.size) + L" байт, SHA-256 " +
                                  proof.sha256;
        report.Journal(proof.read ? made + L" сделана и проверена чтением: " + what
                                  : made + L" сделана: " + what +
                                        L"; проверена по размеру и записанной контрольной сумме, без чтения: Proof=size");
        if (ledger.usable) {
            // The size and hash are those proven at the destination, since the dump's own entry
            // may carry an empty hash. The time is the dump's, not that of the copying, so a
            // catch-up copy keeps the age of its dump.
            ledger.book.Add({dump.name, proof.size, proof.sha256, dump.made});
            Save(ledger, report);
        }
        return true;
    } catch (const base::Exception& e) {
        report.Journal(failed + e.Message() + L". Выгрузка " + local + L" в папке архива не тронута");
        return false;
    }
}

// Only the copies the ledger lists are counted and removed, each only while it is the file recorded.
BackupExit KeepLast(Destination& to, Ledger& ledger, const CopyDestination& d, const std::wstring& tonight,
                    ClientReport& report) {
    // A keep of 0 means no limit, so nothing is removed and the ledger's state does not matter.
    if (d.keep == 0) return BackupExit::Done;
    if (!ledger.usable) {
        report.Journal(L"Старые копии в " + to.Where() + L" не удалены: учёту копий " + ledger.book.Path() +
                       L" программа в этом запуске не верит или не может его записать");
        // The copies themselves are made at this point; the code says only that the removal asked
        // for did not take place.
        return BackupExit::OldDumpsKept;
    }
    const BackupExit exit = ops::RemoveEntries(
        EntriesBeyond(ledger.book.Entries(), d.keep, tonight), ledger.book,
        [&](const LedgerEntry& old) { return to.Remove(old); },
        [&](const LedgerEntry& old, Deletion deletion) {
            const std::wstring path = to.PlaceOf(old.name);
            switch (deletion) {
            case Deletion::Deleted: report.Journal(L"Удалена старая копия " + path); break;
            case Deletion::Missing: report.Journal(L"Копии " + path + L" из учёта копий нет в папке копий"); break;
            case Deletion::OtherSize:
                report.Journal(L"Копия " + path + L" не удалена: её размер не тот, что записан в учёте копий; файл "
                               L"оставлен и больше не считается копией программы");
                break;
            }
        },
        report);
    Save(ledger, report);
    return exit;
}

BackupExit CopyTo(const CopyDestination& d, const CopyJob& job, ClientReport& report, CopyWatch* watch,
                  const DestinationMaker& make) {
    const std::wstring tonight = NameOf(job.tonight);
    std::unique_ptr<Destination> to = make(d, job.infobase);
    try {
        to->Open();
    } catch (const base::Exception& e) {
        report.Journal(L"Копия «" + d.name + L"» не сделана: " + e.Message() + L". Выгрузка " + job.tonight +
                       L" осталась в папке архива; пропущенные копии сделает следующий запуск, которому " +
                       (d.kind == CopyKind::S3 ? L"хранилище будет доступно" : L"папка копий будет доступна"));
        // Leaves before the ledger is opened, so nothing is recorded for this destination and a
        // later run can still find the copy missing.
        return BackupExit::NotCopied;
    }
    if (to->OnVolumeOf(job.archiveFolder))
        report.Journal(L"Папка копий " + to->Where() + L" (копия «" + d.name + L"») на том же диске, что и папка архива " +
                       job.archiveFolder + L": такая копия не переживёт отказа этого диска");
    Ledger ledger = OpenLedger(d, job, report);

    std::vector<LedgerEntry> toMake;
    // Without a list of dumps this is an empty iterator that must not be compared or read, so each
    // use has to test job.dumps first.
    const auto listed = job.dumps ? std::find_if(job.dumps->begin(), job.dumps->end(),
                                                 [&](const LedgerEntry& e) { return e.name == tonight; })
                                  : std::vector<LedgerEntry>::const_iterator{};
    // There are three cases. With both ledgers at hand CopiesToMake chooses, and older missed
    // dumps can be among its choice. With only the dump ledger, just tonight's dump is copied,
    // with its recorded hash. Otherwise an entry is made up from the file's present size, an empty
    // hash and the current time.
    if (job.dumps && ledger.usable) {
        toMake = CopiesToMake(*job.dumps, ledger.book.Entries(), d.keep, tonight);
    } else if (job.dumps && listed != job.dumps->end()) {
        toMake = {*listed};
    } else {
        // No ledger to take the hash from: the one read that copies the dump hashes it.
        const FileState state = StateOf(job.tonight);
        toMake = {LedgerEntry{tonight, state.size, L"", UtcNow()}};
    }
    // True from the start when toMake does not name tonight's dump, an empty list included: no
    // copy of it is due, so removal may go ahead. Otherwise it becomes true only when CopyOne
    // succeeds for that dump.
    bool tonightCopied = std::none_of(toMake.begin(), toMake.end(), [&](const LedgerEntry& e) { return e.name == tonight; });
    BackupExit exit = BackupExit::Done;
    for (const LedgerEntry& dump : toMake) {
        const bool isTonight = dump.name == tonight;
        // An older dump gone from the archive folder is skipped without touching exit, so it
        // cannot block the removal of old copies. Tonight's dump is not skipped here and goes on
        // to CopyOne.
        if (!isTonight && !StateOf(InFolder(job.archiveFolder, dump.name)).exists) {
            report.Journal(L"Выгрузки " + InFolder(job.archiveFolder, dump.name) +
                           L" из учёта выгрузок нет в папке архива: её копия не сделана");
            continue;
        }
        const bool made = CopyOne(*to, ledger, d, job, dump, !isTonight, report, watch);
        // A failure marks the destination but does not end the loop. If the second of three dumps
        // fails, the third is still copied, the result is NotCopied and KeepLast is not called.
        if (!made) exit = BackupExit::NotCopied;
        else if (isTonight) tonightCopied = true;
    }
    // Depends on tonight's dump alone, so its copy is reported as proven even when an older dump
    // failed to copy.
    if (tonightCopied && job.proven) job.proven->push_back({d.name, tonight, UtcNow()});
    // Nothing there is removed before tonight's copy is proven there.
    if (tonightCopied && exit == BackupExit::Done) exit = KeepLast(*to, ledger, d, tonight, report);
    else if (d.keep > 0) report.Journal(L"Старые копии в " + to->Where() + L" не удалены: не все копии этой ночи сделаны");
    return exit;
}

} // namespace

BackupExit CopyDumps(const std::vector<CopyDestination>& destinations, const CopyJob& job, ClientReport& report,
                     CopyWatch* watch, const DestinationMaker& make) {
    BackupExit first = BackupExit::Done;
    for (const CopyDestination& d : destinations) {
        BackupExit exit = BackupExit::Done;
        // CopyTo deals with failures to open and to copy by itself; whatever else it lets out is
        // caught here, so that the remaining destinations still get their turn.
        try {
            exit = CopyTo(d, job, report, watch, make);
        } catch (const base::Exception& e) {
            report.Journal(L"Копия «" + d.name + L"» не сделана: " + e.Message());
            exit = BackupExit::NotCopied;
        }
        // NotCopied outranks the other codes; among those the first that is not Done stays.
        // OldDumpsKept followed by NotCopied gives NotCopied, while OldDumpsKept followed by Done
        // remains OldDumpsKept. With no destinations the result is Done.
        if (exit == BackupExit::NotCopied && first != BackupExit::NotCopied) first = exit;
        else if (first == BackupExit::Done) first = exit;
    }
    return first;
}
