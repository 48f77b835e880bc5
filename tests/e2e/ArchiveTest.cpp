// Dumping the infobase into the dated file and copying the client's log into the journal.
#include <gtest/gtest.h>

#include "ClientRoad.h"
#include "DumpNames.h"
#include "Journal.h"
#include "JournalWait.h"
#include "ScreenWatch.h"
#include "base/Handle.h"
#include "base/Text.h"

using namespace e2e;

namespace {

// The leading space belongs to the journal message, and expected lines are compared with it. The
// alert texts below have none.
constexpr wchar_t kStartLine[] = L" Начало выполнения архивирования БД...";
constexpr wchar_t kFirstAlert[] = L"Выполняется архивирование базы данных. Пожалуйста, подождите.";
constexpr wchar_t kSecondAlert[] = L"Выполняется архивирование баз данных 1С";
constexpr wchar_t kDone[] = L"Архивирование базы данных завершено";
constexpr wchar_t kNotDone[] = L"Архивирование базы данных не выполнено";
// What the stand-in writes to its /Out log on a dump.
constexpr wchar_t kDumpBegins[] = L" Начало выгрузки информационной базы";
constexpr wchar_t kDumpEnds[] = L" Выгрузка информационной базы успешно завершена";

using Lines = std::vector<std::wstring>;

Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Cp1251(const std::wstring& s) {
    // The first call only measures, the second fills the buffer. For an empty string both give 0
    // and the result stays empty.
    int n = ::WideCharToMultiByte(1251, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(1251, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Moves a file's last write time by the offset from now.
void SetWriteTimeFromNow(const std::wstring& path, long long offsetMs) {
    base::UniqueFile file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw DriverError(L"cannot open " + path);
    // A file time counts units of 100 ns, hence 10000 per millisecond. The sum is stored as it is,
    // so NowMs has to count from the same starting point as a file time. A negative offset gives a
    // time in the past.
    const ULONGLONG t = (NowMs() + offsetMs) * 10000;
    FILETIME ft{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    if (!::SetFileTime(file.get(), nullptr, nullptr, &ft)) throw DriverError(L"cannot set the time of " + path);
}

// Today at the given local time, as a file time.
FILETIME TodayAt(WORD hour, WORD minute, WORD second) {
    SYSTEMTIME local{}, utc{};
    ::GetLocalTime(&local);
    // The milliseconds are cleared so that the stamp is exactly the second asked for.
    local.wHour = hour, local.wMinute = minute, local.wSecond = second, local.wMilliseconds = 0;
    FILETIME ft{};
    // File times are UTC, while the name of a kept dump shows local time. Passing null takes the
    // machine's current time zone, so TodayAt(5, 27, 13) is expected back as 05-27-13 in any zone.
    if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !::SystemTimeToFileTime(&utc, &ft))
        throw DriverError("cannot make the time");
    return ft;
}

void SetWriteTime(const std::wstring& path, const FILETIME& ft) {
    base::UniqueFile file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || !::SetFileTime(file.get(), nullptr, nullptr, &ft)) throw DriverError(L"cannot set the time of " + path);
}

// Where an earlier dump of the day goes: its name with the time of its last write.
std::wstring Aside(const std::wstring& dumpFile, const std::wstring& time) {
    // Cuts off the three characters of ".dt": "X.dt" with "05-27-13" becomes "X 05-27-13.dt". The
    // name passed in must end with that extension.
    return dumpFile.substr(0, dumpFile.size() - 3) + L" " + time + L".dt";
}

std::wstring KeptLine(const std::wstring& dumpFile, const std::wstring& time) {
    return L" Прежний файл выгрузки " + dumpFile + L" сохранён как " + Aside(dumpFile, time);
}

std::uint64_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A file that is missing and a file that is empty both give 0, so a check for more than 0
    // rules out both.
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The alerts of a dump: the first is replaced by the second with no message handled between
// them, so a watcher may miss it.
std::vector<std::wstring> WithoutFirstAlert(std::vector<std::wstring> alerts) {
    // Only a first alert at the front is dropped. Any other order stays as it was seen and fails
    // the comparison.
    if (!alerts.empty() && alerts.front() == kFirstAlert) alerts.erase(alerts.begin());
    return alerts;
}

// Tests call Prepare first, which fills in the paths and leaves the program ready to dump, then
// put any leftover files in place, and only then call DumpAndWait.
class Archive : public ::testing::Test {
protected:
    // The base opened and an archive folder chosen; the dump is not started yet.
    void Prepare(bool locked = false, const std::string& controls = "") {
        base = road.NewBase(locked, controls);
        road.OpenBase(base, locked);
        archive = road.ChooseNewArchive();
        dumpFile = archive + L"\\" + TodayDumpName();
        logFile = archive + L"\\log.txt";
    }
    RecordedRun DumpAndWait() {
        Click(run.Get(ids::bArh));
        // Waits for a finished client run and returns its record; at() throws if the list is empty
        // instead of reading past it.
        return road.WaitFinishedRuns(1).at(0);
    }

    ClientRoad road;
    // A reference into road, so road must stay declared before it.
    BdAdminRun& run = road.run;
    std::wstring base, archive, dumpFile, logFile;
};

// The parameter says whether the base is locked.
class DumpOf : public Archive, public ::testing::WithParamInterface<bool> {};

TEST_P(DumpOf, BaseGoesIntoTheDatedFileAndTheLogIntoTheJournal) {
    const bool locked = GetParam();
    Prepare(locked, "DelayMs=300\r\n");
    ScreenWatch watch(run.Main(), FindAlertWindow(run.Pid()));
    const RecordedRun dump = DumpAndWait();
    ASSERT_TRUE(JournalBecomes(run, {kStartLine, kDumpBegins, kDumpEnds}));

    Lines expected{L"config"};
    if (locked) expected.push_back(std::wstring(L"/UC") + kCode);
    expected = Concat(expected, {L"/Out" + logFile, L"/F", base, L"/N", kUser, L"/P", kPassword, L"/DumpIB", dumpFile});
    EXPECT_EQ(dump.args, expected);
    ExpectClientRunRule(dump);
    EXPECT_GT(FileSize(dumpFile), 0u) << base::WideToUtf8(dumpFile);

    const auto hidden = watch.MainFirstSeen(false);
    ASSERT_TRUE(hidden);
    EXPECT_GE(dump.start, *hidden + 2000);
    const auto back = watch.MainFirstSeen(true, *hidden);
    ASSERT_TRUE(back) << "the window did not come back";
    EXPECT_GE(*back, dump.end);
    EXPECT_EQ(WithoutFirstAlert(watch.AlertsShown()), (Lines{kSecondAlert, kDone}));
    const Availability opened = locked ? kLocked : kUnlocked;
    EXPECT_TRUE(Becomes(run, {opened.launch, opened.block, opened.deblock, true}));
}

INSTANTIATE_TEST_SUITE_P(Base, DumpOf, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Locked" : "Unlocked"; });

struct LogCase {
    const char* name;
    std::string bytes;
    Lines messages;
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.name; }

class LogOfTheDump : public Archive, public ::testing::WithParamInterface<LogCase> {
protected:
    TempFolder fixtures{L"bde2e-log"};
};

TEST_P(LogOfTheDump, GivesOneJournalLinePerLogLine) {
    const std::wstring fixture = fixtures / L"журнал.txt";
    // The bytes go to the file as the case gives them, in whatever encoding, despite the helper's
    // name.
    WriteFileUtf8(fixture, GetParam().bytes);
    Prepare(false, "LogFixture=" + base::WideToUtf8(fixture) + "\r\n");
    DumpAndWait();
    // An empty log adds nothing, so the start line alone is expected then.
    EXPECT_TRUE(JournalBecomes(run, Concat({kStartLine}, GetParam().messages)));
    EXPECT_EQ(ShownAlert(run.Pid()), kDone);
    Screenshot((L"journal-" + base::Utf8ToWide(GetParam().name)).c_str());
}

// A line end at the very end of a log adds no line, while an empty line in the middle arrives as a
// single space. The logs with zero bytes pass their length, since a string built from the bare
// literal would stop at the first zero: 7 + 8 + 7 = 22 bytes for ZeroByte and 8 + 4 + 4 = 16 for
// Utf16WithoutBom. There the digit 1 is written \x31 because \0 followed by a plain 1 would be
// read as one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Logs, LogOfTheDump,
    ::testing::Values(
        LogCase{"ThreeLines", Cp1251(L"первая\r\nвторая\r\nтретья"), {L" первая", L" вторая", L" третья"}},
        LogCase{"EmptyLine", Cp1251(L"один\r\n\r\nтри\r\n"), {L" один", L" ", L" три"}},
        LogCase{"EndsWithLineEnd", Cp1251(L"Выгрузка завершена\r\n"), {L" Выгрузка завершена"}},
        LogCase{"EmptyFile", "", {}},
        LogCase{"Cp1251", Cp1251(L"Ёжик: «№ 5» — ЯЩИК\r\nэюя"), {L" Ёжик: «№ 5» — ЯЩИК", L" эюя"}},
        LogCase{"Utf8Bom", "\xEF\xBB\xBF" + base::WideToUtf8(L"Ёжик «№ 5» — ✓\nвторая\n"),
                {L" Ёжик «№ 5» — ✓", L" вторая"}},
        // A zero byte used to cut the journal's text short there: every line stays, the byte is seen.
        LogCase{"ZeroByte", std::string("line1\r\nli\0ne2\r\nline3\r\n", 22),
                {L" line1", L" li\xFFFDne2", L" line3"}},
        LogCase{"Utf16WithoutBom", std::string("O\0K\0 \0\x31\0\r\0\n\0\x14\x04\x30\x04", 16), {L" OK 1", L" Да"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Archive, LongLogArrivesWholeWithItsEndInView) {
    // Line by line into the shown memo this took half a minute under Wine; the wait allows 8 s.
    TempFolder fixtures{L"bde2e-longlog"};
    const std::wstring fixture = fixtures / L"журнал.txt";
    std::wstring log;
    Lines expected{kStartLine};
    for (int i = 1; i <= 3000; ++i) {
        const std::wstring line = L"Справочник.Номенклатура: записей " + std::to_wstring(i);
        log += line + L"\r\n";
        // The log goes in without the leading space and is expected in the journal with it.
        expected.push_back(L" " + line);
    }
    WriteFileUtf8(fixture, Cp1251(log));
    Prepare(false, "LogFixture=" + base::WideToUtf8(fixture) + "\r\n");
    DumpAndWait();
    ASSERT_TRUE(JournalBecomes(run, expected));
    HWND memo = run.Get(ids::RzMemo1);
    const LRESULT rows = ::SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
    // The top visible row must be within six rows of the total: with 3001 rows it has to be number
    // 2995 or later.
    EXPECT_GE(::SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), rows - 6) << "the last line is out of view";
    EXPECT_TRUE(::IsWindowVisible(memo));
    Screenshot(L"journal-after-long-log");
}

// A log the journal cannot take whole: the first and the last of it arrive, cut where they must
// be, with lines that say so and name the file; the window answers within seconds.
class HugeLog : public Archive {
protected:
    // Runs a dump with the given log and leaves the time the window took to answer and the journal
    // in the fields below. If the ASSERT in here fails, only this function ends and journal stays
    // empty, so each test checks the journal's size before it indexes into it.
    void DumpWithLog(const std::string& bytes) {
        WriteFileUtf8(fixture, bytes);
        Prepare(false, "LogFixture=" + base::WideToUtf8(fixture) + "\r\n");
        DumpAndWait();
        // This wait and the next allow 60 s, far more than the 10 s the tests accept, so a slow
        // copy shows up as a measured time.
        ASSERT_TRUE(WaitUntil([&] { return Visible(run.Main()); }, 60000));
        const auto start = NowMs();
        SendChecked(run.Get(ids::RzMemo1), WM_GETTEXTLENGTH, 0, 0, 60000); // answered once the copy is done
        seconds = (NowMs() - start) / 1000.0;
        journal = JournalMessages(run);
    }
    TempFolder fixtures{L"bde2e-hugelog"};
    const std::wstring fixture = fixtures / L"журнал.txt";
    double seconds = 0;
    Lines journal;
};

TEST_F(HugeLog, LongLineArrivesCutWithAMark) {
    DumpWithLog("before\r\n" + std::string(256 * 1024, 'x') + "\r\nafter\r\n");
    // The start line, "before", the cut line and "after".
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[1], L" before");
    // The first 2000 characters are kept, and the mark gives the full length, 256 * 1024 = 262144.
    EXPECT_EQ(journal[2], L" " + std::wstring(2000, L'x') + L" \x2026 [строка обрезана: в ней 262144 знаков, " +
                              L"полностью она в файле " + logFile + L"]");
    EXPECT_EQ(journal[3], L" after");
    EXPECT_LT(seconds, 10.0);
    // The 17 bytes beside the long line are "before" with its line end (8), the long line's own
    // line end (2) and "after" with its line end (7).
    EXPECT_EQ(FileSize(logFile), 256u * 1024 + 17) << "the log itself is not touched";
}

TEST_F(HugeLog, HugeLogGivesItsHeadItsTailAndHowMuchWasLeftOut) {
    std::string log;
    // The loop stops just past 200 MiB, so this reserve spares the string from being copied as it
    // grows.
    log.reserve(205u << 20);
    for (int i = 0; log.size() < (200u << 20); ++i)
        log += "Record " + std::to_string(i) + " of a very long dump log ........................\r\n";
    // Keeps its line end, which is cut off again by the size() - 2 below.
    const std::string last = log.substr(log.rfind("Record "));
    DumpWithLog(log);
    log = std::string(); // its memory back before the checks
    ASSERT_GT(journal.size(), 1000u);
    EXPECT_EQ(journal[1].substr(0, 10), L" Record 0 ");
    size_t leftOut = 0;
    // Adds 1 for each line that begins with the text. rfind with position 0 looks only at the
    // start of the line.
    for (const auto& line : journal) leftOut += line.rfind(L" Пропущено строк журнала клиента: ", 0) == 0;
    EXPECT_EQ(leftOut, 1u);
    EXPECT_EQ(journal.back(), L" " + base::Utf8ToWide(last.substr(0, last.size() - 2)));
    EXPECT_LT(seconds, 10.0);
}

// A dump file that this run did not write: none, an old one of the same name, or an empty one
// (dated ahead, so that only its size tells).
enum class Leftover { None, Old, Empty };

std::string LeftoverName(const ::testing::TestParamInfo<Leftover>& info) {
    // The order must follow Leftover, since the value is used as the index.
    const char* names[] = {"NoFile", "OldFile", "EmptyFile"};
    return names[static_cast<int>(info.param)];
}

class DumpNotWritten : public Archive, public ::testing::WithParamInterface<Leftover> {};

TEST_P(DumpNotWritten, IsReportedAsNotMadeAndAnEarlierFileIsKept) {
    Prepare(false, "NoDump=1\r\n");
    const std::string earlier = GetParam() == Leftover::Old ? "an older dump" : "";
    if (GetParam() != Leftover::None) {
        WriteFileUtf8(dumpFile, earlier);
        // The time is set after the content because writing stamps the file anew. The kept file's
        // name is built from this time.
        SetWriteTime(dumpFile, TodayAt(5, 27, 13));
    }
    DumpAndWait();
    Lines expected{kStartLine};
    if (GetParam() != Leftover::None) expected.push_back(KeptLine(dumpFile, L"05-27-13"));
    // The client's own log claims success here, and the run must still be reported as not made:
    // the dump file decides, not the log.
    expected = Concat(expected, {kDumpBegins, kDumpEnds, L" Файл выгрузки не создан: " + dumpFile});
    EXPECT_TRUE(JournalBecomes(run, expected));
    EXPECT_EQ(ShownAlert(run.Pid()), kNotDone);
    if (GetParam() != Leftover::None) {
        // The earlier file is moved aside with its content unchanged, even when it is empty.
        EXPECT_EQ(ReadFileBytes(Aside(dumpFile, L"05-27-13")), earlier);
    }
}

TEST_F(Archive, SecondDumpOfTheDayKeepsTheFirstUnderItsOwnTime) {
    Prepare();
    WriteFileUtf8(dumpFile, "утренняя выгрузка");
    SetWriteTime(dumpFile, TodayAt(5, 27, 13));
    DumpAndWait();
    EXPECT_TRUE(JournalBecomes(run, {kStartLine, KeptLine(dumpFile, L"05-27-13"), kDumpBegins, kDumpEnds}));
    EXPECT_EQ(ShownAlert(run.Pid()), kDone);
    EXPECT_EQ(ReadFileBytes(Aside(dumpFile, L"05-27-13")), "утренняя выгрузка");
    // The dated name must now hold the new dump and not the morning's.
    EXPECT_NE(ReadFileBytes(dumpFile), "утренняя выгрузка");
    EXPECT_GT(FileSize(dumpFile), 0u);
}

TEST_F(Archive, ShareWhoseClockLagsStillGivesADoneDumpAndItsLog) {
    // The archive's server stamps the dump and the log ten minutes behind this machine.
    Prepare(false, "WriteTimeOffsetMs=-600000\r\n");
    DumpAndWait();
    EXPECT_TRUE(JournalBecomes(run, {kStartLine, kDumpBegins, kDumpEnds}));
    // A dump stamped earlier than the moment it was started must still count as written by this
    // run, so its time cannot simply be compared with the local clock.
    EXPECT_EQ(ShownAlert(run.Pid()), kDone);
}

INSTANTIATE_TEST_SUITE_P(Leftovers, DumpNotWritten,
                         ::testing::Values(Leftover::None, Leftover::Old, Leftover::Empty),
                         LeftoverName);

TEST_F(Archive, LogLeftByAnEarlierRunIsNotCopied) {
    Prepare(false, "NoLog=1\r\n");
    const std::string old = Cp1251(L"Выгрузка информационной базы успешно завершена\r\n");
    WriteFileUtf8(logFile, old);
    // A day back, so the log is clearly older than this run.
    SetWriteTimeFromNow(logFile, -24LL * 3600 * 1000);
    DumpAndWait();
    EXPECT_TRUE(JournalBecomes(run, {kStartLine, L" Клиент 1С не записал журнал выгрузки в этот раз: файл " + logFile +
                                                     L" остался от прежнего запуска"}));
    // A log that was not written does not make the dump itself a failure.
    EXPECT_EQ(ShownAlert(run.Pid()), kDone);
    EXPECT_EQ(ReadFileBytes(logFile), old) << "the log is never emptied";
}

TEST_F(Archive, MissingLogGoesToTheErrorBoxWithTheWindowBack) {
    Prepare(false, "NoLog=1\r\n");
    DumpAndWait();
    run.WaitBox();
    // Checked while the error box is still open: the window has to be back before the user answers
    // it.
    EXPECT_TRUE(Visible(run.Main()));
    EXPECT_EQ(ShownAlert(run.Pid()), kDone);
    EXPECT_EQ(run.AcceptBox(), L"File not found.");
    EXPECT_TRUE(JournalBecomes(run, {kStartLine}));
}

} // namespace
