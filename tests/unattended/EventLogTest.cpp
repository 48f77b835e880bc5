// The event a /backup run leaves: its type and ID by the exit code, and the base's name in it.
#include <gtest/gtest.h>

#include "base/Text.h"
#include "unattended/EventLog.h"

namespace {

TEST(EventKindOf, DoneIsInformationSomeoneElsesLockAWarningAnyOtherCodeAnError) {
    struct Case { BackupExit exit; WORD type; DWORD id; } cases[] = {
        {BackupExit::Done, EVENTLOG_INFORMATION_TYPE, 1000},
        {BackupExit::CommandLine, EVENTLOG_ERROR_TYPE, 1001},
        {BackupExit::NoInfobase, EVENTLOG_ERROR_TYPE, 1006},
        {BackupExit::NotUnlocked, EVENTLOG_ERROR_TYPE, 1012},
        // The dump is made, yet users stay out until someone acts: neither fine nor failed.
        {BackupExit::LockedByOthers, EVENTLOG_WARNING_TYPE, 1015},
        {BackupExit::BaseBusy, EVENTLOG_ERROR_TYPE, 1016},
    };
    for (const Case& c : cases) {
        const EventKind kind = EventKindOf(c.exit);
        EXPECT_EQ(kind.type, c.type) << static_cast<int>(c.exit);
        EXPECT_EQ(kind.id, c.id) << static_cast<int>(c.exit);
    }
}

TEST(BaseDisplayName, IsTheFolderNameAndAWholeRootOrNothingStaysAsGiven) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"D:\\Базы\\Бухгалтерия", L"Бухгалтерия"},
        {L"D:\\Базы\\Бухгалтерия\\", L"Бухгалтерия"},
        {L"\\\\server\\share\\Зарплата", L"Зарплата"},
        {L"D:\\", L"D:\\"},
        {L"", L""},
    };
    for (const auto& [folder, name] : cases) EXPECT_EQ(BaseDisplayName(folder), name) << base::WideToUtf8(folder);
}

} // namespace
