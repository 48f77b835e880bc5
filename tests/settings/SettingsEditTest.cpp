#include <gtest/gtest.h>

#include "settings/SettingsEdit.h"

TEST(SettingsEdit, PasswordLineReplacedOrAddedAndTheRestKept) {
    struct Case { const char* name; std::wstring before, after; } cases[] = {
        {"replaced", L"[Client]\r\nPermissionCode=1\r\n[Backup]\r\nUser=A\r\n  password = old  \r\nKeep=2\r\n",
         L"[Client]\r\nPermissionCode=1\r\n[Backup]\r\nUser=A\r\nPassword=V\r\nKeep=2\r\n"},
        {"after the header", L"; c\r\n[ Backup ]\r\nUser=A\r\n[Client]\r\nPassword=x\r\n",
         L"; c\r\n[ Backup ]\r\nPassword=V\r\nUser=A\r\n[Client]\r\nPassword=x\r\n"},
        {"section added", L"[Client]\r\nClientExe=C:\\1cv8.exe",
         L"[Client]\r\nClientExe=C:\\1cv8.exe\r\n[Backup]\r\nPassword=V\r\n"},
        {"empty file", L"", L"[Backup]\r\nPassword=V\r\n"},
        {"LF kept", L"[Backup]\nPassword=old\nLog=x\n", L"[Backup]\nPassword=V\nLog=x\n"},
        {"CR kept, header of any case", L"[BACKUP]\rLog=x\r", L"[BACKUP]\rPassword=V\rLog=x\r"},
        {"header last, no line end", L"[Backup]", L"[Backup]\r\nPassword=V\r\n"},
        {"Cyrillic around", L"[Backup]\r\nInfobase=D:\\Базы\r\n", L"[Backup]\r\nPassword=V\r\nInfobase=D:\\Базы\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithBackupPassword(c.before, L"V"), c.after) << c.name;
}
