#include <gtest/gtest.h>

#include "ClientRun.h"
#include "Paths.h"
#include "standins/infobase/Infobase.h"
#include "standins/infobase/TextFile.h"

namespace {

// Ends with the same sentence the tests set as the lock message, so a lock made with another
// message would not suit this constant.
constexpr wchar_t kRefused[] = L"Начало сеанса с информационной базой запрещено. Выполняется обслуживание информационной базы";
constexpr wchar_t kBrief[] = L"Бухгалтерия предприятия, редакция 1.6";
constexpr wchar_t kCode[] = L"ШифрДопускаБД";

class Client : public testing::Test {
protected:
    void SetUp() override {
        ::CreateDirectoryW(base.c_str(), nullptr);
        // The second user's password holds a double quote, so every command line built from Login
        // also exercises the doubling of quotes: buh"2 is passed as "buh""2".
        standin::Save(base, {kBrief, L"1.6.12.5", kCode,
                             {{L"Администратор", L"Пароль 1"}, {L"Бухгалтер", L"buh\"2"}}});
    }

    std::wstring Login() const { return L"/F " + Q(base) + L" /N " + Q(L"Бухгалтер") + L" /P " + Q(L"buh\"2"); }
    std::wstring LockArgs() const { return L"enterprise " + Login() + L" /C " + Q(L"ЗавершитьРаботуПользователей"); }
    std::wstring UnlockArgs(const std::wstring& code) const {
        // The code follows /UC with no space between, unlike the other keys, whose values are
        // separate arguments.
        return L"enterprise /UC" + Q(code) + L" " + Login() + L" /C " + Q(L"РазрешитьРаботуПользователей");
    }
    // A non-empty extra must end with its own space, since /Out is joined straight onto it.
    std::wstring DumpArgs(const std::wstring& extra = L"") const {
        return L"config " + extra + L"/Out" + Q(log) + L" " + Login() + L" /DumpIB " + Q(dump);
    }
    // A log that does not exist reads as <missing>, which keeps it distinct from one that exists
    // and is empty.
    std::string Log() const { return standin::ReadBytes(log).value_or("<missing>"); }
    std::string Line(const std::wstring& text) const { return Cp1251(text) + "\r\n"; }
    void Controls(const std::string& text) const { standin::WriteBytes(standin::ControlsFile(base), text); }

    // Must stay above the three paths below, whose initializers use it.
    e2e::TempFolder dir{L"bdstandin"};
    std::wstring base = dir / L"База 1";
    std::wstring log = dir / L"log.txt";
    std::wstring dump = dir / L"01.02.2024.dt";
};

TEST_F(Client, LockWritesMarkerAndClosesLaunchedSession) {
    base::UniqueProcessInformation launch;
    // The name is given in lower case, yet the session is expected under the saved spelling: user
    // names match without regard to case.
    StartClient(launch, L"ENTERPRISE /F " + Q(base) + L" /N " + Q(L"администратор") + L" /P " + Q(L"Пароль 1"),
                {.show = SW_SHOWMINNOACTIVE});
    // The window has to be up before the lock runs, otherwise there may be no session yet for it
    // to close.
    HWND window = WaitClientWindow(launch);
    ASSERT_NE(window, nullptr);
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    EXPECT_EQ(std::wstring(title), std::wstring(L"1С:Предприятие - ") + kBrief);
    EXPECT_TRUE(::IsIconic(window)) << "the show value was not used";
    auto sessions = standin::ReadSessions(base);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].user, L"Администратор");
    EXPECT_EQ(sessions[0].application, L"1CV8");
    EXPECT_EQ(sessions[0].pid, launch.get().dwProcessId);

    // This second client runs to its end while the first is still open; the first must then exit
    // by itself, with code 0.
    EXPECT_EQ(RunClient(LockArgs()), 0u);
    EXPECT_TRUE(standin::IsLocked(base));
    EXPECT_EQ(standin::LockCode(base), kCode);
    EXPECT_EQ(standin::LockMessage(base), L"Выполняется обслуживание информационной базы");
    EXPECT_EQ(WaitClient(launch, 10000), 0u) << "the launch was not closed by the lock";
    EXPECT_TRUE(standin::ReadSessions(base).empty());

    // The locked base lets in only the holder of the code, the locker included.
    EXPECT_EQ(RunClient(LockArgs() + L" /Out" + Q(log)), 1u);
    EXPECT_EQ(Log(), Line(kRefused));
}

TEST_F(Client, ConfigLaunchHoldsDesignerSessionUntilClosed) {
    // Replaces the base saved by SetUp.
    standin::Save(base, {kBrief, L"1", kCode, {}}); // no users: any name gets in, the session has none
    base::UniqueProcessInformation launch;
    StartClient(launch, L"config /F " + Q(base) + L" /N " + Q(L"кто-то") + L" /P " + Q(L""));
    HWND window = WaitClientWindow(launch);
    ASSERT_NE(window, nullptr);
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    EXPECT_EQ(std::wstring(title), std::wstring(L"Конфигуратор - ") + kBrief);
    // No show value was passed to StartClient, so the window is expected in its ordinary state.
    EXPECT_FALSE(::IsIconic(window));
    auto sessions = standin::ReadSessions(base);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].user, L"");
    EXPECT_EQ(sessions[0].application, L"Designer");

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitClient(launch, 10000), 0u);
    EXPECT_TRUE(standin::ReadSessions(base).empty());
}

TEST_F(Client, UnlockNeedsTheLocksCode) {
    // Locks the base directly, so the test depends only on the client's unlocking.
    standin::Lock(base, kCode, L"Выполняется обслуживание информационной базы");
    EXPECT_EQ(RunClient(UnlockArgs(L"неверный") + L" /Out" + Q(log)), 1u);
    EXPECT_TRUE(standin::IsLocked(base));
    EXPECT_EQ(Log(), Line(kRefused));

    EXPECT_EQ(RunClient(UnlockArgs(kCode) + L" /Out" + Q(log)), 0u);
    EXPECT_FALSE(standin::IsLocked(base));
    // The refused run above left its line in this same file, so an empty log proves that the
    // successful run replaced it.
    EXPECT_EQ(Log(), "") << "an older log is replaced";
    EXPECT_EQ(RunClient(UnlockArgs(kCode)), 0u) << "unlocking an open base is nothing to do";
}

TEST_F(Client, DumpWritesDumpAndCp1251Log) {
    // Longer than the 85 bytes of the two expected lines, so a log overwritten without being cut
    // would still end in x characters and fail the comparison.
    standin::WriteBytes(log, std::string(500, 'x'));
    EXPECT_EQ(RunClient(DumpArgs()), 0u);
    EXPECT_EQ(Log(), Line(L"Начало выгрузки информационной базы") + Line(L"Выгрузка информационной базы успешно завершена"));
    std::string content = standin::ReadBytes(dump).value_or("");
    EXPECT_NE(standin::DecodeUtf8(content).find(kBrief), std::wstring::npos) << content;
    EXPECT_TRUE(standin::ReadSessions(base).empty());

    // While locked, the code right after "config" lets the dump in.
    standin::Lock(base, kCode, L"m");
    ::DeleteFileW(dump.c_str());
    // The earlier dump was deleted just above, so the file found afterwards can only come from
    // this run.
    EXPECT_EQ(RunClient(DumpArgs(L"/UC" + Q(kCode) + L" ")), 0u);
    EXPECT_TRUE(standin::ReadBytes(dump));
}

TEST_F(Client, RefusedRunsWriteTheReasonAsTheOnlyLine) {
    e2e::TempFolder empty{L"bdstandin"};
    const std::wstring userFail = L"Идентификация пользователя не выполнена";
    // The second case differs from the real code only in letter case: unlike user names, the code
    // must match exactly. A wrong password and an unknown user give the same line, as do a folder
    // without a base and a missing /F.
    struct Case { bool locked; std::wstring args; std::wstring line; } cases[] = {
        {true, DumpArgs(), kRefused},
        {true, DumpArgs(L"/UC" + Q(L"шифрдопускабд") + L" "), kRefused},
        {true, L"enterprise /Out" + Q(log) + L" " + Login(), kRefused}, // a launch opens no window
        {false, L"config /Out" + Q(log) + L" /F " + Q(base) + L" /N " + Q(L"Бухгалтер") + L" /P " + Q(L"buh2") +
                    L" /DumpIB " + Q(dump), userFail},
        {false, L"config /Out" + Q(log) + L" /F " + Q(base) + L" /N " + Q(L"Никто") + L" /P \"\" /DumpIB " + Q(dump),
         userFail},
        {false, L"config /Out" + Q(log) + L" /F " + Q(empty.Path()) + L" /N a /P b /DumpIB " + Q(dump),
         L"Информационная база не обнаружена"},
        {false, L"config /Out" + Q(log) + L" /N a /P b /DumpIB " + Q(dump), L"Информационная база не обнаружена"},
    };
    for (const auto& c : cases) {
        // The lock is set or removed for each case, because the base is shared and would otherwise
        // keep the state of the case before.
        if (c.locked) standin::Lock(base, kCode, L"Выполняется обслуживание информационной базы");
        else standin::Unlock(base);
        EXPECT_EQ(RunClient(c.args), 1u) << testing::PrintToString(c.args);
        EXPECT_EQ(Log(), Line(c.line)) << testing::PrintToString(c.args);
        // No case may create the dump, so one made by an earlier case would also show up here.
        EXPECT_FALSE(standin::ReadBytes(dump)) << testing::PrintToString(c.args);
    }
}

TEST_F(Client, TestControlsShapeTheDumpAndLog) {
    // The blank line and the last line without a line end show whether the log is copied byte for
    // byte or rebuilt line by line.
    const std::string fixture = "\xEF\xBB\xBF\xD0\xA1\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0\r\n\r\nlast";
    standin::WriteBytes(dir / L"fixture.txt", fixture);
    Controls("NoDump=1\r\nLogFixture=" + std::string(dir.Path().begin(), dir.Path().end()) + "\\fixture.txt\r\n");
    EXPECT_EQ(RunClient(DumpArgs()), 0u);
    EXPECT_EQ(Log(), fixture);
    EXPECT_FALSE(standin::ReadBytes(dump));

    standin::WriteBytes(log, "old");
    // These controls take the place of the first set: NoDump is gone, so this run is expected to
    // write the dump.
    Controls("NoLog=1\r\nDelayMs=150\r\n");
    DWORD started = ::GetTickCount();
    EXPECT_EQ(RunClient(DumpArgs()), 0u);
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0xA0 gives
    // 176. Only the lower bound is checked, as a busy machine may take longer.
    EXPECT_GE(::GetTickCount() - started, 150u);
    EXPECT_EQ(Log(), "old");
    EXPECT_TRUE(standin::ReadBytes(dump));
}

TEST_F(Client, RecordsEachRunAsOneBlock) {
    // The variable is inherited at process start, so it is set before both clients start and
    // cleared after they end, which keeps later runs from recording here.
    std::wstring record = dir / L"record.txt";
    ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_RECORD", record.c_str());
    Controls("DelayMs=150\r\n");
    // Two overlapping runs, as the unlock starts them: each block stays whole.
    base::UniqueProcessInformation first, second;
    // Covers a space, a percent sign, a line break, a tab and a quote. In the record the percent
    // sign becomes %25 and the line break %0D%0A, so a value stays on one line; the tab is kept as
    // it is.
    const std::wstring args = L"enterprise /UC" + Q(L"a b") + L" /F " + Q(base) + L" /P " + Q(L"50%\r\nx\t\"") + L" /N";
    StartClient(first, args, {.cwd = dir.Path().c_str(), .show = SW_SHOWNORMAL});
    StartClient(second, L"config");
    // Both must have ended before the record is read, or a block could lack its last lines.
    WaitClient(first);
    WaitClient(second);
    ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_RECORD", nullptr);

    auto lines = standin::SplitLines(standin::DecodeUtf8(standin::ReadBytes(record).value_or("")));
    std::wstring pid = std::to_wstring(first.get().dwProcessId);
    auto begin = std::find(lines.begin(), lines.end(), L"BEGIN " + pid);
    ASSERT_NE(begin, lines.end());
    // The END line is left out: BEGIN, cmdline, seven arguments, cwd, show, start and end make 13.
    // The size is asserted because the fixed indexes below rely on it.
    std::vector<std::wstring> block(begin, std::find(begin, lines.end(), L"END " + pid));
    ASSERT_EQ(block.size(), 13u) << testing::PrintToString(lines);
    EXPECT_EQ(block[1], L"cmdline=" + Q(ClientPath()) + L" " + L"enterprise /UC\"a b\" /F " + Q(base) +
                            L" /P \"50%25%0D%0Ax\t\"\"\" /N");
    std::vector<std::wstring> expectedArgs{L"arg=enterprise", L"arg=/UCa b", L"arg=/F", L"arg=" + base,
                                           L"arg=/P", L"arg=50%25%0D%0Ax\t\"", L"arg=/N"};
    // Items 2 to 8, the end iterator being one past the last argument.
    EXPECT_EQ(std::vector<std::wstring>(block.begin() + 2, block.begin() + 9), expectedArgs);
    EXPECT_EQ(block[9], L"cwd=" + dir.Path());
    EXPECT_EQ(block[10], L"show=1");
    ASSERT_EQ(block[11].rfind(L"start=", 0), 0u);
    ASSERT_EQ(block[12].rfind(L"end=", 0), 0u);
    // Skips the 6 characters of start= and the 4 of end=.
    unsigned long long start = std::stoull(block[11].substr(6)), end = std::stoull(block[12].substr(4));
    EXPECT_GE(end, start + 150) << "end is taken after the work";
    // STARTED is searched for among all lines, as it lies outside the 13 counted above, and must
    // repeat the block's start value.
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"STARTED " + pid + L" " + block[11].substr(6)), lines.end());

    std::wstring other = std::to_wstring(second.get().dwProcessId);
    auto otherBegin = std::find(lines.begin(), lines.end(), L"BEGIN " + other);
    ASSERT_NE(otherBegin, lines.end());
    // With a single argument the block is shorter: cwd moves up to 3, show to 4, and END comes at
    // 7 after start and end.
    EXPECT_EQ(otherBegin[2], L"arg=config");
    EXPECT_EQ(otherBegin[3].rfind(L"cwd=", 0), 0u) << "a run without /F has no arguments but the mode";
    EXPECT_EQ(otherBegin[4], L"show=-1");
    EXPECT_EQ(otherBegin[7], L"END " + other);
}

} // namespace
