#include <gtest/gtest.h>

#include "Paths.h"
#include "client/SettingsEdit.h"
#include "base/Error.h"

TEST(SettingsEdit, PasswordLineReplacedOrAddedAndTheRestKept) {
    struct Case { const char* name; std::string before, after; } cases[] = {
        {"replaced", "[Client]\r\nPermissionCode=1\r\n[Backup]\r\nUser=A\r\n  password = old  \r\nKeep=2\r\n",
         "[Client]\r\nPermissionCode=1\r\n[Backup]\r\nUser=A\r\nPassword=V\r\nKeep=2\r\n"},
        {"after the header", "; c\r\n[ Backup ]\r\nUser=A\r\n[Client]\r\nPassword=x\r\n",
         "; c\r\n[ Backup ]\r\nPassword=V\r\nUser=A\r\n[Client]\r\nPassword=x\r\n"},
        {"section added", "[Client]\r\nClientExe=C:\\1cv8.exe",
         "[Client]\r\nClientExe=C:\\1cv8.exe\r\n[Backup]\r\nPassword=V\r\n"},
        {"empty file", "", "[Backup]\r\nPassword=V\r\n"},
        {"LF and BOM kept", "\xEF\xBB\xBF[Backup]\nPassword=old\nLog=x\n", "\xEF\xBB\xBF[Backup]\nPassword=V\nLog=x\n"},
        {"header last, no line end", "[Backup]", "[Backup]\r\nPassword=V\r\n"},
        {"Cyrillic around", "[Backup]\r\nInfobase=D:\\Базы\r\n", "[Backup]\r\nPassword=V\r\nInfobase=D:\\Базы\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithBackupPassword(c.before, L"V"), c.after) << c.name;
}

TEST(SettingsEdit, ReplaceLeavesTheNewTextAndNoScratchFile) {
    e2e::TempFolder dir{L"bdclient настройки"};
    const std::wstring file = dir / L"bdadmin81.ini";
    e2e::WriteFileUtf8(file, "old");
    ReplaceFileText(file, "new text");
    EXPECT_EQ(e2e::ReadFileBytes(file), "new text");
    EXPECT_FALSE(e2e::PathExists(file + L".new"));
    EXPECT_THROW(ReplaceFileText(dir / L"нет\\bdadmin81.ini", "x"), base::SystemError);
}
