/*
 * Pins how a command line is cut into tokens, with tables that pair an input with the exact tokens
 * expected. One test gives whole lines to SplitTokens, the other gives ArgumentsOf lines that
 * begin with a program name, which must be dropped. Each check prints its input on failure, so the
 * row can be found.
 */
#include <gtest/gtest.h>

#include "standins/infobase/CommandLine.h"

using Tokens = std::vector<std::wstring>;

TEST(CommandLine, SplitsTheOneCWay) {
    struct Case { const wchar_t* in; Tokens out; } cases[] = {
        {L"", {}},
        {L"   \t ", {}},
        {L"config /F x", {L"config", L"/F", L"x"}},
        {L"a\t\tb  c", {L"a", L"b", L"c"}},
        {L"\"C:\\Base 1\"", {L"C:\\Base 1"}},
        {L"\"a\"\"b\"", {L"a\"b"}},                 // "" inside quotes is one quote
        {L"\"buh\"\"2\" x", {L"buh\"2", L"x"}},
        {L"\"\"\"\"", {L"\""}},
        {L"/UC\"a b\"", {L"/UCa b"}},                // quoted section inside a token
        {L"/Out\"C:\\x\\log.txt\" /F", {L"/OutC:\\x\\log.txt", L"/F"}},
        {L"\"C:\\\" /N u", {L"C:\\", L"/N", L"u"}},  // backslash before a quote is not special
        {L"a\\\\\"b c\"", {L"a\\\\b c"}},
        {L"/P \"\" /C x", {L"/P", L"", L"/C", L"x"}}, // empty value
        {L"\"\"", {L""}},
        {L"/N \"Администратор\" /P \"Пароль 1\"", {L"/N", L"Администратор", L"/P", L"Пароль 1"}},
        {L"\"open end", {L"open end"}},
        {L"\"a\tb\"\tc", {L"a\tb", L"c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(standin::SplitTokens(c.in), c.out) << c.in;
}

// The program token ends at its closing quote even when no blank follows: "C:\Program
// Files\1cv8.exe"config still gives config, where SplitTokens would join both parts into one
// token.
TEST(CommandLine, SkipsTheProgramToken) {
    struct Case { const wchar_t* in; Tokens out; } cases[] = {
        {L"1cv8.exe config", {L"config"}},
        {L"\"C:\\Program Files\\1cv8.exe\" config /F \"x y\"", {L"config", L"/F", L"x y"}},
        {L"\"C:\\Program Files\\1cv8.exe\"config", {L"config"}},
        {L"  1cv8", {}},
        {L"\"C:\\Program Files\\1cv8.exe\"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(standin::ArgumentsOf(c.in), c.out) << c.in;
}
