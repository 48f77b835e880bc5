#include <gtest/gtest.h>

#include "clientrun/ClientArgs.h"

TEST(QuoteValue, DoublesQuotesAndLeavesEverythingElse) {
    struct Case { const wchar_t* in; const wchar_t* out; } cases[] = {
        {L"", L"\"\""},
        {L"a b", L"\"a b\""},
        {L"\"", L"\"\"\"\""},
        {L"\"\"", L"\"\"\"\"\"\""},
        {L"\"abc", L"\"\"\"abc\""},
        {L"abc\"", L"\"abc\"\"\""},
        {L"a\"b", L"\"a\"\"b\""},
        {L"\" /C X \"", L"\"\"\" /C X \"\"\""},
        {L"C:\\", L"\"C:\\\""},            // a trailing backslash is no escape for the client
        {L"a\\\"b", L"\"a\\\"\"b\""},
        {L"\tx\t", L"\"\tx\t\""},
        {L"Пароль Иванова", L"\"Пароль Иванова\""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteValue(c.in), c.out) << c.in;
}

TEST(UcArgument, QuotesTheCodeOnlyWhenItMust) {
    struct Case { const wchar_t* in; const wchar_t* out; } cases[] = {
        {L"ШифрДопускаБД", L"/UCШифрДопускаБД"},
        {L"", L"/UC\"\""},
        {L"a b", L"/UC\"a b\""},
        {L"a\tb", L"/UC\"a\tb\""},
        {L"a\"b", L"/UC\"a\"\"b\""},
        {L"\"", L"/UC\"\"\"\""},
        {L"code\\", L"/UCcode\\"},
        {L"\" /C X \"", L"/UC\"\"\" /C X \"\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(UcArgument(c.in), c.out) << c.in;
}

TEST(ClientArgs, LockAndUnlock) {
    EXPECT_EQ(LockArgs({L"C:\\Базы\\Торговля", L"Иванов", L"123"}),
              L"enterprise /F \"C:\\Базы\\Торговля\" /N \"Иванов\" /P \"123\" /C ЗавершитьРаботуПользователей");
    EXPECT_EQ(UnlockArgs(L"ШифрДопускаБД", {L"D:\\base", L"Admin", L"p\"w"}),
              L"enterprise /UCШифрДопускаБД /F \"D:\\base\" /N \"Admin\" /P \"p\"\"w\" "
              L"/C РазрешитьРаботуПользователей");
    EXPECT_EQ(UnlockArgs(L"мой код", {L"D:\\base", L"", L""}),
              L"enterprise /UC\"мой код\" /F \"D:\\base\" /N \"\" /P \"\" /C РазрешитьРаботуПользователей");
}

TEST(ClientArgs, DumpCarriesTheCodeRightAfterConfigOnlyWhenLocked) {
    EXPECT_EQ(DumpArgs(false, L"ШифрДопускаБД", L"E:\\Архив\\log.txt", {L"D:\\base", L"Иванов", L""},
                       L"E:\\Архив\\22.12.2026.dt"),
              L"config /Out\"E:\\Архив\\log.txt\" /F \"D:\\base\" /N \"Иванов\" /P \"\" "
              L"/DumpIB \"E:\\Архив\\22.12.2026.dt\"");
    EXPECT_EQ(DumpArgs(true, L"ШифрДопускаБД", L"E:\\log.txt", {L"D:\\base", L"a \"b\"", L"x"},
                       L"E:\\22.12.2026.dt"),
              L"config /UCШифрДопускаБД /Out\"E:\\log.txt\" /F \"D:\\base\" /N \"a \"\"b\"\"\" /P \"x\" "
              L"/DumpIB \"E:\\22.12.2026.dt\"");
}

TEST(ClientArgs, LaunchUsesTheModeAsItIs) {
    EXPECT_EQ(LaunchArgs(L"enterprise", false, L"ШифрДопускаБД", {L"D:\\base", L"Иванов", L"1"}),
              L"enterprise /F \"D:\\base\" /N \"Иванов\" /P \"1\"");
    EXPECT_EQ(LaunchArgs(L"config", true, L"ШифрДопускаБД", {L"D:\\base", L"", L""}),
              L"config /UCШифрДопускаБД /F \"D:\\base\" /N \"\" /P \"\"");
}

// A quoted folder ending in a backslash reads as an escaped quote to a client that splits its
// command line by the C run time's rules.
TEST(ClientArgs, FolderNeverEndsInABackslashAndADriveRootStaysTheRoot) {
    struct Case { const wchar_t* folder; const wchar_t* written; } cases[] = {
        {L"C:\\База\\", L"C:\\База"},
        {L"C:\\База\\\\", L"C:\\База"},
        {L"C:\\База/", L"C:\\База"},
        {L"C:\\", L"C:\\."},
        {L"\\\\srv\\share\\", L"\\\\srv\\share"},
        {L"C:\\База", L"C:\\База"},
    };
    for (const auto& c : cases) {
        const std::wstring expected = std::wstring(L"/F \"") + c.written + L"\" /N";
        EXPECT_NE(LockArgs({c.folder, L"", L""}).find(expected), std::wstring::npos) << c.written;
        EXPECT_NE(DumpArgs(true, L"код", L"E:\\log.txt", {c.folder, L"", L""}, L"E:\\1.dt").find(expected),
                  std::wstring::npos)
            << c.written;
        EXPECT_NE(LaunchArgs(L"config", false, L"", {c.folder, L"", L""}).find(expected), std::wstring::npos) << c.written;
    }
}
