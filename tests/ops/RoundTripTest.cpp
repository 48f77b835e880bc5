// The argument lists through a real process start into the stand-in client, which reads its
// command line the 1C way and records what it received.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include <shlobj.h>

#include "TempFolder.h"
#include "ops/ClientArgs.h"
#include "ops/Runner.h"
#include "ui/Text.h"

namespace {

using Tokens = std::vector<std::wstring>;

// Wine shows the Unix root as drive Z:.
std::wstring StandinClient() {
    // The build gives an absolute Unix path, so /build/x becomes Z:\build\x\1cv8.exe once the
    // slashes are turned round.
    std::wstring path = L"Z:" + ui::Utf8ToWide(BD_STANDIN_DIR) + L"/1cv8.exe";
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

std::uint64_t NowMs() {
    FILETIME ft{};
    ::GetSystemTimeAsFileTime(&ft);
    // A FILETIME counts steps of 100 nanoseconds in two halves, so ten thousand of them make a
    // millisecond. The tests compare these values with the start and end times in the client's
    // record.
    return ((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000;
}

// Undoes the record's escapes for the percent sign, CR and LF in one pass from left to right.
// "%250D" therefore becomes the text "%0D" and not a line end, and a percent sign with anything
// else after it stays as it is.
std::wstring Unescaped(const std::wstring& v) {
    std::wstring out;
    for (size_t i = 0; i < v.size(); ++i) {
        // The loop's own step adds the third place, so the whole three-character escape is passed
        // over.
        if (v[i] == L'%' && v.compare(i, 3, L"%25") == 0) { out += L'%'; i += 2; }
        else if (v[i] == L'%' && v.compare(i, 3, L"%0D") == 0) { out += L'\r'; i += 2; }
        else if (v[i] == L'%' && v.compare(i, 3, L"%0A") == 0) { out += L'\n'; i += 2; }
        else out += v[i];
    }
    return out;
}

struct RecordedRun {
    std::wstring cmdline;
    Tokens args;
    std::wstring cwd;
    // Not one of the show values the tests use, so a run whose record lacks the line cannot pass
    // for one of them.
    int show = -2;
    std::uint64_t start = 0, end = 0;
};

// The finished runs of the record file, in the order they ended.
std::vector<RecordedRun> ReadRecord(const std::wstring& file) {
    std::vector<RecordedRun> runs;
    std::wstring text = ui::Utf8ToWide(ReadBytes(file));
    // Points into the vector, which may move its elements when it grows. That is harmless here, as
    // growth happens only at a BEGIN line, which sets the pointer anew.
    RecordedRun* run = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find(L"\r\n", pos);
        // A last line without a line end is still read; pos then lands past the end and the loop
        // stops.
        if (eol == std::wstring::npos) eol = text.size();
        std::wstring line = text.substr(pos, eol - pos);
        pos = eol + 2;
        auto value = [&](const wchar_t* key) { return Unescaped(line.substr(wcslen(key))); };
        // BEGIN opens a run and END closes it. Lines outside such a block are skipped, and each
        // "arg=" line adds one argument, in the order received.
        if (line.rfind(L"BEGIN ", 0) == 0) run = &runs.emplace_back();
        else if (line.rfind(L"END ", 0) == 0) run = nullptr;
        else if (!run) continue;
        else if (line.rfind(L"cmdline=", 0) == 0) run->cmdline = value(L"cmdline=");
        else if (line.rfind(L"arg=", 0) == 0) run->args.push_back(value(L"arg="));
        else if (line.rfind(L"cwd=", 0) == 0) run->cwd = value(L"cwd=");
        else if (line.rfind(L"show=", 0) == 0) run->show = std::stoi(value(L"show="));
        else if (line.rfind(L"start=", 0) == 0) run->start = std::stoull(value(L"start="));
        else if (line.rfind(L"end=", 0) == 0) run->end = std::stoull(value(L"end="));
    }
    return runs;
}

std::wstring WithoutTrailingSeparator(std::wstring path) {
    // The length check leaves a drive's root alone: "C:\dir\" loses its separator while "C:\"
    // keeps it.
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    std::wstring x = WithoutTrailingSeparator(a), y = WithoutTrailingSeparator(b);
    // Ignores case by the system's own ordinal rules, not those of a language.
    return ::CompareStringOrdinal(x.c_str(), -1, y.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Each test gets its own record file, whose path travels to the client in an environment variable
// inherited at process start. Without a built client the tests are skipped, not failed.
class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        client_ = StandinClient();
        if (::GetFileAttributesW(client_.c_str()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "stand-in client not built: " << client_;
        record_ = records_ / L"record.txt";
        ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_RECORD", record_.c_str());
    }
    // The variable belongs to the whole test process, so it is removed before another test starts
    // a client.
    void TearDown() override { ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_RECORD", nullptr); }

    // One waited run with a fresh record; its block, checked for what every run must show.
    RecordedRun RunAndWait(const std::wstring& params, WORD show, const std::wstring* workDir) {
        ::DeleteFileW(record_.c_str());
        // A value the call has to overwrite, so the zero expected below must really have been
        // written.
        DWORD error = 12345;
        bool started = ExecAndWait(client_, params, show, workDir, &error);
        // Taken straight after the call: the client's own end time may not be later, which shows
        // that the call waited for it.
        std::uint64_t returned = NowMs();
        EXPECT_TRUE(started);
        EXPECT_EQ(error, 0u);
        std::vector<RecordedRun> runs = ReadRecord(record_);
        EXPECT_EQ(runs.size(), 1u) << "one finished run by the time ExecAndWait returned";
        // The count check above does not stop the function, so an empty list must not be indexed.
        if (runs.empty()) return {};
        EXPECT_LE(runs[0].end, returned);
        EXPECT_EQ(runs[0].cmdline, CommandLineFor(client_, params));
        return runs[0];
    }

    std::wstring client_;
    TempFolder records_;
    std::wstring record_;
};

// Quotes at the start, the end and inside, trailing backslashes, blanks and tabs at the edges, an
// empty value, and text that looks like another option. If quoting slipped on one of them, it
// would split, merge or change the arguments the client records.
std::vector<std::wstring> HostileValues() {
    std::wstring longValue;
    while (longValue.size() < 2000) longValue += L"Длинное \"значение\"\t\\ /C X ";
    // The loop overshoots, so the text is cut to exactly 2000 characters.
    longValue.resize(2000);
    return {L"\"", L"\"\"", L"\"начало", L"конец\"", L"a\"b", L"\" /C X \"", L"C:\\dir\\", L"\\",
            L" blanks  at ends ", L"\ttabs\tinside\t", L"Пароль Иванова", L"", longValue};
}

} // namespace

TEST_F(RoundTrip, EveryValueArrivesAsOneUnchangedArgument) {
    const std::vector<std::wstring> values = HostileValues();
    const size_t n = values.size();
    TempFolder work;
    for (size_t k = 0; k < n; ++k) {
        // Each value takes each role once over the rounds, beside different neighbours.
        const std::wstring& folder = values[k];
        // The index wraps round: in round 12, the last of 13, the user is value 0 and the dump
        // file value 4. With 13 values and 6 roles no value meets itself in a round.
        const std::wstring& user = values[(k + 1) % n];
        const std::wstring& pwd = values[(k + 2) % n];
        const std::wstring& code = values[(k + 3) % n];
        const std::wstring& logFile = values[(k + 4) % n];
        const std::wstring& dumpFile = values[(k + 5) % n];
        // The login options and their values are separate arguments, whereas /UC and /Out below
        // are joined to theirs and arrive as one.
        const Tokens login{L"/F", folder, L"/N", user, L"/P", pwd};
        // The head comes by value, so it can be extended with the login and the tail without
        // touching the caller's list.
        auto with = [&](Tokens head, const Tokens& tail) {
            head.insert(head.end(), login.begin(), login.end());
            head.insert(head.end(), tail.begin(), tail.end());
            return head;
        };
        struct Case { const char* name; std::wstring params; Tokens expected; } cases[] = {
            {"lock", LockArgs(folder, user, pwd), with({L"enterprise"}, {L"/C", L"ЗавершитьРаботуПользователей"})},
            {"unlock", UnlockArgs(code, folder, user, pwd),
             with({L"enterprise", L"/UC" + code}, {L"/C", L"РазрешитьРаботуПользователей"})},
            {"dump", DumpArgs(true, code, logFile, folder, user, pwd, dumpFile),
             with({L"config", L"/UC" + code, L"/Out" + logFile}, {L"/DumpIB", dumpFile})},
            {"launch", LaunchArgs(L"config", true, code, folder, user, pwd), with({L"config", L"/UC" + code}, {})},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(k));
            RecordedRun run = RunAndWait(c.params, SW_SHOWNORMAL, &work.path());
            EXPECT_EQ(run.args, c.expected);
            // SW_SHOWNORMAL as the client received it.
            EXPECT_EQ(run.show, 1);
            EXPECT_TRUE(SamePath(run.cwd, work.path())) << run.cwd;
        }
    }
}

// With no folder given, the run must start in the one that holds the client; SW_HIDE has to arrive
// as 0.
TEST_F(RoundTrip, WorkingFolderDefaultsToTheProgramsOwnAndShowValuePassesThrough) {
    RecordedRun run = RunAndWait(L"", SW_HIDE, nullptr);
    EXPECT_TRUE(run.args.empty());
    EXPECT_EQ(run.show, 0);
    EXPECT_TRUE(SamePath(run.cwd, FolderPartOf(client_))) << run.cwd;
}

TEST_F(RoundTrip, ExecNoWaitReturnsBeforeTheRunEnds) {
    TempFolder base;
    WriteBytes(base / L"1Cv8.1CD", "Brief=Test\r\nVersion=1.0\r\nPermissionCode=code\r\n");
    WriteBytes(base / L"1Cv8.standin", "DelayMs=500\r\n");
    DWORD error = 12345;
    ExecNoWait(client_, LockArgs(base.path(), L"", L""), SW_SHOWNORMAL, &base.path(), &error);
    const std::uint64_t returned = NowMs();
    EXPECT_EQ(error, 0u);

    std::vector<RecordedRun> runs;
    // Looks every 50 ms, at most 300 times, so a run that does not finish fails after about 15
    // seconds instead of hanging the test.
    for (int i = 0; i < 300 && runs.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        runs = ReadRecord(record_);
    }
    ASSERT_EQ(runs.size(), 1u) << "the started run never ended";
    // The moment noted right after the call must lie before the client's recorded end; had the
    // call waited, it would lie after.
    EXPECT_LT(returned, runs[0].end);
    EXPECT_GE(runs[0].end - runs[0].start, 500u);
    EXPECT_TRUE(SamePath(runs[0].cwd, base.path())) << runs[0].cwd;
}

TEST_F(RoundTrip, ExecAndWaitWaitsForASlowRun) {
    TempFolder base;
    WriteBytes(base / L"1Cv8.1CD", "Brief=Test\r\nVersion=1.0\r\nPermissionCode=code\r\n");
    WriteBytes(base / L"1Cv8.standin", "DelayMs=500\r\n");
    RecordedRun run = RunAndWait(LockArgs(base.path(), L"", L""), SW_SHOWNORMAL, &base.path());
    // RunAndWait has already checked that the call returned no earlier than the run's end. The
    // length shows that there was something to wait for.
    EXPECT_GE(run.end - run.start, 500u);
}

// Needs no client, so it stands outside the fixture and runs even when the others are skipped.
TEST(Runner, MissingProgramFailsAtOnceWithTheSystemsReason) {
    TempFolder dir;
    const std::wstring missing = dir / L"1cv8.exe";
    DWORD error = 0;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(ExecAndWait(missing, L"config", SW_SHOWNORMAL, nullptr, &error));
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_LT(took, std::chrono::milliseconds(100));

    // Cleared so that the second call has to set the reason itself.
    error = 0;
    ExecNoWait(missing, L"", SW_SHOWNORMAL, &dir.path(), &error);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(RoundTrip, CommandLineOverTheSystemLimitIsNotStarted) {
    ::DeleteFileW(record_.c_str());
    // Each value alone would fit, but two of 16,400 characters pass the limit of 32,767 together.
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
    // The short sleep before this gives a client started by mistake time to leave a record.
    EXPECT_TRUE(ReadRecord(record_).empty()) << "no client received a cut command line";

    // Right at the limit it starts: 32,766 characters and the terminating NUL.
    const std::wstring head = CommandLineFor(client_, L"enterprise /N ");
    // The head already holds the client's part and the option, and quoting adds two characters, so
    // what is left after both is the number of letters needed to reach 32,766.
    const std::wstring fits = L"enterprise /N " + QuoteValue(std::wstring(32766 - head.size() - 2, L'u'));
    ASSERT_EQ(CommandLineFor(client_, fits).size(), 32766u);
    RunAndWait(fits, SW_SHOWNORMAL, nullptr);
}

TEST_F(RoundTrip, WorkingFolderLongerThanMaxPathIsAStartFailureNotACrash) {
    TempFolder dir;
    // Deepened until it is over MAX_PATH + 20, or 280 characters. The folder is really created,
    // through the prefix that lifts the path limit, so the failure comes from its length and not
    // from its absence.
    std::wstring folder = dir.path();
    while (folder.size() <= MAX_PATH + 20) folder += L"\\Длинная папка базы";
    ASSERT_TRUE(::SHCreateDirectoryExW(nullptr, (L"\\\\?\\" + folder).c_str(), nullptr) == ERROR_SUCCESS ||
                ::GetFileAttributesW((L"\\\\?\\" + folder).c_str()) != INVALID_FILE_ATTRIBUTES);
    DWORD error = 0;
    const bool started = ExecAndWait(client_, LockArgs(folder, L"", L""), SW_SHOWNORMAL, &folder, &error);
    EXPECT_FALSE(started);
    EXPECT_NE(error, 0u);
    // The bare "Ошибка" with a number would mean that no text was found for the code.
    EXPECT_NE(StartErrorText(error), L"Ошибка " + std::to_wstring(error)) << "the system's reason, in words";
}
