#include "TrialRestore.h"

#include <cwchar>
#include <vector>

#include "client/ClientPath.h"
#include "automation/Automation.h"
#include "automation/ConnectionString.h"
#include "automation/Convert.h"
#include "client/ClientArgs.h"
#include "client/ClientLog.h"
#include "client/FileState.h"
#include "client/FolderTree.h"
#include "client/RunLogFolder.h"

namespace {

constexpr wchar_t kNotLoaded[] = L"Выгрузка не загружается";

// The scratch base: a folder of its own, named by the time and the process so that no two
// trials share one, readable only by this user, SYSTEM and Administrators, held open while the
// trial runs and removed with all it holds when it ends.
class ScratchBase {
public:
    ScratchBase(const std::wstring& parent, ClientReport& report) : report_(report) {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        wchar_t name[96];
        std::swprintf(name, 96, L"bdadmin81-проверка %04u%02u%02u-%02u%02u%02u-%lu", now.wYear, now.wMonth, now.wDay,
                      now.wHour, now.wMinute, now.wSecond, static_cast<unsigned long>(::GetCurrentProcessId()));
        try {
            folder_ = MakeOwnFolder(parent, name);
        } catch (const base::SystemError& e) {
            throw OperationFailure(Failure::Error, L"Не удалось создать папку пробной базы " + InFolder(parent, name) +
                                                       L": " + base::SystemErrorText(e.Code()), e.Code());
        }
    }
    ScratchBase(const ScratchBase&) = delete;
    ScratchBase& operator=(const ScratchBase&) = delete;
    ~ScratchBase() {
        const std::wstring path = folder_.path;
        try {
            RemoveFolderTree(std::move(folder_));
        } catch (const base::Exception& e) {
            report_.Journal(L" Пробная база " + path + L" не удалена: " + e.Message());
        }
    }
    const std::wstring& Folder() const noexcept { return folder_.path; }

private:
    OwnFolder folder_;
    ClientReport& report_;
};

// The client's lines of this run, into the journal; whether its words for success are among them.
bool JournalLog(const std::wstring& log, const FileState& before, ClientReport& report) {
    if (!WrittenBetween(before, StateOf(log))) return false;
    std::vector<std::wstring> lines;
    bool done = false;
    try {
        ReadLogForJournal(log, [&](const std::wstring& line) {
            done = done || line.find(kRestoreDone) != std::wstring::npos;
            lines.push_back(L" " + line);
        });
    } catch (const base::Exception& e) {
        lines.push_back(L" Журнал клиента " + log + L" не прочитан: " + e.Message());
    }
    report.JournalLines(lines);
    return done;
}

std::uint64_t InfobaseSize(const std::wstring& folder) {
    const FileState base = StateOf(InFolder(folder, L"1Cv8.1CD"));
    return base.exists ? base.size : 0;
}

// The loaded base's configuration, through the connector when it is there; a connector that is
// not registered is only a line, a connection that fails is a base that does not work.
Outcome ReadConfiguration(const TrialPlan& plan, const std::wstring& folder, ClientReport& report) {
    Automation connector;
    try {
        connector = Automation::CreateObject(L"V81.COMConnector");
    } catch (const ComError& e) {
        if (e.Code() != REGDB_E_CLASSNOTREG && e.Code() != CO_E_CLASSSTRING) throw;
        report.Journal(L" COM-коннектор не зарегистрирован: конфигурация пробной базы не прочитана");
        return {};
    }
    try {
        base::Variant connection =
            connector.Call(L"Connect", ByRefString{ConnectionString(folder, plan.user, plan.password)});
        const Automation metadata = AsObject(AsObject(connection).Get(L"Метаданные"));
        report.Journal(L" Пробная база: конфигурация «" + VariantText(*metadata.Get(L"КраткаяИнформация").get()) +
                       L"», версия " + VariantText(*metadata.Get(L"Версия").get()));
    } catch (const base::Exception& e) {
        report.Journal(std::wstring(L" ") + kNotLoaded + L": пробная база не открывается через COM-коннектор: " +
                       e.Message());
        return {Failure::NotDone};
    }
    return {};
}

Outcome Trial(const ClientSetup& client, const TrialPlan& plan, ClientReport& report) {
    report.Journal(L" Пробная загрузка выгрузки " + plan.dumpFile);
    const ScratchBase scratch(plan.scratchParent, report);
    const std::wstring& folder = scratch.Folder();
    RunLogFolder logs([&](const std::wstring& why) { report.Journal(L" " + why); });
    std::wstring log = logs.NewLog();
    const auto fails = [&](const std::wstring& why) {
        report.Journal(L" " + std::wstring(kNotLoaded) + L": " + why);
        return Outcome{Failure::NotDone};
    };

    FileState before = StateOf(log);
    DWORD code = RunClientAndWait(client, CreateInfobaseArgs(folder, log), report, L"");
    JournalLog(log, before, report);
    if (code != 0) return fails(L"пробная база не создана, клиент завершился с кодом " + std::to_wstring(code));
    const std::uint64_t empty = InfobaseSize(folder);
    if (empty == 0) return fails(L"пробная база не создана: нет файла 1Cv8.1CD в " + folder);

    log = logs.NewLog();
    before = StateOf(log);
    code = RunClientAndWait(client, RestoreArgs(folder, plan.dumpFile, log), report, L"");
    const bool said = JournalLog(log, before, report);
    if (code != 0) return fails(L"клиент завершился с кодом " + std::to_wstring(code));
    if (InfobaseSize(folder) <= empty) return fails(L"база после загрузки не больше пустой");
    if (!said) return fails(std::wstring(L"в журнале клиента нет строки «") + kRestoreDone + L"»");
    const Outcome read = ReadConfiguration(plan, folder, report);
    if (!read.Done()) return read;
    report.Journal(L" Выгрузка загружается");
    return {};
}

} // namespace

Outcome TrialRestore(const ClientSetup& client, const TrialPlan& plan, ClientReport& report) {
    return Attempt([&] { return Trial(client, plan, report); });
}
