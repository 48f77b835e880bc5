#include <gtest/gtest.h>

#include "clientrun/Runner.h"

TEST(Runner, FolderPartEndsAtTheLastSeparatorOrColon) {
    struct Case { const wchar_t* path; const wchar_t* folder; } cases[] = {
        {L"C:\\Program Files\\1Cv81\\bin\\1cv8.exe", L"C:\\Program Files\\1Cv81\\bin\\"},
        {L"C:\\1cv8.exe", L"C:\\"},
        {L"C:1cv8.exe", L"C:"},
        {L"\\\\srv\\share\\1cv8.exe", L"\\\\srv\\share\\"},
        {L"1cv8.exe", L""},
        {L"", L""},
        {L"C:\\dir\\", L"C:\\dir\\"},
        {L"C:/a/b/1cv8.exe", L"C:"},   // only "\" and ":" count
    };
    for (const auto& c : cases) EXPECT_EQ(FolderPartOf(c.path), c.folder) << c.path;
}

TEST(Runner, CommandLineIsTheQuotedPathABlankAndTheParameters) {
    EXPECT_EQ(CommandLineFor(L"C:\\Program Files\\1cv8.exe", L""), L"\"C:\\Program Files\\1cv8.exe\" ");
    EXPECT_EQ(CommandLineFor(L"C:\\1cv8.exe", L"config /F \"D:\\\""), L"\"C:\\1cv8.exe\" config /F \"D:\\\"");
}
