#include "ClientRoad.h"

#include "ScreenWatch.h"
#include "StandinBase.h"
#include "base/Handle.h"
#include "base/Text.h"

using namespace e2e;

namespace {

LaunchOptions StandinOptions(const std::wstring& clientExe, const std::wstring& recordFile) {
    LaunchOptions options;
    options.ini = "[Client]\r\nClientExe=" + base::WideToUtf8(clientExe) + "\r\n";
    options.environment = {{L"BDADMIN_STANDIN_RECORD", recordFile}};
    return options;
}

} // namespace

std::wstring StandinClientExe() { return WindowsPathOfUnix(STANDIN_CLIENT_UNIX); }

// Members are built in declared order, records_, recordFile_, run: the program starts last, when
// the path it is given is complete.
ClientRoad::ClientRoad(const std::wstring& clientExe)
    : recordFile_(records_ / L"runs.txt"), run(StandinOptions(clientExe, recordFile_)) {}

// The body runs before the members are destroyed, so leftover clients end before the record folder
// is removed. A DriverError leaving a destructor would end the test program, so it is caught.
ClientRoad::~ClientRoad() {
    try {
        const StandinRecord record = Record();
        for (const StartedRun& s : record.started) {
            bool ended = false;
            // Matched by pid: with 40 and 44 started and only 40 finished, 44 is left to be ended.
            for (const RecordedRun& f : record.finished) ended = ended || f.pid == s.pid;
            if (ended) continue;
            base::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, s.pid));
            if (!process) continue;
            ::TerminateProcess(process.get(), 99);
            ::WaitForSingleObject(process.get(), 5000);
        }
    } catch (const DriverError&) {
    }
}

std::wstring ClientRoad::NewBase(bool locked, const std::string& controls) {
    StandinBase base(run, L"База данных 1С", {{kUser, kPassword}});
    if (locked) base.Lock();
    if (!controls.empty()) WriteFileUtf8(standin::ControlsFile(base.Folder()), controls);
    return base.Folder();
}

void ClientRoad::OpenBase(const std::wstring& base, bool locked, const std::wstring& password) {
    run.ChooseFolderWith(ids::SelectPath, base);
    run.Authorize(kUser, password);
    if (!Becomes(run, locked ? kLocked : kUnlocked)) throw DriverError("the base did not open");
}

std::wstring ClientRoad::ChooseNewArchive() {
    const std::wstring folder = run.NewFolder(L"Архивы БД");
    run.ChooseFolderWith(ids::bArhTo, folder);
    if (!WaitUntil([&] { return run.IsEnabled(ids::bArh); }, 3000)) throw DriverError("bArh stays disabled");
    return folder;
}

std::vector<RecordedRun> ClientRoad::WaitFinishedRuns(size_t count, DWORD timeoutMs) const {
    StandinRecord record;
    // The predicate keeps its last reading in record, so the result and the error text come from
    // the reading that decided the wait. More than count runs may be returned.
    if (!WaitUntil([&] { return (record = Record()).finished.size() >= count; }, timeoutMs)) {
        throw DriverError("the stand-in client ended " + std::to_string(record.finished.size()) + " runs of " +
                          std::to_string(count));
    }
    return record.finished;
}

StartedRun ClientRoad::WaitStartedRun(DWORD timeoutMs) const {
    StandinRecord record;
    if (!WaitUntil([&] { return !(record = Record()).started.empty(); }, timeoutMs)) {
        throw DriverError("the stand-in client was not started");
    }
    return record.started.front();
}

void ExpectClientRunRule(const RecordedRun& r) {
    EXPECT_EQ(r.show, SW_SHOWNORMAL);
    EXPECT_EQ(r.cwd, FolderOf(StandinClientExe()));
}

std::wstring ShownAlert(DWORD pid) {
    HWND alert = FindAlertWindow(pid);
    if (!alert || !Visible(alert)) return L"";
    wchar_t caption[512] = {};
    ::GetWindowTextW(alert, caption, 512);
    return caption;
}
