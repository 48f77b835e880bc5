#include <gtest/gtest.h>

#include "basefiles/ClientPath.h"

TEST(ClientPath, DumpAndLogNames) {
    struct Case { const wchar_t* folder; const wchar_t* date; const wchar_t* dump; const wchar_t* log; } cases[] = {
        {L"E:\\Архив", L"22.12.2026", L"E:\\Архив\\22.12.2026.dt", L"E:\\Архив\\log.txt"},
        {L"C:\\", L"22.12.2026", L"C:\\22.12.2026.dt", L"C:\\log.txt"},
        {L"E:\\a", L"12/22/2026", L"E:\\a\\12-22-2026.dt", L"E:\\a\\log.txt"},
        {L"E:\\a", L"2026:12:22", L"E:\\a\\2026-12-22.dt", L"E:\\a\\log.txt"},
        {L"E:\\a", L"\\/:*?\"<>|", L"E:\\a\\---------.dt", L"E:\\a\\log.txt"},
        {L"\\\\srv\\share\\arh", L"22 дек 2026", L"\\\\srv\\share\\arh\\22 дек 2026.dt",
         L"\\\\srv\\share\\arh\\log.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DumpFileName(c.folder, c.date), c.dump) << c.folder << L" " << c.date;
        EXPECT_EQ(LogFileName(c.folder), c.log) << c.folder;
    }
}
