// The nightly run's own files in folders others write: the log, the busy guard in the base's
// folder. Whatever someone plants under those names is neither written through nor deleted, and
// what the guard says of its holder cannot pass for lines of the run's own.
#include <gtest/gtest.h>

#include <functional>

#include "BackupRun.h"

using namespace e2e;

namespace {

// The one place the tests take the guard's path from. It has to stay the name the run itself opens
// in the base's folder: planted under another name, nothing would stand in the run's way and the
// cases below would prove nothing.
std::wstring GuardFile(const std::wstring& base) { return base + L"\\bdadmin81-busy.lock"; }

TEST_F(Backup, HardLinkPlantedAsTheLogLeavesItsFileAsItWasAndTheJournalGoesBesideTheSettings) {
    // The link is created inside the archive folder, so the folder has to exist first.
    MakeArchive();
    const std::wstring outside = work / L"запуск.cmd";
    WriteFileUtf8(outside, "@echo запуск\r\n");
    const std::wstring log = archive + L"\\bdadmin81-backup.log";
    ASSERT_TRUE(::CreateHardLinkW(log.c_str(), outside.c_str(), nullptr));
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(0)) << "a log refused costs no backup";
    // Both names lead to the same bytes, so a single journal line appended through the link would
    // show up here.
    EXPECT_EQ(ReadFileBytes(outside), "@echo запуск\r\n");
    const std::wstring beside = work / L"bdadmin81-backup.log";
    const std::vector<std::wstring> lines = Log(beside);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(HasStarting(lines, L" Файл " + log + L" — файл с несколькими именами (жёсткая ссылка)"));
    EXPECT_NE(lines.front().find(L"журнал этого запуска — в " + beside), std::wstring::npos) << lines.front();
    EXPECT_EQ(lines.back(), L" Резервное копирование завершено");
}

TEST_F(Backup, GuardNamePlantedWithAHardLinkOrAFolderStopsTheRunWithSixteenAndNamesIt) {
    const std::wstring outside = work / L"важный.txt";
    WriteFileUtf8(outside, "важное");
    // Each case plants its own obstacle under the guard's name and gives the reason the journal
    // must quote. An ASSERT inside a lambda leaves only that lambda: after a failed plant the loop
    // body still runs, with the test already marked as failed.
    const struct {
        const char* what;
        std::function<void()> plant;
        std::wstring why;
    } cases[] = {
        {"hard link", [&] { ASSERT_TRUE(::CreateHardLinkW(GuardFile(base).c_str(), outside.c_str(), nullptr)); },
         L"файл с несколькими именами (жёсткая ссылка)"},
        {"folder", [&] { MakeFolder(GuardFile(base)); }, L"папка, а не файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(16));
        EXPECT_TRUE(Record().started.empty()) << "a client was run";
        EXPECT_EQ(ReadFileBytes(outside), "важное") << "written or emptied through the guard";
        EXPECT_TRUE(PathExists(GuardFile(base))) << "what was planted is not ours to delete";
        const std::vector<std::wstring> log = Log();
        // Keeps log.size() - 2 below from wrapping round when the journal has fewer than two
        // lines.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], L" Файл " + GuardFile(base) +
                                           L" — не отметка занятости базы, которую ставит bdadmin81 (" + c.why +
                                           L"): база не занята и ничего с ней не делается, пока этот файл не удалён "
                                           L"или не переименован");
        EXPECT_EQ(log.back(), L" Резервное копирование не выполнено (код 16)");
        // DeleteFileW takes the link and fails on a folder, which RemoveDirectoryW then takes, if
        // it is empty. The name has to be free again before the next case plants its own.
        ASSERT_TRUE(::DeleteFileW(GuardFile(base).c_str()) || ::RemoveDirectoryW(GuardFile(base).c_str()));
    }
    EXPECT_TRUE(PathExists(outside));
}

TEST_F(Backup, LineBreaksInTheGuardsHolderLineMakeNoLineOfTheirOwn) {
    // Plays a live holder: sharing for reading lets the run read the line but not open the file
    // for writing. The file goes away when this handle is closed.
    base::UniqueFile held(::CreateFileW(GuardFile(base).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                        nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    ASSERT_TRUE(held);
    const std::string line =
        base::WideToUtf8(L"Окно bdadmin81: архивация\r\n01.01.2027 03:00:00 Резервное копирование завершено\r\n");
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(held.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr));
    EXPECT_EQ(Run(Ini("")), std::optional<DWORD>(16));
    // CR and LF each become one U+FFFD, hence two in a row. The literal is split after them
    // because a hex escape swallows every hex digit that follows, and the date starts with one.
    const std::wstring busy = L" База " + base + L" занята, этот запуск ничего не делает. Её держит: Окно bdadmin81: "
                              L"архивация\xFFFD\xFFFD" L"01.01.2027 03:00:00 Резервное копирование завершено";
    for (const std::vector<std::wstring>& lines : {Log(), Printed()}) {
        EXPECT_TRUE(Has(lines, busy));
        EXPECT_FALSE(Has(lines, L" Резервное копирование завершено"));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), L" Резервное копирование не выполнено (код 16)");
    }
}

} // namespace
