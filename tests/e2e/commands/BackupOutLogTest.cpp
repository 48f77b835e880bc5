// The client's /Out logs of the unattended run: each a new file in a folder of the run's own under
// the user's temporary folder, never a name in the archive folder, which other users write; the
// client's lines reach the journal all the same, and nothing of the logs stays behind.
#include <gtest/gtest.h>

#include "BackupRun.h"

using namespace e2e;

namespace {

std::wstring UserTemp() {
    wchar_t path[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, path);
    return std::wstring(path, n);
}

// The /Out value of a run; empty when it has none.
std::wstring OutOf(const RecordedRun& run) {
    for (const std::wstring& a : run.args)
        if (a.rfind(L"/Out", 0) == 0) return a.substr(4);
    return L"";
}

TEST_F(Backup, EveryClientLogIsNewInTheRunsTempFolderAndGoesWithIt) {
    EXPECT_EQ(Run(Ini("Verify=restore\r\n")), std::optional<DWORD>(0));
    const StandinRecord record = Record();
    ASSERT_EQ(Kinds(record), (std::vector<std::wstring>{L"lock", L"dump", L"unlock", L"unlock", L"create", L"restore"}));
    std::vector<std::wstring> logs;
    for (const RecordedRun& r : record.finished) {
        EXPECT_EQ(r.cwd, ClientFolder()) << base::WideToUtf8(Kind(r));
        const std::wstring out = OutOf(r);
        if (out.empty()) continue;
        EXPECT_EQ(out.rfind(UserTemp() + L"bdadmin81-", 0), 0u) << base::WideToUtf8(out);
        EXPECT_FALSE(PathExists(FolderOf(out))) << "left behind: " << base::WideToUtf8(out);
        EXPECT_EQ(std::count(logs.begin(), logs.end(), out), 0) << "one log for two runs";
        logs.push_back(out);
    }
    EXPECT_EQ(logs.size(), 5u) << "the unlock's first run alone writes none";
    EXPECT_FALSE(PathExists(archive + L"\\log.txt"));
    const std::vector<std::wstring> log = Log();
    for (const wchar_t* line : {L" Начало выгрузки информационной базы", L" Выгрузка информационной базы успешно завершена",
                                L" Загрузка информационной базы успешно завершена"})
        EXPECT_TRUE(Has(log, line)) << base::WideToUtf8(line);
}

// A hard link planted as the archive's log.txt was written through by the client before: a
// settings file it points to got the client's text.
TEST_F(Backup, HardLinkPlantedAsTheArchiveLogIsNotWrittenThrough) {
    MakeArchive();
    const std::wstring victim = work / L"чужие настройки.ini";
    WriteFileUtf8(victim, "[Client]\r\nPermissionCode=1\r\n");
    ASSERT_TRUE(::CreateHardLinkW((archive + L"\\log.txt").c_str(), victim.c_str(), nullptr));
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    EXPECT_EQ(ReadFileBytes(victim), "[Client]\r\nPermissionCode=1\r\n");
    EXPECT_TRUE(Has(Log(), L" Выгрузка информационной базы успешно завершена"));
}

// A log made empty for the run holds nothing of an earlier one: the journal does not say it does.
TEST_F(Backup, LogTheClientDidNotWriteIsToldAsSuch) {
    Controls("NoLog=1\r\n");
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0));
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(Has(log, L" Клиент 1С не записал журнал выгрузки в этот раз"));
    EXPECT_FALSE(HasStarting(log, L" Журнал выгрузки не прочитан"));
}

TEST_F(Backup, NoPlaceForTheClientsLogRunsNoClient) {
    const std::wstring missing = work / L"нет такой папки";
    environment = {{L"TMP", missing}, {L"TEMP", missing}};
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(10));
    EXPECT_TRUE(Record().finished.empty());
    const std::vector<std::wstring> log = Log();
    EXPECT_TRUE(HasStarting(log, L" Не удалось создать папку для журнала клиента 1С " + missing + L"\\bdadmin81-"));
    EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 10)");
}

} // namespace
