/*
 * Checks the path helpers on two levels. The first tests and the last one work on text alone, with
 * folders that need not exist. The Identity tests make real folders and reach them through a
 * second drive letter, where comparing names would give the wrong answer. Together they fix the
 * rule that existing folders are compared by what they are, and names decide when that is not
 * possible.
 */
#include <gtest/gtest.h>

#include "base/FullPath.h"
#include "Paths.h"
#include "WineDrive.h"
#include "base/Text.h"

TEST(FullPathFrom, RelativePathsMeanTheGivenFolderNotTheCurrentOne) {
    const std::wstring folder = L"C:\\Tools\\bdadmin81";
    // A path with a drive letter but no backslash depends on the drive: "C:" matches the base
    // folder's drive and continues from that folder, while "e:" differs and starts at that drive's
    // root.
    struct Case { const wchar_t* path; const wchar_t* full; } cases[] = {
        {L"Архив", L"C:\\Tools\\bdadmin81\\Архив"},
        {L".\\Архив\\", L"C:\\Tools\\bdadmin81\\Архив\\"},
        {L"..\\Базы/Бух", L"C:\\Tools\\Базы\\Бух"},
        {L"\\Архив", L"C:\\Архив"},
        {L"C:Архив", L"C:\\Tools\\bdadmin81\\Архив"},
        {L"e:Архив", L"e:\\Архив"},
        {L"D:\\Базы\\..\\Архив", L"D:\\Архив"},
        {L"\\\\srv\\share\\Базы", L"\\\\srv\\share\\Базы"},
    };
    for (const auto& c : cases) EXPECT_EQ(FullPathFrom(folder, c.path), c.full) << base::WideToUtf8(c.path);
    // For a base folder on a share, the root that a leading backslash refers to is server plus
    // share, not a drive.
    EXPECT_EQ(FullPathFrom(L"\\\\srv\\share\\Задачи", L"\\Архив"), L"\\\\srv\\share\\Архив");
}

TEST(SameOrInside, ComparesWholeNamesWithoutCaseOrTrailingSeparators) {
    // "Бухгалтерия" starts with "Бух" yet is not inside it, so a plain prefix test would fail
    // here. The drive root row covers a folder whose own backslash already is the separator.
    struct Case { const wchar_t* folder; const wchar_t* inner; bool inside; } cases[] = {
        {L"D:\\Базы\\Бух", L"D:\\Базы\\Бух", true},
        {L"D:\\Базы\\Бух", L"d:\\БАЗЫ\\бух\\", true},
        {L"D:\\Базы\\Бух\\", L"D:\\Базы\\Бух\\Архив", true},
        {L"D:\\", L"D:\\Архив", true},
        {L"D:\\Базы\\Бух", L"D:\\Базы\\Бухгалтерия", false},
        {L"D:\\Базы\\Бух", L"D:\\Базы", false},
        {L"D:\\Базы\\Бух", L"E:\\Базы\\Бух", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameOrInside(c.folder, c.inner), c.inside) << base::WideToUtf8(c.folder) << " / "
                                                               << base::WideToUtf8(c.inner);
    EXPECT_TRUE(SamePath(L"D:\\Базы\\Бух\\", L"d:\\базы\\БУХ"));
    EXPECT_FALSE(SamePath(L"D:\\Базы\\Бух", L"D:\\Базы\\Бух\\Архив"));
}

// Real folders under two spellings names cannot tell apart: a second drive letter for the scratch
// folder (Wine has no 8.3 names; a short name is one more spelling of the same kind).
class Identity : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the paths are ready when the
    // folders are made.
    Identity() {
        e2e::MakeFolder(infobase);
        e2e::MakeFolder(infobase + L"\\Архив");
        e2e::MakeFolder(other);
    }
    e2e::TempFolder scratch{L"bdclient тождество"};
    const std::wstring infobase = scratch / L"База", other = scratch / L"Другая";
};

TEST_F(Identity, SamePathTellsOneFolderByWhatItIsWhenBothAreThere) {
    const e2e::WineDrive x{L'X', scratch.Path()};
    // Without the extra drive letter the rows below would have nothing to compare, so the test is
    // skipped and not failed.
    if (!x.Made()) GTEST_SKIP() << "no second drive letter here";
    struct Case { std::wstring a, b; bool same; } cases[] = {
        {infobase, x / L"База", true},
        {x / L"база\\", infobase, true},
        {infobase, x / L"Другая\\..\\База", true},
        {infobase, x / L"База\\Архив", false},
        {infobase, x / L"Другая", false},
        {infobase, x / L"Нет", false},               // not there: names, which differ
        {scratch / L"Нет", x / L"Нет", false},   // neither there: names cannot tell, nothing is claimed
    };
    for (const auto& c : cases)
        EXPECT_EQ(SamePath(c.a, c.b), c.same) << base::WideToUtf8(c.a) << " / " << base::WideToUtf8(c.b);
}

TEST_F(Identity, SameOrInsideWalksUpTheInnerPathByWhatEachFolderIs) {
    const e2e::WineDrive x{L'W', scratch.Path()};
    if (!x.Made()) GTEST_SKIP() << "no second drive letter here";
    // In the fourth row neither "Новая" nor "Архив" exists, so the walk goes up to "База", which
    // is the infobase folder under its other spelling. The row with an empty name is the scratch
    // folder itself, the parent, and a parent is not inside its child.
    struct Case { std::wstring folder, inner; bool inside; } cases[] = {
        {infobase, x / L"База\\Архив", true},
        {x / L"База", infobase + L"\\Архив", true},
        {infobase, x / L"База", true},
        {infobase, x / L"База\\Новая\\Архив", true}, // not made yet: its nearest folder that is there
        {infobase, x / L"Другая\\Архив", false},
        {infobase, x / L"", false},
        {infobase + L"\\Архив", x / L"База", false},
        {scratch / L"Нет", x / L"Нет\\Архив", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameOrInside(c.folder, c.inner), c.inside) << base::WideToUtf8(c.folder) << " / "
                                                               << base::WideToUtf8(c.inner);
}

TEST(FolderWithoutTrailingSeparators, KeepsADriveRootWhole) {
    EXPECT_EQ(FolderWithoutTrailingSeparators(L"E:\\Архив\\\\"), L"E:\\Архив");
    // Without its backslash "E:" would mean the current directory of that drive, not its root.
    EXPECT_EQ(FolderWithoutTrailingSeparators(L"E:\\"), L"E:\\");
    EXPECT_EQ(FolderWithoutTrailingSeparators(L"\\\\srv\\share\\"), L"\\\\srv\\share");
}
