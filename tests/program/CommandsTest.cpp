// The commands without a window: which command lines they take and the codes they give.
#include <gtest/gtest.h>

#include "Paths.h"
#include "base/Text.h"
#include "program/Commands.h"

namespace {

using Args = std::vector<std::wstring>;

TEST(RunCommand, OnlyItsOwnSwitchesAreCommandsAndAWrongLineIsCodeOne) {
    // An empty optional tells the caller that no command was run; a number is the exit code of a
    // command that was.
    EXPECT_EQ(RunCommand({}), std::nullopt) << "no arguments: the window";
    EXPECT_EQ(RunCommand({L"C:\\Базы\\1Cv8.1CD"}), std::nullopt) << "no switch: the window, as ever";
    // Any other switch is a wrong command line, never the window nobody closes under the Task
    // Scheduler; it is journaled beside the settings file the line names.
    e2e::TempFolder folder{L"bdunattended Командная строка"};
    // None of the lines below gets as far as reading settings, and the file is never created. The
    // log is therefore expected under its default name in the folder of the path given.
    const std::wstring file = folder / L"настройки.ini", log = folder / L"bdadmin81-backup.log";
    // Messages quote a switch as it was typed, so the -SET-PASSWORD row expects capitals and the
    // dash. In the row with /base followed by /verify, the second switch is not swallowed as a
    // base name: the name counts as missing.
    struct Case { Args args; const wchar_t* says; } cases[] = {
        {{L"/bakup", file}, L"неизвестный ключ /bakup"},
        {{file, L"/Backup"}, L"ключ /Backup не первый"},
        {{L"/backup", L"-set-password", file}, L"ключ -set-password не первый"},
        {{L"/backup", file, file + L"2"}, L"после /backup ожидается не больше одного файла настроек"},
        {{L"-SET-PASSWORD", file, L"b.ini"}, L"после -SET-PASSWORD ожидается не больше"},
        {{L"/backup", file, L"/base"}, L"после /base ожидается имя базы"},
        {{L"/backup", L"/base", L"/verify", file}, L"после /base ожидается имя базы"},
        {{L"/set-password", file, L"/base", L"А", L"/base", L"Б"}, L"/set-password записывает пароль одной базы"},
        {{L"/register-eventlog", file}, L"после /register-eventlog ничего не ожидается"},
        {{L"/set-password", file, L"/mail", L"/base", L"А"}, L"/set-password записывает один пароль: базы (/base), почты (/mail) или копии (/copy)"},
        {{L"/set-password", file, L"/copy", L"НАС", L"/mail"}, L"/set-password записывает один пароль"},
        {{L"/set-password", file, L"/copy"}, L"после /copy ожидается имя копии"},
        {{L"/check-archive", file, L"/mail"}, L"неизвестный ключ /mail"},
        {{L"/backup", file, L"/mail"}, L"неизвестный ключ /mail"},
        {{L"/test-mail", file, L"/base", L"А"}, L"неизвестный ключ /base"},
        {{L"/test-mail", file, file + L"2"}, L"после /test-mail ожидается не больше одного файла настроек"},
    };
    // The log is deleted before each run, so the text found was written by this row. Without that,
    // the second of the two neighbouring rows about a missing base name would pass on the first
    // one's line.
    for (const auto& c : cases) {
        ::DeleteFileW(log.c_str());
        EXPECT_EQ(RunCommand(c.args), 1) << base::WideToUtf8(c.says);
        const std::wstring written = base::Utf8ToWide(e2e::ReadFileBytes(log));
        // Joining the prefix and the fragment pins the reason to the place right after the colon.
        EXPECT_NE(written.find(std::wstring(L"Неверная командная строка: ") + c.says), std::wstring::npos)
            << base::WideToUtf8(written);
    }
}

// /test-mail prints and journals nothing: a file it cannot use is code 2, one without [Mail] too.
TEST(RunCommand, TestMailWithoutAMailSectionIsCodeTwo) {
    // One path goes through three states: absent, present without the section, and with a section
    // whose keys are given but whose Security=none is refused for a server that is not this
    // computer. The check for the log comes last so that it covers all three runs.
    e2e::TempFolder folder{L"bdunattended Почта"};
    const std::wstring file = folder / L"bdadmin81.ini";
    EXPECT_EQ(RunCommand({L"/test-mail", file}), 2) << "no file";
    e2e::WriteFileUtf8(file, "[Client]\r\n");
    EXPECT_EQ(RunCommand({L"/test-mail", file}), 2) << "no [Mail]";
    e2e::WriteFileUtf8(file, "[Mail]\r\nServer=smtp.firm.ru\r\nFrom=a@firm.ru\r\nTo=b@firm.ru\r\nSecurity=none\r\n");
    EXPECT_EQ(RunCommand({L"/test-mail", file}), 2) << "plain text to another computer";
    EXPECT_FALSE(e2e::PathExists(folder / L"bdadmin81-backup.log"));
}

TEST(RunCommand, BackupWithoutUsableSettingsIsCodeTwoWithItsLineBesideTheFile) {
    e2e::TempFolder folder{L"bdunattended Настройки"};
    // A null content means the file is not created at all. In the last row the bad text stands on
    // the second line, which is the number the message must give.
    struct Case { const char* name; const char* content; const wchar_t* says; } cases[] = {
        {"missing", nullptr, L"не найден"},
        {"no section", "[Client]\r\n", L"нет раздела [Backup]"},
        {"bad line", "[Backup]\r\nэто не ключ\r\n", L"строка 2"},
    };
    // Each row has a settings file of its own, named after the row, but they share one folder and
    // so one log; that is why the log is cleared before each run.
    for (const auto& c : cases) {
        const std::wstring file = folder / base::Utf8ToWide(c.name) + L".ini";
        if (c.content) e2e::WriteFileUtf8(file, c.content);
        const std::wstring log = folder / L"bdadmin81-backup.log";
        ::DeleteFileW(log.c_str());
        // Code 2 stands for settings that cannot be used, apart from code 1 for a wrong command
        // line.
        EXPECT_EQ(RunCommand({L"/backup", file}), 2) << c.name;
        const std::wstring written = base::Utf8ToWide(e2e::ReadFileBytes(log));
        EXPECT_NE(written.find(c.says), std::wstring::npos) << c.name << ": " << base::WideToUtf8(written);
        // The log must hold both the reason and this closing line with the code, so both are
        // looked for in the same text.
        EXPECT_NE(written.find(L"Резервное копирование не выполнено (код 2)"), std::wstring::npos) << c.name;
    }
}

} // namespace
