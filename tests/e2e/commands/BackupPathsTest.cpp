// The unattended run's command line, its log and the paths its settings name: a mistyped switch
// ends at once, a log that cannot be opened costs no backup, relative paths mean the settings
// file's folder, and an archive folder serves one base.
#include <gtest/gtest.h>

#include "BackupRun.h"

using namespace e2e;

namespace {

// The settings text with one key's value replaced.
std::string WithValue(std::string ini, const std::string& key, const std::wstring& value) {
    // The key is sought with the CRLF before it and the = after it, so a longer name with the same
    // ending does not match; + 2 steps over the CRLF. The key must be present, and not on the
    // first line. In "[Backup]\r\nKeep=3\r\n" Keep is found at 8, so at is 10.
    const size_t at = ini.find("\r\n" + key + "=") + 2;
    // In the same example end is 16: the six characters of Keep=3 are replaced and the line's end
    // stays. The number of lines does not change, which the tests that expect a line number in the
    // message need.
    const size_t end = ini.find("\r\n", at);
    return ini.replace(at, end - at, key + "=" + base::WideToUtf8(value));
}

// OPEN_ALWAYS creates a missing file but not its folder. The file stays open until the returned
// object is destroyed or reset, and share decides what other openers may do meanwhile.
base::UniqueFile Hold(const std::wstring& path, DWORD access, DWORD share) {
    return base::UniqueFile(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_ALWAYS, 0, nullptr));
}

bool HasContaining(const std::vector<std::wstring>& lines, const std::wstring& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& l) { return l.find(part) != l.npos; });
}

class BackupPaths : public Backup {
protected:
    std::optional<DWORD> RunArguments(const std::wstring& arguments) { return Backup::RunArguments(arguments, 15000); }
    std::vector<std::wstring> BesideSettings() const { return Log(work / L"bdadmin81-backup.log"); }
    std::wstring LogFile() const { return archive + L"\\bdadmin81-backup.log"; }
};

TEST_F(BackupPaths, MistypedSwitchEndsWithCodeOneAndNoWindow) {
    WriteFileUtf8(settings, Ini(""));
    // The first line misspells the switch itself; the second has the right one, written with a
    // dash, and an unknown one after it.
    for (const std::wstring& line : {L"/bakup \"" + settings + L"\"", L"-backup \"" + settings + L"\" /now"}) {
        ::DeleteFileW((work / L"bdadmin81-backup.log").c_str());
        EXPECT_EQ(RunArguments(line), std::optional<DWORD>(1)) << base::WideToUtf8(line);
        EXPECT_FALSE(shownWindow) << base::WideToUtf8(line);
        EXPECT_TRUE(HasStarting(BesideSettings(), L" Неверная командная строка: ")) << base::WideToUtf8(line);
        EXPECT_TRUE(HasStarting(Printed(), L" Неверная командная строка: ")) << base::WideToUtf8(line);
    }
    // The log is deleted at the start of each pass, so what is left here comes from the second
    // line.
    EXPECT_TRUE(HasContaining(BesideSettings(), L"неизвестный ключ /now"));
    EXPECT_TRUE(Record().started.empty()) << "a client was run";
}

TEST_F(BackupPaths, LogThatCannotBeOpenedGoesBesideTheSettingsWithItsReasonAndTheBackupIsMade) {
    const std::wstring missing = work / L"нет такой папки\\ночь.log";
    EXPECT_EQ(Run(Ini("Log=" + base::WideToUtf8(missing) + "\r\n")), std::optional<DWORD>(0));
    EXPECT_GT(ReadFileBytes(archive + L"\\" + DumpName(DaysAgo(0))).size(), 0u);
    std::vector<std::wstring> lines = BesideSettings();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind(L" Не удалось открыть журнал \"" + missing + L"\": ", 0), 0u)
        << base::WideToUtf8(lines.front());
    EXPECT_NE(lines.front().find(L"журнал этого запуска — в " + work / L"bdadmin81-backup.log"), std::wstring::npos);
    EXPECT_EQ(lines.back(), L" Резервное копирование завершено");
    EXPECT_EQ(Printed(), lines);

    // A viewer that shares no writing keeps the log out the same way.
    ::DeleteFileW((work / L"bdadmin81-backup.log").c_str());
    // The run above logged elsewhere but made the archive folder, so Hold can create the file
    // there. FILE_SHARE_READ alone refuses any opening for writing.
    base::UniqueFile viewer = Hold(LogFile(), GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    lines = BesideSettings();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind(L" Не удалось открыть журнал \"" + LogFile() + L"\": ", 0), 0u)
        << base::WideToUtf8(lines.front());
    EXPECT_EQ(lines.back(), L" Резервное копирование завершено");
}

TEST_F(BackupPaths, ViewerFollowingTheLogDoesNotKeepItOut) {
    MakeArchive();
    // Sharing has to fit both ways: the viewer allows reading and writing, and as it holds both
    // accesses itself, the run must open its log sharing both too.
    base::UniqueFile viewer = Hold(LogFile(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    viewer.reset();
    const std::vector<std::wstring> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), L" Резервное копирование завершено");
    EXPECT_FALSE(PathExists(work / L"bdadmin81-backup.log"));
}

TEST_F(BackupPaths, LogPastAMegabyteIsMovedAsideBeforeTheRun) {
    MakeArchive();
    // The 3 bytes of the UTF-8 mark and 1024 × 1024 of text make 1048579, just past 1024 KB.
    const std::string old = "\xEF\xBB\xBF" + std::string(1024 * 1024, 'x');
    // An older .1 is in the way, so the move has to replace it.
    WriteFileUtf8(LogFile() + L".1", "позапрошлое");
    WriteFileUtf8(LogFile(), old);
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    EXPECT_EQ(ReadFileBytes(LogFile() + L".1"), old);
    const std::vector<std::wstring> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(Has(log, L" Журнал достиг 1024 КБ: прежние записи перенесены в " + LogFile() + L".1"));
    EXPECT_EQ(log.back(), L" Резервное копирование завершено");
}

TEST_F(BackupPaths, RelativePathsAreTheSettingsFilesFolder) {
    std::string ini = WithValue(Ini(""), "Infobase", L"База 1С\\");
    ini = WithValue(ini, "ArchiveFolder", L".\\Архив\\Ночные");
    EXPECT_EQ(Run(ini), std::optional<DWORD>(0));
    const StandinRecord record = Record();
    ASSERT_FALSE(record.finished.empty());
    for (const RecordedRun& r : record.finished) EXPECT_EQ(BaseOf(r), base);
    EXPECT_GT(ReadFileBytes(archive + L"\\" + DumpName(DaysAgo(0))).size(), 0u);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back(), L" Резервное копирование завершено");
}

TEST_F(BackupPaths, PathsThatCannotServeAreRefusedBeforeAnyClientRuns) {
    // The numbers 6 and 7 are the lines where Ini("") puts Infobase and ArchiveFolder; a line
    // added above them moves both. Code 2 is for settings that cannot serve, 6 for a base that
    // cannot be reached.
    struct Case { const char* name; std::string ini; int code; std::wstring says; } cases[] = {
        {"quoted", WithValue(Ini(""), "Infobase", L"\"" + base + L"\""), 2,
         L"строка 6: Infobase записан в кавычках; путь пишется без кавычек"},
        {"archive in the base", WithValue(Ini(""), "ArchiveFolder", base + L"\\Архив"), 2,
         L"строка 7: папка архива " + base + L"\\Архив — это папка информационной базы " + base},
        {"network base", WithValue(Ini(""), "Infobase", L"\\\\nosuchserver\\share\\База"), 6,
         L"Информационная база недоступна: папка \\\\nosuchserver\\share\\База: "},
    };
    for (const Case& c : cases) {
        ::DeleteFileW((work / L"bdadmin81-backup.log").c_str());
        ::DeleteFileW(LogFile().c_str());
        EXPECT_EQ(Run(c.ini), std::optional<DWORD>(c.code)) << c.name;
        // The refusal may be in either log. Both were deleted at the start of the pass, so no
        // earlier case's lines are read.
        const std::vector<std::wstring> lines = PathExists(LogFile()) ? Log() : BesideSettings();
        ASSERT_GE(lines.size(), 2u) << c.name;
        EXPECT_NE(lines[lines.size() - 2].find(c.says), std::wstring::npos) << base::WideToUtf8(lines[lines.size() - 2]);
        EXPECT_FALSE(HasContaining(lines, L"1Cv8.1CD")) << c.name;
        EXPECT_EQ(lines.back(), L" Резервное копирование не выполнено (код " + std::to_wstring(c.code) + L")");
    }
    EXPECT_TRUE(Record().started.empty()) << "a client was run";
}

TEST_F(BackupPaths, ArchiveFolderServesTheOneBaseThatClaimedIt) {
    // Dumps from before the note: the folder was this base's, and now says so.
    MakeArchive();
    const std::wstring yesterday = archive + L"\\" + DumpName(DaysAgo(1));
    WriteFileUtf8(yesterday, "вчерашняя выгрузка");
    // Keep=2 leaves room for today's dump and yesterday's, so yesterday's file must still be there
    // at the check below.
    EXPECT_EQ(Run(Ini("Keep=2\r\n")), std::optional<DWORD>(0));
    const std::wstring note = archive + L"\\bdadmin81-archive.txt";
    EXPECT_NE(ReadFileBytes(note).find("\r\nInfobase=" + base::WideToUtf8(base) + "\r\n"), std::string::npos);

    const std::wstring other = work / L"Другая база";
    MakeFolder(other);
    // The other base accepts the same user and password, which leaves the folder's owner as the
    // reason to refuse it.
    standin::Save(other, {L"Торговля", L"1.0", L"ШифрДопускаБД", {{kUser, kPassword}}});
    // The record goes on growing over the runs of one test, so the later count is compared with
    // this one, not with zero.
    const size_t runs = Record().started.size();
    EXPECT_EQ(Run(WithValue(Ini("Keep=2\r\n"), "Infobase", other)), std::optional<DWORD>(2));
    EXPECT_EQ(Record().started.size(), runs) << "a client was run for the other base";
    const std::vector<std::wstring> log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[log.size() - 2].find(L"папка архива " + archive + L" принадлежит базе " + base + L" (файл " + note +
                                       L"), а выгружается база " + other),
              std::wstring::npos)
        << base::WideToUtf8(log[log.size() - 2]);
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 2)");
    EXPECT_EQ(ReadFileBytes(yesterday), "вчерашняя выгрузка");

    // The owner, written another way, still is the owner.
    EXPECT_EQ(Run(WithValue(Ini("Keep=2\r\n"), "Infobase", base + L"\\.\\")), std::optional<DWORD>(0));
}

} // namespace
