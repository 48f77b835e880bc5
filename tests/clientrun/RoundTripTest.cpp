// The argument lists through a real process start into the stand-in client, which reads its
// command line the 1C way and records what it received.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "Paths.h"
#include "StandinRecord.h"
#include "clientrun/ClientArgs.h"
#include "clientrun/Runner.h"
#include "base/Text.h"

namespace {

using Tokens = std::vector<std::wstring>;

std::wstring StandinClient() { return e2e::WindowsPathOfUnix(BD_STANDIN_DIR "/1cv8.exe"); }

std::wstring WithoutTrailingSeparator(std::wstring path) {
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    std::wstring x = WithoutTrailingSeparator(a), y = WithoutTrailingSeparator(b);
    return ::CompareStringOrdinal(x.c_str(), -1, y.c_str(), -1, TRUE) == CSTR_EQUAL;
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        client_ = StandinClient();
        if (::GetFileAttributesW(client_.c_str()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "stand-in client not built: " << client_;
        record_ = records_ / L"record.txt";
        ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_RECORD", record_.c_str());
    }
    void TearDown() override { ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_RECORD", nullptr); }

    // One waited run with a fresh record; its block, checked for what every run must show.
    RecordedRun RunAndWait(const std::wstring& params, WORD show, const std::wstring* workDir) {
        ::DeleteFileW(record_.c_str());
        DWORD error = 12345;
        bool started = ExecAndWait(client_, params, show, workDir, &error);
        std::uint64_t returned = NowMs();
        EXPECT_TRUE(started);
        EXPECT_EQ(error, 0u);
        std::vector<RecordedRun> runs = ReadStandinRecord(record_).finished;
        EXPECT_EQ(runs.size(), 1u) << "one finished run by the time ExecAndWait returned";
        if (runs.empty()) return {};
        EXPECT_LE(runs[0].end, returned);
        EXPECT_EQ(runs[0].cmdline, CommandLineFor(client_, params));
        return runs[0];
    }

    std::wstring client_;
    e2e::TempFolder records_{L"bdclient тест"};
    std::wstring record_;
};

std::vector<std::wstring> HostileValues() {
    std::wstring longValue;
    while (longValue.size() < 2000) longValue += L"Длинное \"значение\"\t\\ /C X ";
    longValue.resize(2000);
    return {L"\"", L"\"\"", L"\"начало", L"конец\"", L"a\"b", L"\" /C X \"", L"C:\\dir\\", L"\\",
            L" blanks  at ends ", L"\ttabs\tinside\t", L"Пароль Иванова", L"", longValue};
}

} // namespace

TEST_F(RoundTrip, EveryValueArrivesAsOneUnchangedArgument) {
    const std::vector<std::wstring> values = HostileValues();
    const size_t n = values.size();
    e2e::TempFolder work{L"bdclient тест"};
    for (size_t k = 0; k < n; ++k) {
        // Each value takes each role once over the rounds, beside different neighbours.
        const std::wstring& folder = values[k];
        const std::wstring& user = values[(k + 1) % n];
        const std::wstring& pwd = values[(k + 2) % n];
        const std::wstring& code = values[(k + 3) % n];
        const std::wstring& logFile = values[(k + 4) % n];
        const std::wstring& dumpFile = values[(k + 5) % n];
        // The base's folder alone goes without its trailing separators, a lone "\" as "\.".
        std::wstring sentFolder = folder;
        while (!sentFolder.empty() && sentFolder.back() == L'\\') sentFolder.pop_back();
        if (sentFolder.size() < folder.size() && sentFolder.empty()) sentFolder = L"\\.";
        const Tokens login{L"/F", sentFolder, L"/N", user, L"/P", pwd};
        auto with = [&](Tokens head, const Tokens& tail) {
            head.insert(head.end(), login.begin(), login.end());
            head.insert(head.end(), tail.begin(), tail.end());
            return head;
        };
        struct Case { const char* name; std::wstring params; Tokens expected; } cases[] = {
            {"lock", LockArgs({folder, user, pwd}), with({L"enterprise"}, {L"/C", L"ЗавершитьРаботуПользователей"})},
            {"unlock", UnlockArgs(code, {folder, user, pwd}),
             with({L"enterprise", L"/UC" + code}, {L"/C", L"РазрешитьРаботуПользователей"})},
            {"dump", DumpArgs(true, code, logFile, {folder, user, pwd}, dumpFile),
             with({L"config", L"/UC" + code, L"/Out" + logFile}, {L"/DumpIB", dumpFile})},
            {"launch", LaunchArgs(L"config", true, code, {folder, user, pwd}), with({L"config", L"/UC" + code}, {})},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(k));
            RecordedRun run = RunAndWait(c.params, SW_SHOWNORMAL, &work.Path());
            EXPECT_EQ(run.args, c.expected);
            EXPECT_EQ(run.show, 1);
            EXPECT_TRUE(SamePath(run.cwd, work.Path())) << run.cwd;
        }
    }
}

TEST_F(RoundTrip, WorkingFolderDefaultsToTheProgramsOwnAndShowValuePassesThrough) {
    RecordedRun run = RunAndWait(L"", SW_HIDE, nullptr);
    EXPECT_TRUE(run.args.empty());
    EXPECT_EQ(run.show, 0);
    EXPECT_TRUE(SamePath(run.cwd, FolderPartOf(client_))) << run.cwd;
}

TEST_F(RoundTrip, ExecNoWaitReturnsBeforeTheRunEnds) {
    e2e::TempFolder base{L"bdclient тест"};
    e2e::WriteFileUtf8(base / L"1Cv8.1CD", "Brief=Test\r\nVersion=1.0\r\nPermissionCode=code\r\n");
    e2e::WriteFileUtf8(base / L"1Cv8.standin", "DelayMs=500\r\n");
    DWORD error = 12345;
    ExecNoWait(client_, LockArgs({base.Path(), L"", L""}), SW_SHOWNORMAL, &base.Path(), &error);
    const std::uint64_t returned = NowMs();
    EXPECT_EQ(error, 0u);

    std::vector<RecordedRun> runs;
    for (int i = 0; i < 300 && runs.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        runs = ReadStandinRecord(record_).finished;
    }
    ASSERT_EQ(runs.size(), 1u) << "the started run never ended";
    EXPECT_LT(returned, runs[0].end);
    EXPECT_GE(runs[0].end - runs[0].start, 500u);
    EXPECT_TRUE(SamePath(runs[0].cwd, base.Path())) << runs[0].cwd;
}

TEST_F(RoundTrip, ExecAndWaitWaitsForASlowRun) {
    e2e::TempFolder base{L"bdclient тест"};
    e2e::WriteFileUtf8(base / L"1Cv8.1CD", "Brief=Test\r\nVersion=1.0\r\nPermissionCode=code\r\n");
    e2e::WriteFileUtf8(base / L"1Cv8.standin", "DelayMs=500\r\n");
    RecordedRun run = RunAndWait(LockArgs({base.Path(), L"", L""}), SW_SHOWNORMAL, &base.Path());
    EXPECT_GE(run.end - run.start, 500u);
}

TEST(Runner, MissingProgramFailsAtOnceWithTheSystemsReason) {
    e2e::TempFolder dir{L"bdclient тест"};
    const std::wstring missing = dir / L"1cv8.exe";
    DWORD error = 0;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(ExecAndWait(missing, L"config", SW_SHOWNORMAL, nullptr, &error));
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_LT(took, std::chrono::milliseconds(100));

    error = 0;
    ExecNoWait(missing, L"", SW_SHOWNORMAL, &dir.Path(), &error);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(RoundTrip, CommandLineOverTheSystemLimitIsNotStarted) {
    ::DeleteFileW(record_.c_str());
    const std::wstring params = L"enterprise /N " + QuoteValue(std::wstring(16400, L'u')) + L" /P " +
                                QuoteValue(std::wstring(16400, L'p'));
    DWORD error = 0;
    EXPECT_FALSE(ExecAndWait(client_, params, SW_SHOWNORMAL, nullptr, &error));
    EXPECT_EQ(error, kCommandLineTooLong);
    EXPECT_EQ(StartErrorText(error), L"командная строка длиннее 32767 знаков");
    error = 0;
    ExecNoWait(client_, params, SW_SHOWNORMAL, nullptr, &error);
    EXPECT_EQ(error, kCommandLineTooLong);
    ::Sleep(300);
    EXPECT_TRUE(ReadStandinRecord(record_).finished.empty()) << "no client received a cut command line";

    // Right at the limit it starts: 32,766 characters and the terminating NUL.
    const std::wstring head = CommandLineFor(client_, L"enterprise /N ");
    const std::wstring fits = L"enterprise /N " + QuoteValue(std::wstring(32766 - head.size() - 2, L'u'));
    ASSERT_EQ(CommandLineFor(client_, fits).size(), 32766u);
    RunAndWait(fits, SW_SHOWNORMAL, nullptr);
}

TEST_F(RoundTrip, WorkingFolderLongerThanMaxPathIsAStartFailureNotACrash) {
    e2e::TempFolder dir{L"bdclient тест"};
    const std::wstring folder = e2e::MakeLongFolder(dir.Path(), MAX_PATH + 20);
    DWORD error = 0;
    const bool started = ExecAndWait(client_, LockArgs({folder, L"", L""}), SW_SHOWNORMAL, &folder, &error);
    EXPECT_FALSE(started);
    EXPECT_NE(error, 0u);
    EXPECT_NE(StartErrorText(error), L"Ошибка " + std::to_wstring(error)) << "the system's reason, in words";
}

TEST_F(RoundTrip, TimedRunIsEndedPastItsTimeAndOnlyThen) {
    e2e::TempFolder base{L"bdclient тест"};
    e2e::WriteFileUtf8(base / L"1Cv8.1CD", "Brief=Test\r\nVersion=1.0\r\nPermissionCode=code\r\n");
    e2e::WriteFileUtf8(base / L"1Cv8.standin", "DelayMs=3000\r\n");
    const std::wstring args = LockArgs({base.Path(), L"", L""});
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ExecAndWaitFor(client_, args, SW_SHOWNORMAL, &base.Path(), 500), RunEnd::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500));
    EXPECT_EQ(ExecAndWaitFor(client_, args, SW_SHOWNORMAL, &base.Path(), 20000), RunEnd::Ended);
    DWORD error = 0;
    EXPECT_EQ(ExecAndWaitFor(base / L"нет.exe", L"", SW_SHOWNORMAL, nullptr, 1000, &error), RunEnd::NotStarted);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}
