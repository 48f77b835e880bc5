// Each /backup run's event in the Application log, /register-eventlog and the exe's message
// table. Wine keeps no event log: its ReportEventW prints the type and the ID on the advapi
// fixme channel and each string on the eventlog channel, to the program's standard error, which
// the run shares with the console journal.
#include <gtest/gtest.h>

#include <cctype>

#include "BackupRun.h"
#include "WineDrive.h"

using namespace e2e;

namespace {

struct TracedEvent {
    unsigned type = 0;
    unsigned id = 0;
    std::vector<std::wstring> strings;
    std::vector<bool> cut; // Wine's trace ends a long string with "..."
};

// The text inside L"..." as Wine's debugstr_w writes it: \xxxx for anything not printable ASCII.
std::wstring Unescape(const std::string& s, size_t& i) {
    std::wstring out;
    for (; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            out += static_cast<wchar_t>(s[i]);
            continue;
        }
        const char c = s[++i];
        if (c == 'n') out += L'\n';
        else if (c == 'r') out += L'\r';
        else if (c == 't') out += L'\t';
        else if (std::isxdigit(static_cast<unsigned char>(c))) {
            out += static_cast<wchar_t>(std::stoul(s.substr(i, 4), nullptr, 16));
            i += 3;
        } else out += static_cast<wchar_t>(c);
    }
    return out;
}

std::vector<TracedEvent> EventsOf(const std::string& output) {
    std::vector<TracedEvent> events;
    for (size_t start = 0; start < output.size();) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        if (const size_t call = line.find(":advapi:ReportEventW ("); call != std::string::npos) {
            // (source,type,category,id,...)
            const size_t type = line.find(',', call) + 1, category = line.find(',', type) + 1,
                         id = line.find(',', category) + 1;
            events.push_back({static_cast<unsigned>(std::stoul(line.substr(type), nullptr, 16)),
                              static_cast<unsigned>(std::stoul(line.substr(id), nullptr, 16)),
                              {},
                              {}});
        } else if (const size_t text = line.find(":eventlog:ReportEventW L\""); text != std::string::npos &&
                                                                                  !events.empty()) {
            size_t i = text + 25;
            events.back().strings.push_back(Unescape(line, i));
            events.back().cut.push_back(line.compare(i, 4, "\"...") == 0);
        }
    }
    return events;
}

// A traced string is the expected one, or its start when the trace cut it.
::testing::AssertionResult SameString(const TracedEvent& e, size_t n, const std::wstring& expected) {
    if (n >= e.strings.size()) return ::testing::AssertionFailure() << "no string " << n;
    const std::wstring& got = e.strings[n];
    if (e.cut[n] ? expected.rfind(got, 0) == 0 : got == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "string " << n << ": " << base::WideToUtf8(got) << " is not "
                                         << base::WideToUtf8(expected);
}

class EventLog : public Backup {
protected:
    // bdadmin81.exe with Wine's event log trace on; the events it wrote. Wine hands a child it
    // starts the standard input and output, never the standard error, where the trace goes: a
    // shell in between puts both into one file. It gives no process to wait for, so the run's
    // end is its exit code written into a file.
    std::vector<TracedEvent> RunTraced(const std::string& ini, const std::wstring& arguments, std::optional<DWORD>& code) {
        WriteFileUtf8(settings, ini);
        const std::wstring output = work / L"stdout.txt", exit = work / L"exit.txt";
        WriteFileUtf8(output, "");
        WriteFileUtf8(exit, "");
        const std::string script = "WINEDEBUG=-all,fixme+advapi,+eventlog BDADMIN_STANDIN_RECORD='" +
                                   base::WideToUtf8(recordFile) + "' ${WINELOADER:-wine} '" + UnixPathOf(BdAdminExe()) +
                                   "' " + base::WideToUtf8(arguments) + " >'" + UnixPathOf(output) +
                                   "' 2>&1; echo $? >'" + UnixPathOf(exit) + "'";
        std::wstring commandLine = L"Z:\\bin\\sh -c \"" + base::Utf8ToWide(script) + L"\"";
        STARTUPINFOW si{sizeof(si)};
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            ADD_FAILURE() << "cannot start /bin/sh, error " << ::GetLastError();
            return {};
        }
        if (pi.hProcess) ::CloseHandle(pi.hProcess);
        if (pi.hThread) ::CloseHandle(pi.hThread);
        std::string written;
        WaitUntil([&] { return !(written = ReadFileBytes(exit)).empty() && written.back() == '\n'; }, 60000);
        if (!written.empty()) code = static_cast<DWORD>(std::stoul(written));
        return EventsOf(ReadFileBytes(output));
    }
    // The arguments with the settings file, quoted for the shell.
    std::wstring Settings(const wchar_t* command) const { return std::wstring(command) + L" '" + settings + L"'"; }
};

TEST_F(EventLog, SuccessfulRunWritesOneInformationEventNamingTheBaseItsFolderOutcomeAndLog) {
    std::optional<DWORD> code;
    const std::vector<TracedEvent> events = RunTraced(Ini(""), Settings(L"/backup"), code);
    EXPECT_EQ(code, std::optional<DWORD>(0));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, unsigned(EVENTLOG_INFORMATION_TYPE));
    EXPECT_EQ(events[0].id, 1000u);
    ASSERT_EQ(events[0].strings.size(), 4u);
    EXPECT_TRUE(SameString(events[0], 0, L"База 1С"));
    EXPECT_TRUE(SameString(events[0], 1, base));
    EXPECT_TRUE(SameString(events[0], 2, L"Резервное копирование завершено"));
    EXPECT_TRUE(SameString(events[0], 3, archive + L"\\bdadmin81-backup.log"));
    EXPECT_EQ(Log().back(), L" Резервное копирование завершено") << "the event adds nothing to the log";
}

// One task, several bases: each base's night is its own event, named by its section.
TEST_F(EventLog, EachBaseOfTheTaskItsOwnEventAndAFailureCostsTheOtherNothing) {
    const std::wstring store = work / L"База склада";
    MakeFolder(store);
    standin::Save(store, {L"Склад", L"2.0", L"ШифрДопускаБД", {{kUser, kPassword}}});
    const auto section = [](const wchar_t* name, const std::wstring& infobase, const std::wstring& folder) {
        return "[Backup " + base::WideToUtf8(name) + "]\r\nInfobase=" + base::WideToUtf8(infobase) +
               "\r\nArchiveFolder=" + base::WideToUtf8(folder) + "\r\n";
    };
    const std::string ini = "[Client]\r\nClientExe=" + base::WideToUtf8(WindowsPathOfUnix(STANDIN_CLIENT_UNIX)) +
                            "\r\n[Backup]\r\nUser=" + base::WideToUtf8(kUser) + "\r\nPassword=" +
                            ProtectedPassword(kPassword) + "\r\n" + section(L"Бухгалтерия", base, archive) +
                            section(L"Склад", store, work / L"Архив склада");
    std::optional<DWORD> code;
    std::vector<TracedEvent> events = RunTraced(ini, Settings(L"/backup"), code);
    EXPECT_EQ(code, std::optional<DWORD>(0));
    ASSERT_EQ(events.size(), 2u);
    for (const TracedEvent& e : events) EXPECT_EQ(e.id, 1000u);
    EXPECT_TRUE(SameString(events[0], 0, L"Бухгалтерия"));
    EXPECT_TRUE(SameString(events[1], 0, L"Склад"));
    EXPECT_TRUE(SameString(events[1], 1, store));

    ::DeleteFileW(standin::InfobaseFile(base).c_str());
    events = RunTraced(ini, Settings(L"/backup"), code);
    EXPECT_EQ(code, std::optional<DWORD>(6));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, unsigned(EVENTLOG_ERROR_TYPE));
    EXPECT_EQ(events[0].id, 1006u);
    EXPECT_EQ(events[1].type, unsigned(EVENTLOG_INFORMATION_TYPE));
    EXPECT_EQ(events[1].id, 1000u);
}

// A letter that cannot go is a warning of its own beside the night's event, which stays as it was.
TEST_F(EventLog, LetterNotSentIsAWarningNamingWhyAndTheLog) {
    const std::string mail = "[Mail]\r\nServer=127.0.0.1\r\nPort=9\r\nSecurity=none\r\nFrom=backup@firm.ru\r\n"
                             "To=admin@firm.ru\r\nWhen=always\r\n";
    std::optional<DWORD> code;
    const std::vector<TracedEvent> events = RunTraced(Ini("") + mail, Settings(L"/backup"), code);
    EXPECT_EQ(code, std::optional<DWORD>(0));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, 1000u);
    EXPECT_EQ(events[1].type, unsigned(EVENTLOG_WARNING_TYPE));
    EXPECT_EQ(events[1].id, 1100u);
    ASSERT_EQ(events[1].strings.size(), 2u);
    const std::wstring line = Log().back();
    EXPECT_EQ(line.rfind(L" Письмо о резервном копировании не отправлено: не удалось подключиться к почтовому серверу "
                         L"127.0.0.1:9",
                         0),
              0u)
        << base::WideToUtf8(line);
    EXPECT_TRUE(SameString(events[1], 0, line.substr(1))) << "the log's line";
    EXPECT_TRUE(SameString(events[1], 1, archive + L"\\bdadmin81-backup.log"));
}

// Only a line that was to back up bases leaves the night's event: a mistyped line of another
// command would trip the monitoring of the nights.
TEST_F(EventLog, WrongCommandLineOfACommandThatBacksNothingUpWritesNoEvent) {
    struct Line {
        std::wstring arguments;
        size_t events;
    };
    const std::wstring other = L" '" + (work / L"другой.ini") + L"'";
    for (const Line& line : {Line{Settings(L"/test-mail") + other, 0}, Line{Settings(L"/set-password") + other, 0},
                             Line{L"/verify", 0}, Line{L"/register-eventlog" + other, 0},
                             Line{Settings(L"/backup") + other, 1}}) {
        std::optional<DWORD> code;
        const std::vector<TracedEvent> events = RunTraced(Ini(""), line.arguments, code);
        EXPECT_EQ(code, std::optional<DWORD>(1)) << base::WideToUtf8(line.arguments);
        ASSERT_EQ(events.size(), line.events) << base::WideToUtf8(line.arguments);
        if (line.events) {
            EXPECT_EQ(events[0].id, 1001u);
        }
    }
}

struct Night {
    const char* name;
    DWORD code;
    WORD type;
    const wchar_t* base; // the event's first string
};

void PrintTo(const Night& n, std::ostream* out) { *out << n.name; }

class EventOfNight : public EventLog, public ::testing::WithParamInterface<Night> {};

// Every way a night ends short has its event: ID 1000 + the code, the run's last line in it.
TEST_P(EventOfNight, HasTheTypeAndTheIdOfItsExitCode) {
    const Night& n = GetParam();
    const std::string name = n.name;
    std::string ini = Ini("");
    std::wstring arguments = Settings(L"/backup");
    if (name == "LockedByOthers") standin::Lock(base, L"ШифрДопускаБД", L"Обновление конфигурации");
    if (name == "NoInfobase") ::DeleteFileW(standin::InfobaseFile(base).c_str());
    if (name == "NoSection") ini = "[Client]\r\nPermissionCode=1\r\n";
    if (name == "WrongCommandLine") arguments = Settings(L"/bakup");
    std::optional<DWORD> code;
    const std::vector<TracedEvent> events = RunTraced(ini, arguments, code);
    EXPECT_EQ(code, std::optional<DWORD>(n.code));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, n.type);
    EXPECT_EQ(events[0].id, 1000 + n.code);
    EXPECT_TRUE(SameString(events[0], 0, n.base));
    const std::wstring log = PathExists(archive + L"\\bdadmin81-backup.log") ? archive + L"\\bdadmin81-backup.log"
                                                                             : work / L"bdadmin81-backup.log";
    const std::vector<std::wstring> lines = Log(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(SameString(events[0], 2, lines.back().substr(1)));
    EXPECT_TRUE(SameString(events[0], 3, log));
}

INSTANTIATE_TEST_SUITE_P(
    Nights, EventOfNight,
    ::testing::Values(Night{"LockedByOthers", 15, EVENTLOG_WARNING_TYPE, L"База 1С"},
                      Night{"NoInfobase", 6, EVENTLOG_ERROR_TYPE, L"База 1С"},
                      // Refused before the settings name a base: the event still comes.
                      Night{"NoSection", 2, EVENTLOG_ERROR_TYPE, L"—"},
                      Night{"WrongCommandLine", 1, EVENTLOG_ERROR_TYPE, L"—"}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts the viewer shows come from the exe itself, one per ID, the strings put in.
TEST(EventMessages, EveryIdFrom1000To1099HasItsRussianTextWithTheFourStrings) {
    base::UniqueModule exe(::LoadLibraryExW(BdAdminExe().c_str(), nullptr,
                                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(exe);
    const auto text = [&](DWORD id) -> std::optional<std::wstring> {
        const wchar_t* strings[] = {L"Бухгалтерия", L"D:\\Базы\\Бухгалтерия", L"Итоговая строка", L"E:\\backup.log"};
        wchar_t* buffer = nullptr;
        const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY |
                                             FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                         exe.get(), id, 0, reinterpret_cast<wchar_t*>(&buffer), 0,
                                         reinterpret_cast<va_list*>(const_cast<wchar_t**>(strings)));
        base::UniqueLocal<wchar_t> owned(buffer);
        if (n == 0) return std::nullopt;
        return std::wstring(buffer, n);
    };
    for (DWORD id = 1000; id <= 1099; ++id) {
        const std::optional<std::wstring> t = text(id);
        ASSERT_TRUE(t) << id;
        for (const wchar_t* part : {L"Ночная выгрузка базы Бухгалтерия ", L"Папка базы: D:\\Базы\\Бухгалтерия\r\n",
                                    L"Итог: Итоговая строка\r\n", L"Журнал: E:\\backup.log"})
            EXPECT_NE(t->find(part), std::wstring::npos) << id << ": " << base::WideToUtf8(*t);
    }
    EXPECT_NE(text(1000)->find(L"выполнена."), std::wstring::npos);
    EXPECT_NE(text(1006)->find(L"не выполнена: код завершения 6."), std::wstring::npos);
    EXPECT_NE(text(1015)->find(L"осталась заблокированной"), std::wstring::npos);
    // 1100, a letter not sent: why and the log.
    EXPECT_EQ(text(1100), std::optional<std::wstring>(L"Письмо о ночной выгрузке не отправлено.\r\nПричина: "
                                                      L"Бухгалтерия\r\nЖурнал: D:\\Базы\\Бухгалтерия\r\n"));
    // 1101 and 1102, /check-archive: what was checked or found, and the log.
    EXPECT_EQ(text(1101), std::optional<std::wstring>(L"Проверка архива выполнена: все выгрузки и их копии совпадают "
                                                      L"со своими хешами.\r\nПроверено: Бухгалтерия\r\nЖурнал: "
                                                      L"D:\\Базы\\Бухгалтерия\r\n"));
    EXPECT_NE(text(1102)->find(L"не совпадают со своими хешами или пропали.\r\nБухгалтерия\r\n"), std::wstring::npos);
    EXPECT_FALSE(text(1103)) << "beyond the table";
}

TEST(RegisterEventLog, WritesTheSourceWithThisExeAsItsMessageFile) {
    LaunchOptions options;
    options.arguments = L"/register-eventlog";
    TempFolder out{L"bde2e-eventlog"};
    options.stdoutFile = out / L"stdout.txt";
    options.waitIdle = false;
    Program program(BdAdminExe(), options);
    EXPECT_EQ(program.WaitExit(30000), std::optional<DWORD>(0));
    constexpr wchar_t key[] = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\bdadmin81";
    wchar_t file[1024] = {};
    DWORD bytes = sizeof(file);
    ASSERT_EQ(::RegGetValueW(HKEY_LOCAL_MACHINE, key, L"EventMessageFile", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                             nullptr, file, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(file), program.ExePath());
    DWORD types = 0;
    bytes = sizeof(types);
    ASSERT_EQ(::RegGetValueW(HKEY_LOCAL_MACHINE, key, L"TypesSupported", RRF_RT_REG_DWORD, nullptr, &types, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(types, 7u);
    const std::wstring printed = base::Utf8ToWide(ReadFileBytes(out / L"stdout.txt"));
    EXPECT_NE(printed.find(L"Источник событий bdadmin81 зарегистрирован"), std::wstring::npos)
        << base::WideToUtf8(printed);
    // The prefix is shared by the tests that follow.
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, key);
}

// A log on a disk that fills up: a small tmpfs the test mounts (skipped where it cannot), the log
// on it ending 40 bytes short of its last page and the rest of the disk taken, so that the run's
// first line is cut in it.
class FullDisk : public EventLog {
protected:
    void SetUp() override {
        MakeFolder(disk);
        RunUnix(L"mount -t tmpfs -o size=64k tmpfs '" + base::Utf8ToWide(UnixPathOf(disk)) + L"'");
        ULARGE_INTEGER total{};
        mounted = WaitUntil([&] {
            return ::GetDiskFreeSpaceExW((disk + L"\\").c_str(), nullptr, &total, nullptr) && total.QuadPart <= 64 * 1024;
        }, 10000);
        if (!mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    void TearDown() override {
        if (mounted) RunUnix(L"umount -l '" + base::Utf8ToWide(UnixPathOf(disk)) + L"'");
    }
    // What the disk holds besides: the log's earlier nights, then a filler up to the last byte.
    void Fill() const {
        WriteFileUtf8(log, kEarlier);
        base::UniqueFile filler(::CreateFileW((disk + L"\\заполнитель").c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, 0, nullptr));
        const std::string chunk(4096, 'z');
        DWORD written = 0;
        for (DWORD size = 4096; size; size /= 2)
            while (::WriteFile(filler.get(), chunk.data(), size, &written, nullptr) && written == size) {}
    }
    std::string Logged() const {
        const std::string bytes = ReadFileBytes(log);
        return bytes.size() > kEarlier.size() ? bytes.substr(kEarlier.size()) : std::string();
    }

    const std::string kEarlier = "\xEF\xBB\xBF" + std::string(4096 - 3 - 42, '-') + "\r\n";
    const std::wstring disk = work / L"Диск архива";
    const std::wstring log = disk + L"\\ночь.log";
    bool mounted = false;
};

TEST_F(FullDisk, LogThatCannotBeWrittenGoesOnBesideTheSettingsWithTheCutLineAgainAndTheEventNamesIt) {
    std::optional<DWORD> code;
    const std::string ini = Ini("Log=" + base::WideToUtf8(log) + "\r\n");
    WriteFileUtf8(settings, ini);
    Fill();
    const std::vector<TracedEvent> events = RunTraced(ini, Settings(L"/backup"), code);
    EXPECT_EQ(code, std::optional<DWORD>(0)) << "a log costs no backup";
    const std::string cut = Logged();
    EXPECT_GT(cut.size(), 0u);
    EXPECT_LE(cut.size(), 42u) << "the line the disk cut";
    const std::wstring fallback = work / L"bdadmin81-backup.log";
    const std::vector<std::wstring> lines = Log(fallback);
    ASSERT_GE(lines.size(), 3u);
    const std::wstring failure = L" Не удалось записать журнал \"" + log + L"\": ";
    EXPECT_EQ(lines[0].rfind(failure, 0), 0u) << base::WideToUtf8(lines[0]);
    EXPECT_TRUE(lines[0].ends_with(L"; журнал этого запуска дальше — в " + fallback)) << base::WideToUtf8(lines[0]);
    EXPECT_EQ(lines[1].rfind(L" Резервное копирование базы " + base, 0), 0u) << "the cut line again";
    EXPECT_EQ(lines.back(), L" Резервное копирование завершено");
    EXPECT_NE(ReadFileBytes(work / L"stdout.txt").find(base::WideToUtf8(lines[0])), std::string::npos)
        << "the console says so";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(SameString(events[0], 3, fallback + L" (" + lines[0].substr(1, lines[0].find(L"; журнал этого") - 1) + L")"));
}

TEST_F(FullDisk, FallbackOnTheSameFullDiskLeavesTheConsoleAloneAndTheEventSaysSo) {
    // The settings on the full disk too: the log beside them cannot be written either.
    const std::wstring onDisk = disk + L"\\настройки.ini";
    WriteFileUtf8(onDisk, Ini("Log=" + base::WideToUtf8(log) + "\r\n"));
    Fill();
    std::optional<DWORD> code;
    const std::vector<TracedEvent> events = RunTraced(Ini(""), L"/backup '" + onDisk + L"'", code);
    EXPECT_EQ(code, std::optional<DWORD>(0));
    EXPECT_GT(ReadFileBytes(archive + L"\\" + DumpName(DaysAgo(0))).size(), 0u);
    const std::string console = ReadFileBytes(work / L"stdout.txt");
    EXPECT_NE(console.find(base::WideToUtf8(L"журнал этого запуска дальше не записывается никуда, кроме консоли")),
              std::string::npos);
    EXPECT_NE(console.find(base::WideToUtf8(L" Резервное копирование завершено")), std::string::npos);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].strings.size(), 4u);
    const std::wstring head = L"не записан (Не удалось записать журнал \"" + log + L"\": ";
    const std::wstring& got = events[0].strings[3];
    EXPECT_TRUE(got.rfind(head, 0) == 0 || (events[0].cut[3] && head.rfind(got, 0) == 0)) << base::WideToUtf8(got);
}

} // namespace
