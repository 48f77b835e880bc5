// /schedule, /unschedule and /status from outside. Wine's Task Scheduler answers once its service
// runs, registers and removes tasks, but keeps neither triggers nor actions: the task's XML is
// checked field by field in tests/unattended; here registration, update, removal, the password
// window and the refusals. /status over runs of the tool and over records prepared here.
#include <gtest/gtest.h>

#include <windows.h>
#include <taskschd.h>

#include <cstdio>

#include "BackupRun.h"
#include "look/ControlIds.h"
#include "base/Com.h"

using namespace e2e;

namespace {

// Wine starts the Task Scheduler's service only when asked; its words go nowhere.
void StartScheduleService() {
    // The child can use the NUL handle only if the handle is inheritable and CreateProcessW is
    // told to pass handles on; both are needed.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    base::UniqueFile nul(::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                       nullptr));
    STARTUPINFOW si{sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = nul.get();
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets a buffer of its own and not a
    // literal.
    std::wstring line = L"net.exe start schedule";
    // A failed start is passed over, and net.exe's exit code is not looked at either: it also
    // reports failure when the service is already running. The wait is limited to 30 seconds.
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) return;
    ::WaitForSingleObject(pi.hProcess, 30000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
}

// The scheduler's root folder, or a null pointer when the service cannot be created or reached;
// callers test for that. COM has to be initialised on the thread, which the fixture's com member
// sees to.
base::ComPtr<ITaskFolder> TaskRoot() {
    base::ComPtr<ITaskService> service;
    base::ComPtr<ITaskFolder> root;
    VARIANT none;
    ::VariantInit(&none);
    // Four empty variants mean this computer and the current user.
    if (FAILED(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService, service.put_void())) ||
        FAILED(service->Connect(none, none, none, none)))
        return root;
    const base::Bstr path(L"\\");
    service->GetFolder(path.get(), root.put());
    return root;
}

// Asks the scheduler itself and not the tool's output, so a message claiming success cannot pass
// for a task. False also when the scheduler does not answer.
bool TaskRegistered(const std::wstring& name) {
    base::ComPtr<ITaskFolder> root = TaskRoot();
    base::ComPtr<IRegisteredTask> task;
    const base::Bstr path(name);
    return root && SUCCEEDED(root->GetTask(path.get(), task.put()));
}

class Schedule : public Backup {
protected:
    // Gives each test its own settings file and, through that file's name, its own task. The file
    // is only named here; the test writes it.
    Schedule() {
        StartScheduleService();
        // One task per settings file name, and tests run side by side in one prefix: a name of its own.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The name of a parameterised test contains a slash, as in NoTaskAndItsOwnCode/NoPassword,
        // which a file name cannot hold; it becomes a hyphen.
        std::wstring label = base::Utf8ToWide(test->name());
        for (wchar_t& c : label)
            if (c == L'/') c = L'-';
        taskFile = work / (L"ночь " + label + L" " + std::to_wstring(::GetCurrentProcessId()) + L".ini");
        // The tool's own rule for task names, repeated here: the prefix and the settings file's
        // name with its extension, without the folder. If the tool's rule changes, this line has
        // to follow, since the window's title, the messages and the clean-up depend on it.
        taskName = L"bdadmin81 — " + taskFile.substr(taskFile.find_last_of(L'\\') + 1);
    }
    // Removes a task that a failed test left behind. When there is none, DeleteTask fails and the
    // result is ignored. The com member is destroyed only after this body, so COM still works
    // here.
    ~Schedule() override {
        if (base::ComPtr<ITaskFolder> root = TaskRoot()) {
            const base::Bstr path(taskName);
            root->DeleteTask(path.get(), 0);
        }
    }
    // Runs a command to its end. The path is quoted because the file name contains spaces, and
    // tail brings its own leading space.
    std::optional<DWORD> Command(const std::wstring& command, const std::wstring& tail = L"") {
        return RunArguments(command + L" \"" + taskFile + L"\"" + tail);
    }
    // Returns while the program is still running, since it cannot finish until the test has
    // answered the password window. Its output goes to the file that Printed and Output look into
    // afterwards.
    std::unique_ptr<Program> StartSchedule(const std::wstring& tail = L"") const {
        LaunchOptions options;
        options.arguments = L"/schedule \"" + taskFile + L"\"" + tail;
        options.stdoutFile = work / L"stdout.txt";
        options.waitIdle = false;
        return std::make_unique<Program>(BdAdminExe(), options);
    }
    // The title includes the task's name, which is unique to the test, so the window of a test
    // running alongside is not taken for this one.
    HWND PasswordWindow(const Program& program) const {
        return WaitTopWindow(program.Pid(), AllOf({TitleIs(L"Пароль Windows для задания " + taskName), IsShown()}), 15000,
                             "Windows password window");
    }
    // True if any printed line contains the part. Inside this fixture the name hides the Printed()
    // without arguments that tests on plain Backup call.
    bool Printed(const std::wstring& part) const {
        for (const std::wstring& line : PrintedLines())
            if (line.find(part) != std::wstring::npos) return true;
        return false;
    }
    std::wstring Output() const {
        std::wstring all;
        for (const std::wstring& line : PrintedLines()) all += line + L"\n";
        return all;
    }

    // Has to live as long as the fixture: the tests and the destructor both talk to the scheduler
    // through COM.
    base::ComApartment com;
    std::wstring taskFile, taskName;
};

TEST_F(Schedule, PasswordWindowRegistersUpdatesAndUnscheduleRemovesTheTask) {
    WriteFileUtf8(taskFile, Ini(""));
    for (const wchar_t* at : {L"03:15", L"4:05"}) { // the second run updates the task in place
        // A fresh process for each time of day. The task from the first pass is left in place on
        // purpose, so that the second meets it.
        const std::unique_ptr<Program> program = StartSchedule(std::wstring(L" /at ") + at);
        const HWND window = PasswordWindow(*program);
        EXPECT_TRUE((::GetWindowLongW(Control(window, ids::PasswordValue), GWL_STYLE) & ES_PASSWORD) != 0) << "masked";
        SetText(Control(window, ids::PasswordValue), L"пароль Windows");
        Click(Control(window, ids::PasswordSave));
        ASSERT_EQ(program->WaitExit(), std::optional<DWORD>(0)) << Output();
        // The tool prints the hour with two digits. A colon in second place means a one-digit
        // hour, so 4:05 is expected as 04:05, while 03:15 stays as it is.
        const std::wstring clock = at[1] == L':' ? std::wstring(L"0") + at : std::wstring(at);
        // The text stops before the user's name, which depends on the machine.
        EXPECT_TRUE(Printed(L"Задание «" + taskName + L"» зарегистрировано: каждый день в " + clock + L" от имени ")) << Output();
        EXPECT_TRUE(Printed(L"Планировщик заданий читает задание так:")) << Output();
        EXPECT_FALSE(Printed(L"пароль Windows")) << "the password is never printed";
        EXPECT_TRUE(TaskRegistered(taskName));
    }
    EXPECT_EQ(Command(L"/unschedule"), std::optional<DWORD>(0));
    EXPECT_TRUE(Printed(L"Задание «" + taskName + L"» удалено из планировщика заданий")) << Output();
    EXPECT_FALSE(TaskRegistered(taskName));
    // The second removal finds nothing and has a code of its own, so a script can tell it from the
    // first one's 0.
    EXPECT_EQ(Command(L"/unschedule"), std::optional<DWORD>(26)) << "nothing left to remove";
    EXPECT_TRUE(Printed(L"Задания «" + taskName + L"» нет в планировщике заданий: удалять нечего")) << Output();
}

TEST_F(Schedule, PasswordWindowCancelledRegistersNothing) {
    WriteFileUtf8(taskFile, Ini(""));
    const std::unique_ptr<Program> program = StartSchedule();
    // Cancelling is an answer too: the program must end by itself, with 18 and without a task.
    Click(Control(PasswordWindow(*program), ids::PasswordCancel));
    EXPECT_EQ(program->WaitExit(), std::optional<DWORD>(18));
    EXPECT_TRUE(Printed(L"не зарегистрировано: пароль Windows не введён")) << Output();
    EXPECT_FALSE(TaskRegistered(taskName));
}

// Each refused before the password is asked: no window, nothing registered.
struct Refusal {
    const char* name;
    std::string backupLines;
    // False where backupLines brings a Password of its own or where the case is about having none.
    bool withPassword;
    std::string tail; // after the section, e.g. [Mail]
    // Appended straight after the quoted file name, so it begins with a space when not empty.
    std::wstring arguments;
    DWORD code;
    // A part of one printed line, enough to tell this refusal from the others that share its code:
    // 25 appears in three cases.
    std::wstring said;
};

class ScheduleRefusal : public Schedule, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ScheduleRefusal, NoTaskAndItsOwnCode) {
    const Refusal& r = GetParam();
    // The tail follows everything Ini wrote, so a section such as [Mail] does not cut the base's
    // own lines short.
    WriteFileUtf8(taskFile, Ini(r.backupLines, r.withPassword) + r.tail);
    EXPECT_EQ(Command(L"/schedule", r.arguments), std::optional<DWORD>(r.code)) << Output();
    EXPECT_TRUE(Printed(r.said)) << Output();
    // A refusal after the window had appeared would ask the user for a password in vain.
    EXPECT_FALSE(shownWindow);
    EXPECT_FALSE(TaskRegistered(taskName));
}

// The last argument turns each case's name into the test's suffix. gtest accepts only letters,
// digits and underscores there and wants each name once; the suffix also ends up in the settings
// file's name.
INSTANTIATE_TEST_SUITE_P(
    Schedule, ScheduleRefusal,
    ::testing::Values(
        Refusal{"PasswordOfAnotherUser", "Password=dpapi:AAAAAAAA\r\n", false, "", L"", 25,
                L"Задание не зарегистрировано: ночью этот пароль не расшифровался бы"},
        Refusal{"MailPasswordOfAnotherUser", "", true,
                "[Mail]\r\nServer=localhost\r\nSecurity=none\r\nUser=u\r\nPassword=dpapi:AAAAAAAA\r\nFrom=a@b.ru\r\nTo=c@d.ru\r\n",
                L"", 25, L"пароль почты ([Mail]) записан другим пользователем Windows"},
        Refusal{"NoPassword", "", false, "", L"", 2, L"пароль (Password) не задан"},
        Refusal{"UnknownUser", "", true, "", L" /user НетТакогоПользователя", 23,
                L"Пользователь Windows «НетТакогоПользователя» не найден"},
        Refusal{"AnotherUser", "", true, "", L" /user SYSTEM", 25, L"runas /user:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Schedule, WrongCommandLinesAreCodeOne) {
    WriteFileUtf8(taskFile, Ini(""));
    // An hour past 23, a time without minutes, /user without a name, and an option /schedule does
    // not take. The settings are good, so code 1 can come only from the command line.
    for (const wchar_t* tail : {L" /at 24:00", L" /at 2", L" /user", L" /base Склад"}) {
        EXPECT_EQ(Command(L"/schedule", tail), std::optional<DWORD>(1)) << tail;
        EXPECT_FALSE(shownWindow);
    }
    // Options that /schedule knows are still errors with the other two commands.
    EXPECT_EQ(Command(L"/unschedule", L" /at 02:00"), std::optional<DWORD>(1));
    EXPECT_EQ(Command(L"/status", L" /user x"), std::optional<DWORD>(1));
}

// ---- /status ----

std::wstring UtcText(const SYSTEMTIME& local) {
    // A null zone means the computer's current one. At UTC+3, 02:00:00 local becomes
    // T23:00:00.000Z of the day before.
    SYSTEMTIME utc{};
    ::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc);
    // The text takes 24 characters and a terminator.
    wchar_t text[32];
    std::swprintf(text, 32, L"%04u-%02u-%02uT%02u:%02u:%02u.000Z", utc.wYear, utc.wMonth, utc.wDay, utc.wHour,
                  utc.wMinute, utc.wSecond);
    return text;
}

// Local time, as UtcText expects it. A SYSTEMTIME cannot be subtracted from, so the sum is done on
// a FILETIME, which counts units of 100 nanoseconds: 10,000,000 to the second, 36,000,000,000 to
// the hour.
SYSTEMTIME HoursAgo(int hours) {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    FILETIME f;
    ::SystemTimeToFileTime(&t, &f);
    ULARGE_INTEGER u{{f.dwLowDateTime, f.dwHighDateTime}};
    u.QuadPart -= static_cast<ULONGLONG>(hours) * 3600 * 10000000ULL;
    f = {u.LowPart, u.HighPart};
    ::FileTimeToSystemTime(&f, &t);
    return t;
}

class Status : public Schedule {
protected:
    // A dump the ledger lists as made `hours` ago, with `size` bytes listed.
    void Listed(const std::wstring& name, int hours, size_t size, const std::string& bytes) {
        MakeArchive();
        WriteFileUtf8(archive + L"\\" + name, bytes);
        // One ledger entry, its fields parted by tabs: name, size, hash, time. The size is given
        // apart from the bytes so that a test can make the two disagree. The hash ab12 is not that
        // of the bytes, yet such a dump is expected to pass: /status is not asked to hash it.
        const std::wstring sealed = L"record=dump-ledger\r\narchive=" + archive + L"\r\nbase=" + base + L"\r\ndump=" + name +
                                    L"\t" + std::to_wstring(size) + L"\tab12\t" + UtcText(HoursAgo(hours));
        // The whole ledger is replaced, so it lists just this dump. The label given to the seal
        // differs from the one in RunRecord; each kind of record has its own.
        WriteFileUtf8(archive + L"\\bdadmin81-dumps.txt", "seal=" + SealedText(L"bdadmin81 dump-ledger", sealed) + "\r\n");
    }
    // Fields are appended after the ended line, so they must start with a line break. The run is
    // said to have ended two hours ago. The file goes into the archive folder, which Listed
    // creates, so call that first.
    void RunRecord(const std::wstring& fields) {
        const std::wstring sealed = L"record=run\r\nbase=" + base + L"\r\nname=\r\nended=" + UtcText(HoursAgo(2)) + fields;
        WriteFileUtf8(archive + L"\\bdadmin81-status.txt", "seal=" + SealedText(L"bdadmin81 run-record", sealed) + "\r\n");
    }
    // The verdict is the first line printed. With no output it is an empty string, and the
    // searches then fail as ordinary expectations.
    std::wstring StatusLine() const {
        const std::vector<std::wstring> lines = PrintedLines();
        return lines.empty() ? L"" : lines.front();
    }
};

TEST_F(Status, AfterANightTheBaseIsSafeWithItsDumpAndRun) {
    ASSERT_EQ(Run(Ini("Verify=restore\r\n")), std::optional<DWORD>(0));
    EXPECT_TRUE(ReadFileBytes(archive + L"\\bdadmin81-status.txt").find("\r\nseal=") != std::string::npos)
        << "the run's sealed record beside its log";
    // The same settings under this test's own file name: /status then looks for a task that no
    // other test registers.
    WriteFileUtf8(taskFile, ReadFileBytes(settings));
    EXPECT_EQ(Command(L"/status"), std::optional<DWORD>(0)) << Output();
    const std::wstring line = StatusLine();
    EXPECT_EQ(line.rfind(L"База «База 1С»: в порядке — последняя выгрузка ", 0), 0u) << line;
    // The age and the times change from run to run, so only the fixed words around them are
    // compared.
    EXPECT_NE(line.find(L" мин назад), проверена загрузкой; последний запуск "), std::wstring::npos) << line;
    EXPECT_NE(line.find(L": код 0 — выгрузка сделана и проверена; задание «" + taskName + L"» не зарегистрировано"),
              std::wstring::npos)
        << line;
}

TEST_F(Status, AFailedNightIsToldFromItsRecordNotTheLog) {
    ASSERT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    // Set between the two runs, so that only the second one fails and the first leaves a good dump
    // behind.
    Controls("DumpFails=Недостаточно места на диске\r\n");
    ASSERT_EQ(Run(Ini("")), std::optional<DWORD>(11));
    WriteFileUtf8(taskFile, ReadFileBytes(settings));
    // The earlier dump of today is still young: safe, and the failed run is told.
    EXPECT_EQ(Command(L"/status"), std::optional<DWORD>(0)) << Output();
    EXPECT_NE(StatusLine().find(L": код 11 — "), std::wstring::npos) << StatusLine();
}

struct Prepared {
    const char* name;
    int hoursAgo;
    // sizeRight says whether the ledger lists the file's true size; without fileThere the dump is
    // deleted after being listed.
    bool sizeRight, fileThere;
    std::string backupLines;
    DWORD code;
    std::wstring said;
};

class StatusOverFiles : public Status, public ::testing::WithParamInterface<Prepared> {};

TEST_P(StatusOverFiles, SafeOnlyWithAListedDumpYoungerThanMaxAge) {
    const Prepared& p = GetParam();
    // The name is made for today in every case, also for a dump listed as 30 hours old, so the age
    // has to come from the ledger's time.
    const std::wstring dump = DumpName(DaysAgo(0));
    // The text dump-01 is 7 bytes long; listing 8 makes the file look changed since it was
    // recorded.
    Listed(dump, p.hoursAgo, p.sizeRight ? 7 : 8, "dump-01");
    if (!p.fileThere) ::DeleteFileW((archive + L"\\" + dump).c_str());
    WriteFileUtf8(taskFile, Ini(p.backupLines));
    EXPECT_EQ(Command(L"/status"), std::optional<DWORD>(p.code)) << Output();
    EXPECT_NE(StatusLine().find(p.said), std::wstring::npos) << StatusLine();
}

// The limit is 26 hours unless MaxAge sets another: 3 is within it, 30 is past it, and 30 is
// within 48. The last two cases are young enough and fail only because of the file.
INSTANTIATE_TEST_SUITE_P(
    Status, StatusOverFiles,
    ::testing::Values(Prepared{"Young", 3, true, true, "", 0, L"в порядке — последняя выгрузка "},
                      Prepared{"OlderThanMaxAge", 30, true, true, "", 20, L"(30 ч назад) старше MaxAge (26 ч)"},
                      Prepared{"OldButWithinItsOwnMaxAge", 30, true, true, "MaxAge=48\r\n", 0, L"(30 ч назад); "},
                      Prepared{"ListedFileChanged", 3, false, true, "", 20, L"нет ни одной проверенной выгрузки"},
                      Prepared{"ListedFileGone", 3, true, false, "", 20, L"выгрузки из учёта нет в папке архива"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Status, TrustsNoFileItDidNotSeal) {
    const std::wstring dump = DumpName(DaysAgo(0));
    Listed(dump, 1, 7, "dump-01");
    // A success written without a seal. The dump's ledger is still good, so the code stays 0, and
    // the line says why the last run cannot be told.
    WriteFileUtf8(archive + L"\\bdadmin81-status.txt", "record=run\r\nexit=0\r\n");
    WriteFileUtf8(taskFile, Ini(""));
    EXPECT_EQ(Command(L"/status"), std::optional<DWORD>(0));
    EXPECT_NE(StatusLine().find(L"последний запуск: Файл " + archive + L"\\bdadmin81-status.txt записан не этой программой"),
              std::wstring::npos)
        << StatusLine();
    // Now the ledger itself has no seal. Its entry gives the right name and size and a time far
    // ahead, so it would pass as young if it were believed; with no ledger to rely on, the verdict
    // is 20.
    WriteFileUtf8(archive + L"\\bdadmin81-dumps.txt", "dump=" + base::WideToUtf8(dump) + "\t7\tab12\t2030-01-01T00:00:00.000Z\r\n");
    EXPECT_EQ(Command(L"/status"), std::optional<DWORD>(20));
    EXPECT_NE(StatusLine().find(L"НЕ В ПОРЯДКЕ — Учёт выгрузок "), std::wstring::npos) << StatusLine();
}

TEST_F(Status, ShowsTheCopiesOfTheRecordedDump) {
    const std::wstring dump = DumpName(DaysAgo(0));
    Listed(dump, 1, 7, "dump-01");
    // The copy line has its own fields, parted by tabs: the place, the dump's name and the time of
    // copying. The dump named here is the one in the ledger, so its age and its copies come
    // together in one status line.
    RunRecord(L"\r\nexit=0\r\ndump=" + archive + L"\\" + dump + L"\r\nsize=7\r\nsha256=ab12\r\ntrial=no\r\ncopy=\\\\сервер\\архив\t" +
              dump + L"\t" + UtcText(HoursAgo(1)));
    WriteFileUtf8(taskFile, Ini(""));
    EXPECT_EQ(Command(L"/status"), std::optional<DWORD>(0));
    EXPECT_NE(StatusLine().find(L"(1 ч назад), проверена по файлу; копии: \\\\сервер\\архив ("), std::wstring::npos)
        << StatusLine();
}

TEST_F(Status, SettingsFaultIsCodeTwo) {
    // A word where a number of hours is expected: the verdict is a settings fault, 2, and not 20,
    // which would speak of the dumps.
    WriteFileUtf8(taskFile, Ini("MaxAge=сутки\r\n"));
    EXPECT_EQ(Command(L"/status"), std::optional<DWORD>(2));
    EXPECT_TRUE(Printed(L"MaxAge должен быть числом часов больше 0")) << Output();
}

} // namespace
