// What /register-eventlog prints when the registry refuses: want of rights names the way out.
#include <gtest/gtest.h>

#include "base/Text.h"
#include "unattended/EventSource.h"

namespace {

TEST(RegisterRefusalLine, AccessDeniedSaysToStartAsAdministratorOtherReasonsStandAlone) {
    const std::wstring denied = RegisterRefusalLine(ERROR_ACCESS_DENIED, L"Отказано в доступе");
    EXPECT_EQ(denied.rfind(L"Не удалось зарегистрировать источник событий bdadmin81 (раздел реестра HKLM\\SYSTEM\\"
                           L"CurrentControlSet\\Services\\EventLog\\Application\\bdadmin81): Отказано в доступе.",
                           0),
              0u)
        << base::WideToUtf8(denied);
    EXPECT_NE(denied.find(L"нужны права администратора"), std::wstring::npos) << base::WideToUtf8(denied);
    EXPECT_NE(denied.find(L"«Запуск от имени администратора»"), std::wstring::npos) << base::WideToUtf8(denied);

    // Another fault is not a matter of rights: no advice that would send the administrator astray.
    const std::wstring full = RegisterRefusalLine(ERROR_DISK_FULL, L"Недостаточно места на диске");
    EXPECT_EQ(full.find(L"администратора"), std::wstring::npos) << base::WideToUtf8(full);
    EXPECT_NE(full.find(L"Недостаточно места на диске."), std::wstring::npos);
}

} // namespace
