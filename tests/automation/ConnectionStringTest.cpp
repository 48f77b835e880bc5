/*
 * Checks that ConnectionString puts folder, user and password into quoted values.
 */
#include <gtest/gtest.h>

#include "automation/ConnectionString.h"

// Quotes inside a value are doubled, so a password of one quote becomes four in a row.
// Backslashes, semicolons, equals signs and spaces stay as they are, and empty values are still
// written.
TEST(ConnectionString, QuotesEachValueAndDoublesItsQuotes) {
    struct Case { const wchar_t* folder; const wchar_t* user; const wchar_t* password; const wchar_t* out; } cases[] = {
        {L"", L"", L"", LR"(File="";Usr="";Pwd="")"},
        {L"C:\\Base", L"Admin", L"", LR"(File="C:\Base";Usr="Admin";Pwd="")"},
        {L"C:\\", L"a\"b", L"\"", LR"(File="C:\";Usr="a""b";Pwd="""")"},
        {L"D:\\x;y=z", L"u=1;", L"p;w=d", LR"(File="D:\x;y=z";Usr="u=1;";Pwd="p;w=d")"},
        {L"C:\\Базы\\Торговля", L"Администратор", L"пароль \"1\"",
         LR"(File="C:\Базы\Торговля";Usr="Администратор";Pwd="пароль ""1""")"},
        {L" ", L"\"\"", L"  x  ", LR"(File=" ";Usr="""""";Pwd="  x  ")"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConnectionString(c.folder, c.user, c.password), c.out) << c.out;
}
