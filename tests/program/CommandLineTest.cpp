// The command line taken apart once: each command with its fields, full file names, and the
// faults with the file they are journaled beside and whether they count as a failed night.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>

#include "base/Text.h"
#include "settings/Settings.h"
#include "program/CommandLine.h"

namespace command {

// Readable failures: gtest prints each alternative of the variant through these.
std::string Text(const std::wstring& s) {
    // The quotes make an empty field show as "" in a failure, where the bare value would leave a
    // gap that is easy to miss.
    std::string quoted = "\"";
    quoted += base::WideToUtf8(s);
    return quoted += '"';
}
// gtest finds these overloads by argument-dependent lookup, so they have to stay in the namespace
// of the structs they print. Moved to the anonymous namespace below, they would no longer be
// picked up and a failure would show raw bytes.
void PrintTo(const Backup& v, std::ostream* os) {
    *os << "file " << Text(v.file) << " bases";
    for (const auto& b : v.bases) *os << " " << Text(b);
}
void PrintTo(const SetPassword& v, std::ostream* os) {
    *os << "file " << Text(v.file) << " base " << Text(v.base) << " mail " << v.mail << " copy " << Text(v.copy);
}
void PrintTo(const Verify& v, std::ostream* os) { *os << "dump " << Text(v.dump) << " file " << Text(v.file); }
void PrintTo(const TestMail& v, std::ostream* os) { *os << "file " << Text(v.file); }
// No width or fill is set, so a minute below ten prints without its leading zero.
void PrintTo(const Schedule& v, std::ostream* os) {
    *os << "file " << Text(v.file) << " at " << v.hour << ":" << v.minute << " user " << Text(v.user);
}
void PrintTo(const Unschedule& v, std::ostream* os) { *os << "file " << Text(v.file); }
void PrintTo(const CheckArchive& v, std::ostream* os) {
    *os << "file " << Text(v.file) << " bases";
    for (const auto& b : v.bases) *os << " " << Text(b);
}
void PrintTo(const Status& v, std::ostream* os) {
    *os << "file " << Text(v.file) << " bases";
    for (const auto& b : v.bases) *os << " " << Text(b);
}
// The flag prints as 1 or 0, since the stream is not switched to boolalpha.
void PrintTo(const Fault& v, std::ostream* os) {
    *os << "why " << Text(v.why) << " file " << Text(v.file) << " night " << v.night;
}

} // namespace command

namespace {

using Args = std::vector<std::wstring>;

std::wstring CurrentFolder() {
    wchar_t folder[MAX_PATH];
    const DWORD n = ::GetCurrentDirectoryW(MAX_PATH, folder);
    std::wstring text(folder, n);
    if (text.back() != L'\\') text += L'\\';
    return text;
}

TEST(ParseCommandLine, EachCommandWithItsFields) {
    using namespace command;
    // The parser is expected to put the path from SettingsFilePath() wherever a line names no
    // settings file. The other two paths are absolute, so they must come back unchanged.
    const std::wstring own = SettingsFilePath(), file = L"C:\\Настройки ночи\\b.ini", dump = L"D:\\Архив\\база.dt";
    // The rows mix / with -, and upper with lower case, because switches match either way while
    // values keep their spelling. A settings file may stand before or after the other switches.
    // For /verify the first bare argument is the dump and the second the settings file, so a lone
    // one leaves the settings at their default. A schedule without /at means 2:00, and 3:05 shows
    // that an hour may have one digit.
    struct Case { Args args; Command want; } cases[] = {
        {{}, Window{}},
        {{L"C:\\Базы\\1Cv8.1CD", L"второй"}, Window{}},
        {{L"/backup"}, Backup{own, {}}},
        {{L"-BACKUP", file, L"/base", L"Бухгалтерия", L"-Base", L"Склад"}, Backup{file, {L"Бухгалтерия", L"Склад"}}},
        {{L"/backup", L"/base", L"Склад", file}, Backup{file, {L"Склад"}}},
        {{L"/backup", L"ночь.ini"}, Backup{CurrentFolder() + L"ночь.ini", {}}},
        {{L"/set-password"}, SetPassword{own, L"", false}},
        {{L"/Set-Password", file, L"/base", L"Склад"}, SetPassword{file, L"Склад", false}},
        {{L"-set-password", L"/MAIL", file}, SetPassword{file, L"", true}},
        {{L"/set-password", file, L"/copy", L"НАС"}, SetPassword{file, L"", false, L"НАС"}},
        {{L"/check-archive"}, CheckArchive{own}},
        {{L"/Check-Archive", file, L"/base", L"Склад", L"/base", L"Касса"}, CheckArchive{file, {L"Склад", L"Касса"}}},
        {{L"/verify", dump}, Verify{dump, own}},
        {{L"/verify", L"база.dt", file}, Verify{CurrentFolder() + L"база.dt", file}},
        {{L"/test-mail"}, TestMail{own}},
        {{L"-Test-Mail", file}, TestMail{file}},
        {{L"/register-eventlog"}, RegisterEventLog{}},
        {{L"/schedule"}, Schedule{own, 2, 0, L""}},
        {{L"/Schedule", file, L"/at", L"3:05", L"/USER", L"ОФИС\\Бухгалтер"}, Schedule{file, 3, 5, L"ОФИС\\Бухгалтер"}},
        {{L"/schedule", L"-at", L"23:59", file}, Schedule{file, 23, 59, L""}},
        {{L"/unschedule", file}, Unschedule{file}},
        {{L"/status"}, Status{own, {}}},
        {{L"/status", file, L"/base", L"Склад", L"/base", L"Касса"}, Status{file, {L"Склад", L"Касса"}}},
    };
    // Comparing whole variants checks the alternative and its fields together: a right file under
    // the wrong command still fails.
    for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args), c.want);
}

// The texts themselves are the acceptance tests' (CommandLine, Commands); here: which line is a
// fault, beside which file it is journaled, and whether it is a failed night.
TEST(ParseCommandLine, FaultsNameTheirFileAndWhetherTheNightFailed) {
    const std::wstring own = SettingsFilePath(), file = L"C:\\Настройки ночи\\b.ini", dump = L"D:\\Архив\\база.dt";
    // A fault is a failed night when the line begins with /backup, has it in the wrong place after
    // a file, or begins with an unknown switch; lines that begin with another known command are
    // not. The file is found even when it follows the mistake, as in the row with two /base, and
    // of two files the first is taken. A lone dump after /verify is not a settings file, so that
    // row expects the default. Where both the time 25:00 and the switch /zip are wrong, /zip is
    // the one reported.
    struct Case { Args args; const wchar_t* says; std::wstring file; bool night; } cases[] = {
        {{L"/bakup", file}, L"неизвестный ключ /bakup", file, true},
        {{file, L"/Backup"}, L"ключ /Backup не первый", file, true},
        {{L"/backup", L"/base", L"Склад", L"/zip"}, L"неизвестный ключ /zip", own, true},
        {{L"/backup", file, L"/base"}, L"после /base ожидается имя базы", file, true},
        {{L"/backup", file, L"/base", L""}, L"после /base ожидается имя базы", file, true},
        {{L"/backup", file, file + L"2"}, L"после /backup ожидается не больше одного файла", file, true},
        {{L"/set-password", L"/base", L"А", L"/base", L"Б", file}, L"записывает пароль одной базы", file, false},
        {{L"/set-password", file, L"/mail", L"/base", L"А"}, L"а не оба сразу", file, false},
        {{L"/verify"}, L"после /verify ожидается файл выгрузки", own, false},
        {{L"/verify", dump, file, L"третий"}, L"не больше одного файла настроек", file, false},
        {{L"/verify", dump, L"/base", L"А"}, L"неизвестный ключ /base", own, false},
        {{L"/test-mail", file, L"/mail"}, L"неизвестный ключ /mail", file, false},
        {{L"/register-eventlog", L"/backup"}, L"ключ /backup не первый", own, false},
        {{L"/schedule", file, L"/at", L"24:00"}, L"ЧЧ:ММ от 00:00 до 23:59, а не 24:00", file, false},
        {{L"/schedule", file, L"/at", L"2:5"}, L"а не 2:5", file, false},
        {{L"/schedule", file, L"/at", L"02:00", L"/at", L"03:00"}, L"/at задаётся не больше одного раза", file, false},
        {{L"/schedule", file, L"/user"}, L"после /user ожидается пользователь", file, false},
        {{L"/schedule", L"/at", L"25:00", L"/user", L"u", L"/zip"}, L"неизвестный ключ /zip", own, false},
        {{L"/schedule", file, L"/base", L"А"}, L"неизвестный ключ /base", file, false},
        {{L"/unschedule", file, L"/at", L"02:00"}, L"неизвестный ключ /at", file, false},
        {{L"/status", file, L"/user", L"А"}, L"неизвестный ключ /user", file, false},
        {{L"/status", file, file + L"2"}, L"не больше одного файла настроек", file, false},
    };
    for (const auto& c : cases) {
        const Command got = ParseCommandLine(c.args);
        // get_if gives null for any other alternative, so the ASSERT below must come before the
        // pointer is used. It prints what was parsed instead.
        const auto* fault = std::get_if<command::Fault>(&got);
        ASSERT_NE(fault, nullptr) << base::WideToUtf8(c.says) << ": " << testing::PrintToString(got);
        // A fragment is looked for, so the rest of the sentence can be reworded without touching
        // these rows.
        EXPECT_NE(fault->why.find(c.says), std::wstring::npos) << base::WideToUtf8(fault->why);
        EXPECT_EQ(fault->file, c.file) << base::WideToUtf8(c.says);
        EXPECT_EQ(fault->night, c.night) << base::WideToUtf8(c.says);
    }
}

} // namespace
