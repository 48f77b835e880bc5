// The unattended backup as the Task Scheduler runs it: bdadmin81.exe /backup with a settings file,
// the stand-in client doing the work; what it ran, what it left in the archive and its log, its
// exit code. And /set-password, which writes the password those runs read.
#include <algorithm>

#include <gtest/gtest.h>

#include "BackupRun.h"

using namespace e2e;

namespace {

TEST_F(Backup, WholeRunLocksDumpsUnlocksAndWritesItsLog) {
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    const StandinRecord record = Record();
    // An unlock leaves two entries, so a whole night is four finished runs. The checks on
    // finished[1] below rest on this order, hence the ASSERT: with a shorter list they would read
    // past its end.
    ASSERT_EQ(Kinds(record), (std::vector<std::wstring>{L"lock", L"dump", L"unlock", L"unlock"}));
    for (const RecordedRun& r : record.finished) {
        EXPECT_EQ(r.cwd, ClientFolder());
        EXPECT_EQ(BaseOf(r), base);
        EXPECT_EQ(r.show, SW_SHOWNORMAL);
    }
    EXPECT_EQ(record.finished[1].args.front(), L"config");
    // 1C lets a client into a locked base only with the lock's code in /UC, so the dump must carry
    // it right after its mode word.
    EXPECT_EQ(record.finished[1].args.at(1), L"/UCШифрДопускаБД") << "dumped while locked";
    const std::wstring dump = archive + L"\\" + DumpName(DaysAgo(0));
    EXPECT_GT(ReadFileBytes(dump).size(), 0u);
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_FALSE(shownWindow);

    const std::vector<std::wstring> log = Log();
    for (const wchar_t* line : {L" Начало выполнения блокировки БД...", L" Блокировка БД завершена",
                                L" Начало выполнения архивирования БД...", L" Начало выгрузки информационной базы",
                                L" Выгрузка информационной базы успешно завершена",
                                L" Начало выполнения разблокировки БД...", L" Разблокировка БД завершена",
                                L" Резервное копирование завершено"})
        EXPECT_TRUE(Has(log, line)) << base::WideToUtf8(line);
    EXPECT_EQ(log.back(), L" Резервное копирование завершено");
    EXPECT_EQ(Printed(), log) << "the console gets the same lines";
    // The password is looked for in the raw bytes of the whole file, not in the lines Log() gives
    // back, so no part of a line is left out of the search.
    const std::string bytes = ReadFileBytes(archive + L"\\bdadmin81-backup.log");
    EXPECT_EQ(bytes.find(base::WideToUtf8(kPassword)), std::string::npos);

    // The next night's run appends to the same log and keeps the first dump of the day.
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    // The second night writes as many lines as the first and one more about the earlier dump: 10
    // lines the first time would make 10 + 10 + 1 = 21.
    EXPECT_EQ(Log().size(), 2 * log.size() + 1) << "the earlier file of the day kept, and said so";
}

// Nobody watches the night's run: no window pause before a client run, and the unlock's two runs
// start together, the first ending well all the same.
TEST_F(Backup, ClientRunsFollowEachOtherWithoutTheWindowsPause) {
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    std::vector<RecordedRun> runs = Record().finished;
    ASSERT_EQ(runs.size(), 4u);
    // The unlock's two runs overlap, so the order in which they finished need not be the order in
    // which they began. The indexes below need the order of starting.
    std::sort(runs.begin(), runs.end(), [](const RecordedRun& a, const RecordedRun& b) { return a.start < b.start; });
    EXPECT_LT(runs[1].start - runs[0].end, 1000u) << "the dump after the lock";
    EXPECT_LT(runs[2].start - runs[1].end, 1000u) << "the unlock after the dump";
    // Measured from start to start, unlike the two checks above: the second unlock run does not
    // wait for the first to end.
    EXPECT_LT(runs[3].start - runs[2].start, 1000u) << "the unlock's two runs";
    for (const std::wstring& line : Log()) EXPECT_EQ(line.find(L"Первый из двух"), std::wstring::npos) << base::WideToUtf8(line);
}

// Both earlier dumps are on disk before the run, so it has something to lose in two ways: today's
// file by being moved or written over, yesterday's by Keep.
TEST_F(Backup, FailedDumpStillUnlocksAndKeepsEveryEarlierDump) {
    MakeArchive();
    const std::wstring yesterday = archive + L"\\" + DumpName(DaysAgo(1));
    const std::wstring today = archive + L"\\" + DumpName(DaysAgo(0));
    WriteFileUtf8(yesterday, "вчерашняя выгрузка");
    WriteFileUtf8(today, "утренняя выгрузка");
    Controls("NoDump=1\r\n");
    // Keep=1 after a good night would leave today's dump alone and remove yesterday's. That
    // yesterday's survives shows that a failed night does not get as far as removing.
    EXPECT_EQ(Run(Ini("Keep=1\r\n")), std::optional<DWORD>(11));
    EXPECT_EQ(Kinds(Record()), (std::vector<std::wstring>{L"lock", L"dump", L"unlock", L"unlock"}));
    EXPECT_FALSE(standin::IsLocked(base));
    EXPECT_EQ(ReadFileBytes(yesterday), "вчерашняя выгрузка") << "nothing is removed after a failure";
    EXPECT_EQ(ReadFileBytes(today), "утренняя выгрузка") << "a dump that did not come off moves no good one";
    const std::vector<std::wstring> log = Log();
    EXPECT_FALSE(HasStarting(log, L" Прежний файл выгрузки "));
    EXPECT_TRUE(Has(log, L" Файл выгрузки не создан: " + today));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 11)");
}

TEST_F(Backup, KeepLeavesTheNewestDumpsOfItsOwnNamingAndEveryOtherFile) {
    MakeArchive();
    // earlier[i] is the dump of i + 1 days ago: earlier[0] is yesterday's and earlier[4] is five
    // days old. There is no ledger yet, so the run takes these files in by their names and Keep
    // counts them.
    std::vector<std::wstring> earlier;
    for (int days = 1; days <= 5; ++days) {
        earlier.push_back(archive + L"\\" + DumpName(DaysAgo(days)));
        WriteFileUtf8(earlier.back(), "выгрузка");
    }
    // Each name departs from the tool's own naming in its own way. The one from DumpName is dated
    // nine days back, older than every dump above, so a check of the date alone would remove it.
    const std::vector<std::wstring> others{archive + L"\\выгрузка вручную.dt",
                                           archive + L"\\" + DumpName(DaysAgo(9), L"копия"), archive + L"\\заметки.txt",
                                           archive + L"\\log.txt.old"};
    for (const auto& f : others) WriteFileUtf8(f, "чужой файл");
    // A folder under a proper dump name and older than every file: if folders were counted, it
    // would be the first to go.
    MakeFolder(archive + L"\\" + DumpName(DaysAgo(30)));

    EXPECT_EQ(Run(Ini("Keep=3\r\n")), std::optional<DWORD>(0));
    EXPECT_TRUE(PathExists(archive + L"\\" + DumpName(DaysAgo(0))));
    EXPECT_TRUE(PathExists(earlier[0]));
    EXPECT_TRUE(PathExists(earlier[1]));
    // Five earlier dumps and tonight's make six. Keep=3 leaves tonight's, earlier[0] and
    // earlier[1], so the three from index 2 on must go.
    for (size_t i = 2; i < earlier.size(); ++i) EXPECT_FALSE(PathExists(earlier[i])) << base::WideToUtf8(earlier[i]);
    for (const auto& f : others) EXPECT_EQ(ReadFileBytes(f), "чужой файл") << base::WideToUtf8(f);
    EXPECT_TRUE(PathExists(archive + L"\\" + DumpName(DaysAgo(30)))) << "a folder is no dump";
    const std::vector<std::wstring> log = Log();
    for (size_t i = 2; i < earlier.size(); ++i) EXPECT_TRUE(Has(log, L" Удалена старая выгрузка " + earlier[i]));
}

TEST_F(Backup, HangingClientIsEndedAfterTheTimeOutAndTheBaseUnlocked) {
    Controls("DumpDelayMs=600000\r\n");
    const std::uint64_t start = NowMs();
    EXPECT_EQ(Run(Ini("Timeout=0.05\r\n")), std::optional<DWORD>(9));
    EXPECT_LT(NowMs() - start, 40000u);
    EXPECT_FALSE(standin::IsLocked(base));
    const StandinRecord record = Record();
    // A client that is stopped never records its end, so the dump is missing here, though the
    // started list used below still has its pid.
    EXPECT_EQ(Kinds(record), (std::vector<std::wstring>{L"lock", L"unlock", L"unlock"})) << "the dump never ended";
    for (const StartedRun& s : record.started) {
        // A pid that can't be opened counts as ended. One that opens must already be signalled, as
        // a wait of 0 ms gives WAIT_OBJECT_0 only for a process that has exited.
        base::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, s.pid));
        EXPECT_TRUE(!process || ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0)
            << "pid " << s.pid << " lives";
    }
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Клиент 1С:Предприятия не завершился за 3 с и был остановлен"));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 9)");
}

// One row of the table below: settings that must stop the run before any client starts, with the
// exit code and the log text they lead to.
struct Refusal {
    const char* name;
    int code;
    const char* section; // the [Backup] lines after the base, the archive and the user
    // False where the row is about the password itself: it is left out, or the section brings its
    // own Password line.
    bool withPassword;
    // Looked for anywhere in the line before the last, so a row may give just the part that does
    // not vary.
    const wchar_t* says;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one Backup already has.
class BackupRefuses : public Backup, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BackupRefuses, WithItsExitCodeAndLogLineAndRunsNothing) {
    const Refusal& r = GetParam();
    std::string ini = Ini(r.section, r.withPassword);
    if (std::string(r.name) == "MissingInfobase") ::DeleteFileW(standin::InfobaseFile(base).c_str());
    // Replaces the whole text, so the archive's path is lost too and the log has to be looked for
    // beside the settings.
    if (std::string(r.name) == "NoSection") ini = "[Client]\r\nPermissionCode=1\r\n";
    EXPECT_EQ(Run(ini), std::optional<DWORD>(r.code));
    // The started list, not the finished one: a client that was started and then stopped would be
    // missing from the latter.
    EXPECT_TRUE(Record().started.empty()) << "a client was run";
    // The log goes where the settings say, or beside the settings when they cannot be read.
    const std::wstring log = PathExists(archive + L"\\bdadmin81-backup.log") ? archive + L"\\bdadmin81-backup.log"
                                                                             : work / L"bdadmin81-backup.log";
    const std::vector<std::wstring> lines = Log(log);
    // With a single line, size() - 2 would wrap round to a huge index, so the test must stop here.
    // The last line carries only the code; the reason stands just above it.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find(r.says), std::wstring::npos) << base::WideToUtf8(lines[lines.size() - 2]);
    EXPECT_EQ(lines.back(), L" Резервное копирование не выполнено (код " + std::to_wstring(r.code) + L")");
}

// Three rows share code 2, so only their log text tells a bad value, an unknown key and an absent
// section apart.
INSTANTIATE_TEST_SUITE_P(
    Settings, BackupRefuses,
    ::testing::Values(Refusal{"MissingPassword", 3, "", false, L"пароль (Password) не задан; запишите его командой "
                                                               L"bdadmin81.exe /set-password"},
                      Refusal{"ClearTextPassword", 4, "Password=пароль 1\r\n", false,
                              L"пароль записан открытым текстом, так его хранить нельзя; запишите его командой "
                              L"bdadmin81.exe /set-password"},
                      Refusal{"UnreadablePassword", 5, "Password=dpapi:AAAAAAAA\r\n", false,
                              L"пароль записан другим пользователем Windows или на другом компьютере"},
                      Refusal{"MissingInfobase", 6, "", true, L"Информационная база не найдена: в папке "},
                      Refusal{"MalformedSection", 2, "Keep=три\r\n", true, L"Keep должен быть целым числом"},
                      Refusal{"UnknownKey", 2, "Days=3\r\n", true, L"неизвестный ключ Days"},
                      Refusal{"NoSection", 2, "", true, L"нет раздела [Backup]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Backup, SetPasswordThenBackupRoundTrip) {
    // The settings must be on disk before the window opens, since saving changes this file and the
    // checks below look for its old beginning.
    WriteFileUtf8(settings, Ini("Keep=0\r\n", false));
    const PasswordRun run = StartSetPassword();
    Program& program = *run.program;
    const HWND window = run.window;
    // Two different texts are refused and the window stays.
    SetText(Control(window, ids::PasswordValue), kPassword);
    SetText(Control(window, ids::PasswordAgain), L"другой");
    Click(Control(window, ids::PasswordSave));
    HWND box = WaitDialog(program.Pid(), kMainTitle);
    EXPECT_EQ(MessageBoxText(box), L"Пароли не совпадают. Введите пароль ещё раз.");
    PressDialogButton(box, IDOK);
    // The program empties the field after the box closes. Typing before that could have the new
    // text wiped, so the test waits for the empty field first.
    ASSERT_TRUE(WaitUntil([&] { return Text(Control(window, ids::PasswordValue)).empty(); }));

    SetText(Control(window, ids::PasswordValue), kPassword);
    SetText(Control(window, ids::PasswordAgain), kPassword);
    Click(Control(window, ids::PasswordSave));
    box = WaitDialog(program.Pid(), kMainTitle);
    EXPECT_EQ(MessageBoxText(box), L"Пароль записан в файл настроек " + settings + L" в защищённом виде.");
    PressDialogButton(box, IDOK);
    EXPECT_EQ(program.WaitExit(), std::optional<DWORD>(0));

    const std::string ini = ReadFileBytes(settings);
    EXPECT_EQ(ini.find(base::WideToUtf8(kPassword)), std::string::npos) << "the password in the clear";
    // The leading line break shows that the key begins a line of its own rather than sitting
    // inside another value.
    EXPECT_NE(ini.find("\r\nPassword=dpapi:"), std::string::npos);
    EXPECT_EQ(ini.rfind("; настройки ночной выгрузки\r\n[Client]\r\n", 0), 0u) << "the rest of the file kept";
    // The saved file itself goes to the nightly run. A password it could not read would end with
    // code 5, as in the table above, so 0 proves the round trip.
    EXPECT_EQ(Run(ini), std::optional<DWORD>(0));
    EXPECT_FALSE(standin::IsLocked(base));
}

TEST_F(Backup, SetPasswordCancelledWritesNothing) {
    const std::string before = Ini("", false);
    WriteFileUtf8(settings, before);
    const PasswordRun run = StartSetPassword();
    Click(Control(run.window, ids::PasswordCancel));
    // The file is read only after the program has exited, so a write made while closing would be
    // caught too.
    EXPECT_EQ(run.program->WaitExit(), std::optional<DWORD>(18)) << "cancelled by the user";
    EXPECT_EQ(ReadFileBytes(settings), before);
}

} // namespace
