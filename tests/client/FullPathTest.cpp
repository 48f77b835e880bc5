/*
 * Checks by tables how paths are completed, compared and trimmed. FullPathFrom resolves a path
 * against the folder it is given, SameOrInside and SamePath compare two paths, and no folder is
 * created for any of this.
 */
#include <gtest/gtest.h>

#include "client/FullPath.h"
#include "base/Text.h"

TEST(FullPathFrom, RelativePathsMeanTheGivenFolderNotTheCurrentOne) {
    const std::wstring folder = L"C:\\Tools\\bdadmin81";
    // A path with a drive but no root follows the given folder only on the same drive: C:Архив
    // lands in C:\Tools\bdadmin81, e:Архив in the root of e:.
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
    // On a share the root is the server with the share name, so a leading backslash goes back to
    // there.
    EXPECT_EQ(FullPathFrom(L"\\\\srv\\share\\Задачи", L"\\Архив"), L"\\\\srv\\share\\Архив");
}

TEST(SameOrInside, ComparesWholeNamesWithoutCaseOrTrailingSeparators) {
    // Бухгалтерия begins with the letters of Бух, so a bare prefix test would wrongly put it
    // inside.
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

TEST(FolderWithoutTrailingSeparators, KeepsADriveRootWhole) {
    EXPECT_EQ(FolderWithoutTrailingSeparators(L"E:\\Архив\\\\"), L"E:\\Архив");
    // E: without its backslash would mean the current folder of that drive, not its root.
    EXPECT_EQ(FolderWithoutTrailingSeparators(L"E:\\"), L"E:\\");
    EXPECT_EQ(FolderWithoutTrailingSeparators(L"\\\\srv\\share\\"), L"\\\\srv\\share");
}
