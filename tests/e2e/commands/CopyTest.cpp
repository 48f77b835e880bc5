// Copies of every dump onto another volume (a second Wine drive letter), proven by their hash:
// a night exits 0 only with its copy there, an unreachable destination costs no local dump and is
// caught up the next night, retention removes only copies the tool recorded, and /check-archive
// finds a flipped byte anywhere.
#include <gtest/gtest.h>

#include "BackupRun.h"
#include "WineDrive.h"
#include "base/Sha256.h"
#include "base/UnlinkedFile.h"

using namespace e2e;

namespace {

// The line sha256sum uses: the hash, two spaces, the bare file name and a lone LF. With no folder
// in it, the same line fits the dump and its copy, which share a name.
std::string HashLine(const std::wstring& path) {
    base::UniqueFile f(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return base::WideToUtf8(Sha256Of(f.get(), L"test") + L"  " + FileNameOf(path)) + "\n";
}

// XOR with 0x20 always changes the byte, by exactly one bit, and the length stays as it was, so
// the size can't give the damage away. The index must be below the file's size; it is not checked
// here.
void FlipByte(const std::wstring& path, size_t at) {
    std::string bytes = ReadFileBytes(path);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    WriteFileUtf8(path, bytes);
}

// Gives the index of the first line that begins with head, or lines.size() if there is none, so a
// caller must compare with the size before trusting the order of two results.
size_t IndexOf(const std::vector<std::wstring>& lines, const std::wstring& head) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(head, 0) == 0) return i;
    return lines.size();
}

class Copies : public Backup {
protected:
    // The backup lines go before the [Copy Диск] heading and so belong to [Backup]; copyLines
    // follow Target and belong to the copy. Keep=5 in copyLines thus limits copies, not local
    // dumps. Every piece must end with \r\n, or the next line would run into it.
    std::string WithCopy(const std::wstring& target, const std::string& copyLines = "", const std::string& backup = "") {
        return Ini("CopyTo=Диск\r\n" + backup) + "[Copy Диск]\r\nTarget=" + base::WideToUtf8(target) + "\r\n" + copyLines;
    }
    // Declared before copies, which is built from it: members are initialised in the order of
    // their declaration. Only the path is set here; a test makes the folder when the destination
    // is to be reachable.
    const std::wstring disk = work / L"Второй диск";
    // The base's folder on the destination, as the folder under the drive letter shows it.
    const std::wstring copies = disk + L"\\База 1С";
};

} // namespace

TEST_F(Copies, NightsCopyOnAnotherDriveMatchesTheDumpWithSha256Files) {
    MakeFolder(disk);
    const WineDrive n{L'N', disk};
    if (!n.Made()) GTEST_SKIP() << "no second drive letter here";
    // The target is the root of the drive letter, while the checks below read the same files
    // through the folder behind it, so they don't depend on the letter.
    ASSERT_EQ(Run(WithCopy(n / L"")), std::optional<DWORD>(0));
    const std::wstring name = TodayDumpName(), dump = archive + L"\\" + name, copy = copies + L"\\" + name;
    ASSERT_TRUE(PathExists(copy));
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(dump));
    EXPECT_EQ(ReadFileBytes(copy + L".sha256"), HashLine(dump));
    EXPECT_EQ(ReadFileBytes(dump + L".sha256"), HashLine(dump));
    // The name a copy bears while it is being written; left behind, it would mean that the last
    // step, the renaming, was not done.
    EXPECT_FALSE(PathExists(copy + L" (копируется)"));
    EXPECT_TRUE(PathExists(copies + L"\\bdadmin81-archive.txt")) << "the base's folder is claimed";
    EXPECT_TRUE(HasStarting(Log(), L" Копия выгрузки " + name + L" сделана и проверена чтением: " + n / L"База 1С\\" +
                                       name + L", "));
}

TEST_F(Copies, UnreachableDestinationCostsNoDumpAndTheNextNightCatchesUp) {
    MakeArchive();
    const std::wstring yesterday = DumpName(DaysAgo(1));
    // With no ledger there yet, the first run takes this dump in as its own, which makes it a dump
    // whose copy is missed that night.
    WriteFileUtf8(archive + L"\\" + yesterday, "вчерашняя выгрузка");
    // The disk is not plugged in: its folder is not there, and the run never makes it.
    ASSERT_EQ(Run(WithCopy(disk)), std::optional<DWORD>(17));
    EXPECT_FALSE(PathExists(disk));
    const std::wstring today = TodayDumpName();
    EXPECT_TRUE(PathExists(archive + L"\\" + today));
    EXPECT_TRUE(HasStarting(Log(), L" Копия «Диск» не сделана: Папка копий " + disk + L" недоступна"));
    EXPECT_TRUE(Has(Log(), L" Резервное копирование не выполнено (код 17)"));

    MakeFolder(disk);
    ASSERT_EQ(Run(WithCopy(disk)), std::optional<DWORD>(0));
    EXPECT_EQ(ReadFileBytes(copies + L"\\" + yesterday), "вчерашняя выгрузка");
    EXPECT_EQ(ReadFileBytes(copies + L"\\" + today), ReadFileBytes(archive + L"\\" + today));
    const std::vector<std::wstring> log = Log();
    // The log holds both runs, but the first made no copy, so these two lines can only be the
    // second run's.
    const size_t missed = IndexOf(log, L" Пропущенная копия выгрузки " + yesterday + L" сделана");
    const size_t tonight = IndexOf(log, L" Копия выгрузки " + today + L" сделана");
    EXPECT_LT(missed, log.size());
    EXPECT_LT(missed, tonight) << "tonight's before the missed one";
}

TEST_F(Copies, RetentionRemovesOnlyCopiesItRecorded) {
    MakeArchive();
    const std::wstring yesterday = DumpName(DaysAgo(1));
    WriteFileUtf8(archive + L"\\" + yesterday, "вчерашняя выгрузка");
    MakeFolder(disk);
    // Two copies are within Keep=5, so nothing is removed yet and yesterday's copy gets recorded.
    ASSERT_EQ(Run(WithCopy(disk, "Keep=5\r\n")), std::optional<DWORD>(0));
    ASSERT_TRUE(PathExists(copies + L"\\" + yesterday));
    // Dated before both recorded copies and named like them: a removal that went by names in the
    // folder would take these first.
    const std::vector<std::wstring> planted{copies + L"\\" + DumpName(DaysAgo(3)), copies + L"\\" + DumpName(DaysAgo(2))};
    for (const auto& f : planted) WriteFileUtf8(f, "чужой файл");

    // Keep=1 now leaves room for tonight's copy alone, so yesterday's must go together with its
    // .sha256 file. This Keep stands in the copy's section, and the archive keeps its dump.
    ASSERT_EQ(Run(WithCopy(disk, "Keep=1\r\n")), std::optional<DWORD>(0));
    EXPECT_FALSE(PathExists(copies + L"\\" + yesterday));
    EXPECT_FALSE(PathExists(copies + L"\\" + yesterday + L".sha256"));
    EXPECT_TRUE(Has(Log(), L" Удалена старая копия " + copies + L"\\" + yesterday));
    EXPECT_TRUE(PathExists(copies + L"\\" + TodayDumpName()));
    for (const auto& f : planted) EXPECT_EQ(ReadFileBytes(f), "чужой файл") << base::WideToUtf8(f);
    EXPECT_TRUE(PathExists(archive + L"\\" + yesterday)) << "a copy's Keep removed a local dump";
}

TEST_F(Copies, CheckArchiveFindsAFlippedByteInACopyAndInTheArchive) {
    MakeFolder(disk);
    ASSERT_EQ(Run(WithCopy(disk)), std::optional<DWORD>(0));
    const std::wstring check = L"/check-archive \"" + settings + L"\"";
    // The check must pass on whole files first, so that the 19 below can come only from the damage
    // done here.
    ASSERT_EQ(RunArguments(check), std::optional<DWORD>(0));
    EXPECT_TRUE(Has(Printed(), L" Проверка архива завершена: все выгрузки и копии совпадают со своими хешами"));
    // The two files are the dump and its copy; their .sha256 files are not counted.
    EXPECT_TRUE(Has(Log(), L" Итог проверки: база «База 1С»: проверено файлов 2, расхождений 0"));

    const std::wstring name = TodayDumpName(), copy = copies + L"\\" + name, dump = archive + L"\\" + name;
    for (const std::wstring& damaged : {copy, dump}) {
        SCOPED_TRACE(base::WideToUtf8(damaged));
        const std::string good = ReadFileBytes(damaged);
        FlipByte(damaged, good.size() / 2);
        EXPECT_EQ(RunArguments(check), std::optional<DWORD>(19));
        const std::wstring what = damaged == copy ? L" Копия " : L" Выгрузка ";
        EXPECT_TRUE(HasStarting(Log(), what + damaged + L" не совпадает с записанной: прочитано "));
        // The good bytes go back before the next round, so each check meets one damaged file only.
        WriteFileUtf8(damaged, good);
    }
    ::DeleteFileW(copy.c_str());
    // A missing copy gives the same code as a changed one; only the log line tells them apart.
    EXPECT_EQ(RunArguments(check), std::optional<DWORD>(19));
    EXPECT_TRUE(Has(Log(), L" Копия " + copy + L" пропала: её нет на месте"));
}
