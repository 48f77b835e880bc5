#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "Paths.h"
#include "standins/infobase/Infobase.h"
#include "standins/infobase/TextFile.h"
#include "base/Handle.h"

namespace {

// The users cover three kinds of password: one with a blank and Cyrillic letters, one with a quote
// inside, one empty. Tests address them by index, so their order matters.
standin::Infobase SampleBase() {
    return {L"Бухгалтерия предприятия, редакция 1.6", L"1.6.12.5", L"ШифрДопускаБД",
            {{L"Администратор", L"Пароль 1"}, {L"Бухгалтер", L"buh\"2"}, {L"Кладовщик", L""}}};
}

// A file that cannot be read becomes a visible text, so the checks on its content fail and those
// that print the bytes show why.
std::string FileBytes(const std::wstring& path) { return standin::ReadBytes(path).value_or("<missing>"); }

} // namespace

TEST(Infobase, SavesCrlfUtf8AndLoadsBack) {
    e2e::TempFolder dir{L"bdstandin"};
    EXPECT_FALSE(standin::Exists(dir.Path()));
    standin::Save(dir.Path(), SampleBase());
    ASSERT_TRUE(standin::Exists(dir.Path()));
    std::string bytes = FileBytes(standin::InfobaseFile(dir.Path()));
    EXPECT_NE(bytes.find("Version=1.6.12.5\r\n"), std::string::npos);
    // Two LFs in a row would mean that the second line end lacks its CR.
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);

    standin::Infobase back = standin::Load(dir.Path());
    EXPECT_EQ(back.brief, L"Бухгалтерия предприятия, редакция 1.6");
    EXPECT_EQ(back.version, L"1.6.12.5");
    EXPECT_EQ(back.permissionCode, L"ШифрДопускаБД");
    ASSERT_EQ(back.users.size(), 3u);
    EXPECT_EQ(back.users[1].password, L"buh\"2");
    EXPECT_EQ(back.users[2].password, L"");
}

TEST(Infobase, ReadsFileWithBomAndLfLines) {
    e2e::TempFolder dir{L"bdstandin"};
    // The literal is split after the BOM because a hex escape takes every hex digit that follows:
    // \xBF and the B of Brief would run together. The last line has no line end and must still be
    // read.
    standin::WriteBytes(standin::InfobaseFile(dir.Path()),
                        "\xEF\xBB\xBF" "Brief=\xD0\x91\xD0\xB0\xD0\xB7\xD0\xB0\nVersion=2\nUser=u\tp=q");
    standin::Infobase base = standin::Load(dir.Path());
    EXPECT_EQ(base.brief, L"База");
    EXPECT_EQ(base.version, L"2");
    ASSERT_EQ(base.users.size(), 1u);
    // The key ends at the first = and the name at the tab, so a later = belongs to the password.
    EXPECT_EQ(base.users[0].password, L"p=q");
}

TEST(Infobase, MissingBaseIsNotFound) {
    e2e::TempFolder dir{L"bdstandin"};
    // Three ways to have no base: a folder without the file, a folder that does not exist, and an
    // empty path. All must give the same message.
    for (const std::wstring& folder : {dir.Path(), dir / L"absent", std::wstring()}) {
        try {
            standin::Load(folder);
            ADD_FAILURE() << "loaded " << testing::PrintToString(folder);
        } catch (const standin::Error& e) {
            EXPECT_EQ(e.Text(), L"Информационная база не обнаружена");
        }
    }
}

TEST(Infobase, AuthenticatesByNameWithoutCaseAndExactPassword) {
    standin::Infobase base = SampleBase();
    // A null found means the login must be refused. Case is ignored in the name but counts in the
    // password, so the third row fails only through its small п. A blank is not an empty password,
    // and an empty name matches nobody.
    struct Case { const wchar_t* name; const wchar_t* password; const wchar_t* found; } cases[] = {
        {L"Администратор", L"Пароль 1", L"Администратор"},
        {L"администратор", L"Пароль 1", L"Администратор"},
        {L"АДМИНИСТРАТОР", L"пароль 1", nullptr},
        {L"Бухгалтер", L"buh\"2", L"Бухгалтер"},
        {L"Кладовщик", L"", L"Кладовщик"},
        {L"Кладовщик", L" ", nullptr},
        {L"Никто", L"", nullptr},
        {L"", L"", nullptr},
    };
    for (const auto& c : cases) {
        const standin::User* user = standin::Authenticate(base, c.name, c.password);
        if (c.found) {
            // ASSERT leaves the test here, so the next line never follows a null pointer.
            ASSERT_NE(user, nullptr) << c.name;
            // The user comes back with the name as stored, not as typed.
            EXPECT_EQ(user->name, c.found);
        } else {
            EXPECT_EQ(user, nullptr) << c.name;
        }
    }
}

TEST(InfobaseLock, WritesCodeAndMessageAndUnlockRemovesFile) {
    e2e::TempFolder dir{L"bdstandin"};
    standin::Save(dir.Path(), SampleBase());
    EXPECT_FALSE(standin::IsLocked(dir.Path()));
    // Without a lock the code reads as empty rather than as an error.
    EXPECT_EQ(standin::LockCode(dir.Path()), L"");

    // Commas, quotes and braces also shape the lock file, so these texts come back whole only if
    // they are quoted on writing and unquoted on reading.
    standin::Lock(dir.Path(), L"Код, \"с\" кавычками", L"Идёт работа, {ждите}");
    EXPECT_TRUE(standin::IsLocked(dir.Path()));
    EXPECT_EQ(standin::LockCode(dir.Path()), L"Код, \"с\" кавычками");
    EXPECT_EQ(standin::LockMessage(dir.Path()), L"Идёт работа, {ждите}");
    std::string bytes = FileBytes(standin::LockFile(dir.Path()));
    // rfind from position 0 can match only at the start, so this asks whether the file begins with
    // {1, and does not search the rest.
    EXPECT_EQ(bytes.rfind("{1,", 0), 0u) << bytes;
    EXPECT_NE(bytes.find(",\"\"}"), std::string::npos) << bytes;

    standin::Unlock(dir.Path());
    EXPECT_FALSE(standin::IsLocked(dir.Path()));
    standin::Unlock(dir.Path()); // unlocking an open base is no failure
}

TEST(InfobaseControls, ReadsEveryKeyAndDefaultsWithoutFile) {
    e2e::TempFolder dir{L"bdstandin"};
    // With no controls file the read succeeds and every switch is off.
    standin::Controls none = standin::ReadControls(dir.Path());
    EXPECT_FALSE(none.noDump);
    EXPECT_FALSE(none.noLog);
    EXPECT_EQ(none.delayMs, 0u);

    // One key is in small letters, Fail stands twice and Unknown is a key nobody reads. The checks
    // below expect case to be ignored, each Fail to be added in file order, and the unknown line
    // to do no harm.
    standin::WriteBytes(standin::ControlsFile(dir.Path()),
                        "\xEF\xBB\xBFNoDump=1\r\nnolog=1\r\nLogFixture=C:\\f\\log.txt\r\nDelayMs=150\r\n"
                        "Fail=Connect\r\nFail=ConfigurationVersion\r\nUnknown=1\r\n");
    standin::Controls c = standin::ReadControls(dir.Path());
    EXPECT_TRUE(c.noDump);
    EXPECT_TRUE(c.noLog);
    EXPECT_EQ(c.logFixture, L"C:\\f\\log.txt");
    EXPECT_EQ(c.delayMs, 150u);
    EXPECT_EQ(c.failMembers, (std::vector<std::wstring>{L"Connect", L"ConfigurationVersion"}));
}

TEST(InfobaseSessions, AddReadRemoveKeepsFieldsAndNumbersGrow) {
    e2e::TempFolder dir{L"bdstandin"};
    standin::Save(dir.Path(), SampleBase());
    // The pid must be that of a running process, because reading drops the sessions of ended ones.
    // The second session uses 0, which stands for no process and is kept.
    int a = standin::AddSession(dir.Path(), L"Администратор", standin::kAppClient, ::GetCurrentProcessId());
    int b = standin::AddSession(dir.Path(), L"", standin::kAppComConnection, 0);
    auto sessions = standin::ReadSessions(dir.Path());
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].id, a);
    EXPECT_EQ(sessions[0].user, L"Администратор");
    EXPECT_EQ(sessions[0].application, L"1CV8");
    EXPECT_EQ(sessions[0].pid, ::GetCurrentProcessId());
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    EXPECT_EQ(sessions[0].started.wYear, now.wYear);
    EXPECT_EQ(sessions[1].user, L"");
    EXPECT_EQ(sessions[1].pid, 0u);

    // The list is emptied first, so the next number cannot come from the highest one still listed:
    // the last number given has to outlive its session.
    standin::RemoveSession(dir.Path(), a);
    standin::RemoveSession(dir.Path(), b);
    EXPECT_TRUE(standin::ReadSessions(dir.Path()).empty());
    // A number once given is not given again: a stale number must not end a newer session.
    int c = standin::AddSession(dir.Path(), L"x", standin::kAppDesigner, 0);
    EXPECT_GT(c, b);
}

TEST(InfobaseSessions, DropsSessionsOfEndedProcesses) {
    e2e::TempFolder dir{L"bdstandin"};
    // An ended process whose handle we still hold: its pid cannot be reused meanwhile.
    STARTUPINFOW si{sizeof si};
    base::UniqueProcessInformation pi;
    // CreateProcessW may write into its command line, so this has to be an array and not a pointer
    // to a literal.
    wchar_t cmd[] = L"cmd.exe /c exit 0";
    ASSERT_TRUE(::CreateProcessW(nullptr, cmd, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, pi.put()));
    // The process must be over before its session is read, or it would rightly be kept.
    ASSERT_EQ(::WaitForSingleObject(pi.get().hProcess, 10000), WAIT_OBJECT_0);

    standin::AddSession(dir.Path(), L"ended", standin::kAppClient, pi.get().dwProcessId);
    standin::AddSession(dir.Path(), L"zero", standin::kAppComConnection, 0);
    standin::AddSession(dir.Path(), L"self", standin::kAppDesigner, ::GetCurrentProcessId());
    auto sessions = standin::ReadSessions(dir.Path());
    // Only the ended process's session goes; the other two keep the order in which they were
    // added.
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].user, L"zero");
    EXPECT_EQ(sessions[1].user, L"self");
}

TEST(InfobaseSessions, RemoveOthersKeepsOneAndReturnsTheRest) {
    e2e::TempFolder dir{L"bdstandin"};
    // No base is saved in this folder: sessions can be added without one. Pid 0 keeps all three
    // from being dropped as ended.
    int a = standin::AddSession(dir.Path(), L"a", standin::kAppClient, 0);
    int keep = standin::AddSession(dir.Path(), L"keep", standin::kAppClient, 0);
    int b = standin::AddSession(dir.Path(), L"b", standin::kAppDesigner, 0);
    // The removed sessions come back in the order they were added, with the kept one left out from
    // between them.
    auto removed = standin::RemoveOtherSessions(dir.Path(), keep);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].id, a);
    EXPECT_EQ(removed[1].id, b);
    auto left = standin::ReadSessions(dir.Path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, keep);
}

// Four threads add, remove and read in the same folder at once. An update lost between one
// writer's read and its write would show as a missing session, or as a removed one that came back.
TEST(InfobaseSessions, ConcurrentWritersLoseNothing) {
    e2e::TempFolder dir{L"bdstandin"};
    constexpr int kThreads = 4, kRounds = 40;
    // Sized before the threads start, and each thread touches only its own element, so no lock is
    // needed.
    std::vector<std::vector<int>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is taken by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            std::wstring user = L"Поток " + std::to_wstring(t);
            for (int i = 0; i < kRounds; ++i) {
                int id = standin::AddSession(dir.Path(), user, standin::kAppClient, 0);
                // Odd rounds remove what they added and even rounds keep it, so each thread leaves
                // 20 of its 40 sessions.
                if (i % 2) standin::RemoveSession(dir.Path(), id);
                else kept[t].push_back(id);
                if (i % 5 == 0) standin::ReadSessions(dir.Path());
            }
        });
    }
    for (auto& th : threads) th.join();

    std::set<int> expected;
    for (int t = 0; t < kThreads; ++t) expected.insert(kept[t].begin(), kept[t].end());
    // The set folds equal numbers into one, so fewer than 4 * 40 / 2 = 80 entries means that two
    // kept sessions got the same number.
    ASSERT_EQ(expected.size(), static_cast<size_t>(kThreads * kRounds / 2)) << "numbers given twice";
    std::set<int> actual;
    for (const auto& s : standin::ReadSessions(dir.Path())) {
        EXPECT_EQ(s.user.rfind(L"Поток ", 0), 0u);
        actual.insert(s.id);
    }
    // Equal sets rule out both a lost session and a removed one that is still listed.
    EXPECT_EQ(actual, expected);
}
