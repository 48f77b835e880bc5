#include "TrialRestore.h"

#include "ClientLogJournal.h"

#include <algorithm>
#include <cwchar>
#include <optional>
#include <vector>

#include "basefiles/ClientPath.h"
#include "automation/Automation.h"
#include "automation/ConnectionString.h"
#include "automation/Convert.h"
#include "clientrun/ClientArgs.h"
#include "clientrun/ClientLog.h"
#include "base/FileState.h"
#include "basefiles/FolderTree.h"
#include "base/FullPath.h"
#include "clientrun/RunLogFolder.h"
#include "basefiles/ScratchMark.h"

namespace {

constexpr wchar_t kNotLoaded[] = L"Выгрузка не загружается";
constexpr wchar_t kScratchPrefix[] = L"bdadmin81-проверка ";

// The scratch base: a folder of its own, named by the time and the process so that no two
// trials share one, readable only by this user, SYSTEM and Administrators, held open while the
// trial runs and removed with all it holds when it ends. Its seal lets a later run know it for
// ours should a cut leave it behind.
class ScratchBase {
public:
    ScratchBase(const TrialPlan& plan, ClientReport& report) : report_(report) {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        wchar_t name[96];
        std::swprintf(name, 96, L"%ls%04u%02u%02u-%02u%02u%02u-%lu", kScratchPrefix, now.wYear, now.wMonth, now.wDay,
                      now.wHour, now.wMinute, now.wSecond, static_cast<unsigned long>(::GetCurrentProcessId()));
        const std::wstring& parent = plan.scratchParent;
        try {
            folder_ = MakeOwnFolder(parent, name);
        } catch (const base::SystemError& e) {
            throw ops::OperationFailure(ops::Failure::Error, L"Не удалось создать папку пробной базы " + InFolder(parent, name) +
                                                       L": " + base::SystemErrorText(e.Code()), e.Code());
        }
        try {
            WriteScratchMark(folder_.handle.get(), folder_.path, plan.infobase);
        } catch (const base::SystemError& e) {
            Remove();
            throw ops::OperationFailure(ops::Failure::Error, e.Message(), e.Code());
        }
    }
    ScratchBase(const ScratchBase&) = delete;
    ScratchBase& operator=(const ScratchBase&) = delete;
    ~ScratchBase() { Remove(); }
    const std::wstring& Folder() const noexcept { return folder_.path; }

private:
    void Remove() {
        const std::wstring path = folder_.path;
        try {
            RemoveFolderTree(std::move(folder_));
        } catch (const base::Exception& e) {
            report_.Journal(L"Пробная база " + path + L" не удалена: " + e.Message());
        }
    }

    OwnFolder folder_;
    // Used in the destructor too, so the report must outlive the scratch base.
    ClientReport& report_;
};

// Whether the client's log says the load went through; a log whose code page cannot hold the
// words leaves the verdict to the other checks, and the journal says so.
bool SaysLoaded(const std::wstring& log, bool written, ClientReport& report) {
    if (!written) return false;
    LogPhrase said = LogPhrase::Missing;
    try {
        said = FindInLog(log, kRestoreDone);
    } catch (const base::Exception&) {
        return false; // the journal has the reason already
    }
    if (said == LogPhrase::CannotHold)
        report.Journal(L"Журнал клиента записан в кодовой странице " + std::to_wstring(::GetACP()) +
                       L", в которой нет русских букв: строки «" + kRestoreDone +
                       L"» в нём быть не может; загрузка проверена по коду завершения клиента, размеру базы и, "
                       L"если COM-коннектор зарегистрирован, её конфигурации");
    return said != LogPhrase::Missing;
}

// A missing file counts as 0 bytes, which lets Trial test for "not created" and "not grown" with
// plain comparisons.
std::uint64_t InfobaseSize(const std::wstring& folder) {
    const FileState base = StateOf(InFolder(folder, L"1Cv8.1CD"));
    return base.exists ? base.size : 0;
}

// The loaded base's configuration, through the connector when it is there; a connector that is
// not registered is only a line, a connection that fails is a base that does not work.
ops::Outcome ReadConfiguration(const TrialPlan& plan, const std::wstring& folder, ClientReport& report) {
    Automation connector;
    try {
        connector = Automation::CreateObject(L"V81.COMConnector");
    } catch (const ComError& e) {
        if (e.Code() != REGDB_E_CLASSNOTREG && e.Code() != CO_E_CLASSSTRING) throw;
        report.Journal(L"COM-коннектор не зарегистрирован: конфигурация пробной базы не прочитана");
        return {};
    }
    try {
        base::Variant connection =
            connector.Call(L"Connect", ByRefString{ConnectionString(folder, plan.user, plan.password)});
        const Automation metadata = AsObject(AsObject(connection).Get(L"Метаданные"));
        report.Journal(L"Пробная база: конфигурация «" + VariantText(*metadata.Get(L"КраткаяИнформация").get()) +
                       L"», версия " + VariantText(*metadata.Get(L"Версия").get()));
    } catch (const base::Exception& e) {
        report.Journal(kNotLoaded + std::wstring(L": пробная база не открывается через COM-коннектор: ") +
                       e.Message());
        return {ops::Failure::NotDone};
    }
    return {};
}

ops::Outcome Trial(const ClientSetup& client, const TrialPlan& plan, ClientReport& report) {
    report.StepStarts(ops::Step::Trial);
    report.Journal(L"Пробная загрузка выгрузки " + plan.dumpFile);
    const ScratchBase scratch(plan, report);
    const std::wstring& folder = scratch.Folder();
    RunLogFolder logs([&](const std::wstring& why) { report.Journal(why); });
    std::wstring log = logs.NewLog();
    const auto fails = [&](const std::wstring& why) {
        report.Journal(std::wstring(kNotLoaded) + L": " + why);
        return ops::Outcome{ops::Failure::NotDone};
    };
    // No load was tried: nothing is known of the dump.
    const auto notMade = [&](const std::wstring& why) {
        report.Journal(L"Пробная база не создана: " + why);
        return ops::Outcome{ops::Failure::ClientFailed, L"Пробная база не создана: " + why};
    };

    // Each run of the trial, with its log's lines when the client wrote them.
    const auto run = [&](const std::wstring& args, bool& written) {
        const FileState before = StateOf(log);
        report.ClientRunStarts(ops::Step::Trial);
        const DWORD code = RunClientAndWait(client, args, report, ops::Step::Trial);
        report.ClientRunEnds();
        written = JournalClientLog(log, before, report);
        return code;
    };
    bool written = false;
    DWORD code = run(CreateInfobaseArgs(folder, log), written);
    if (code != 0) return notMade(L"клиент завершился с кодом " + std::to_wstring(code));
    const std::uint64_t empty = InfobaseSize(folder);
    if (empty == 0) return notMade(L"нет файла 1Cv8.1CD в " + folder);

    log = logs.NewLog();
    code = run(RestoreArgs(folder, plan.dumpFile, log), written);
    const bool said = SaysLoaded(log, written, report);
    if (code != 0) return fails(L"клиент завершился с кодом " + std::to_wstring(code));
    if (InfobaseSize(folder) <= empty) return fails(L"база после загрузки не больше пустой");
    if (!said) return fails(std::wstring(L"в журнале клиента нет строки «") + kRestoreDone + L"»");
    const ops::Outcome read = ReadConfiguration(plan, folder, report);
    if (!read.Done()) return read;
    report.Journal(L"Выгрузка загружается");
    return {};
}

} // namespace

ops::Outcome TrialRestore(const ClientSetup& client, const TrialPlan& plan, ClientReport& report) {
    const ops::Outcome trial = ops::Attempt([&] { return Trial(client, plan, report); });
    // A client that did not start or end has ended the step already.
    if (trial.failure != ops::Failure::ClientNotStarted && trial.failure != ops::Failure::ClientTimedOut)
        report.StepEnds(ops::Step::Trial, trial.Done());
    return trial;
}

BackupExit TrialExit(const ops::Outcome& trial, ClientReport& report) {
    if (trial.failure == ops::Failure::None) return BackupExit::Done;
    if (trial.failure == ops::Failure::NotDone) return BackupExit::NotLoadable;
    if (trial.failure == ops::Failure::Error) report.Journal(trial.reason);
    const BackupExit exit = ExitOf(trial, BackupExit::NoArchive);
    report.Journal(L"Выгрузка не проверена: " +
                   (exit == BackupExit::NoArchive ? std::wstring(L"пробная база не создана") : BackupFailureText(exit)));
    return exit;
}

namespace {

// What a folder under the scratch bases' name is: ours to remove only with our seal for this
// base, of a run that has ended. Empty: removable.
std::wstring WhyNotLeftover(const FoundFolder& found, const std::wstring& infobase, bool& alive) {
    if (!found.folder) return found.refused;
    const std::optional<ScratchMark> mark = ReadScratchMark(found.folder->handle.get());
    if (!mark || !SamePath(mark->base, infobase))
        return L"в ней нет печати этой программы для базы " + infobase + L" от имени этого пользователя Windows";
    alive = RunAlive(*mark);
    return {};
}

void RemoveLeftoversIn(const std::wstring& parent, const std::wstring& infobase, ClientReport& report) {
    std::vector<FoundFolder> found;
    try {
        found = FindFolders(parent, kScratchPrefix);
    } catch (const base::Exception& e) {
        report.Journal(L"Пробные базы прерванных запусков не искались: " + e.Message());
        return;
    }
    for (FoundFolder& f : found) {
        bool alive = false;
        const std::wstring whyNot = WhyNotLeftover(f, infobase, alive);
        if (!whyNot.empty()) {
            report.Journal(L"Папка " + f.path + L" названа как пробная база программы, но оставлена как есть: " +
                           whyNot);
            continue;
        }
        if (alive) continue; // another run's trial, still going
        try {
            RemoveFolderTree(std::move(*f.folder));
            report.Journal(L"Удалена пробная база прерванного запуска " + f.path);
        } catch (const base::Exception& e) {
            report.Journal(L"Пробная база прерванного запуска " + f.path + L" не удалена: " + e.Message());
        }
    }
}

} // namespace

void RemoveLeftoverTrials(const std::vector<std::wstring>& folders, const std::wstring& infobase,
                          ClientReport& report) {
    std::vector<std::wstring> seen;
    for (const std::wstring& folder : folders) {
        if (folder.empty() ||
            std::any_of(seen.begin(), seen.end(), [&](const std::wstring& s) { return SamePath(s, folder); }))
            continue;
        seen.push_back(folder);
        RemoveLeftoversIn(folder, infobase, report);
    }
}

std::wstring ScratchParentOf(const std::wstring& archiveFolder, const std::wstring& verifyFolder) {
    return verifyFolder.empty() ? archiveFolder : verifyFolder;
}
