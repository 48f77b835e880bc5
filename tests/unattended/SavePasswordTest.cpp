// The password of /set-password written into the settings file.
#include <gtest/gtest.h>

#include "Paths.h"
#include "base/Error.h"
#include "settings/Protect.h"
#include "settings/Settings.h"
#include "unattended/PasswordStore.h"

namespace {

TEST(SavePassword, WritesItProtectedAndReadsBackForThisUser) {
    e2e::TempFolder folder{L"bdunattended Пароль"};
    const std::wstring file = folder / L"bdadmin81.ini";
    e2e::WriteFileUtf8(file, "[Client]\r\nPermissionCode=код\r\n");
    SavePassword(file, L"пароль \"1\"");
    const std::string text = e2e::ReadFileBytes(file);
    EXPECT_EQ(text.find("пароль"), std::string::npos) << "never in the clear";
    const SettingsFileValues values = ParseSettingsValues(text, file);
    ASSERT_TRUE(values.backup.password);
    EXPECT_EQ(UnprotectPassword(values.backup.password->text), L"пароль \"1\"");
    EXPECT_EQ(text.rfind("[Client]\r\nPermissionCode=код\r\n", 0), 0u) << "the rest of the file as it was";
}

TEST(SavePassword, MalformedFileIsRefusedAndLeftByteForByte) {
    e2e::TempFolder folder{L"bdunattended Пароль"};
    const std::wstring file = folder / L"bdadmin81.ini";
    const std::string bad = "[Backup]\r\nInfobase=D:\\База\r\nInfobase=D:\\Другая\r\n";
    e2e::WriteFileUtf8(file, bad);
    EXPECT_THROW(SavePassword(file, L"секрет"), base::Exception);
    EXPECT_EQ(e2e::ReadFileBytes(file), bad);
}

// /set-password /mail: into [Mail] only, its own line replaced; a file without [Mail] is left as
// it was (the section's other keys must be written first).
TEST(SavePassword, MailPasswordIntoTheMailSectionOnly) {
    e2e::TempFolder folder{L"bdunattended Почта"};
    const std::wstring file = folder / L"bdadmin81.ini";
    const std::string without = "[Backup]\r\nPassword=dpapi:AAAA\r\n";
    e2e::WriteFileUtf8(file, without);
    EXPECT_THROW(SavePassword(file, L"почта", {{}, true}), base::Exception);
    EXPECT_EQ(e2e::ReadFileBytes(file), without);

    e2e::WriteFileUtf8(file, without + "[mail]\r\nServer=smtp.example.ru\r\nPassword=старый\r\nUser=u\r\n");
    SavePassword(file, L"пароль почты", {{}, true});
    const SettingsFileValues values = ParseSettingsValues(e2e::ReadFileBytes(file), file);
    ASSERT_TRUE(values.mail.password);
    EXPECT_EQ(values.mail.password->line, 5u) << "its own line replaced";
    EXPECT_EQ(UnprotectPassword(values.mail.password->text), L"пароль почты");
    EXPECT_EQ(values.backup.password->text, L"dpapi:AAAA") << "the backup's kept";
}

} // namespace
