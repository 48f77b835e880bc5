// The one catch at a command's entry: what escapes becomes the code of what the command was doing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Text.h"
#include "unattended/CommandExit.h"

namespace {

TEST(Guarded, WhatEscapesIsToldAndEndsWithTheCodeOfTheStepReached) {
    struct Case {
        const char* name;
        void (*raise)();
        BackupExit exit;
        const wchar_t* told;
    } cases[] = {
        {"a failure of ours", [] { throw base::Exception(L"папка недоступна"); }, BackupExit::NotDumped,
         L"папка недоступна"},
        // A settings fault keeps the code it names, whatever step the command had reached.
        {"a password fault", [] { throw BackupSettingsError(SettingsFault::ClearPassword, L"открытый пароль"); },
         BackupExit::ClearPassword, L"открытый пароль"},
        {"anything else", [] { throw std::runtime_error("boom"); }, BackupExit::NotDumped,
         L"Непредвиденная ошибка программы"},
    };
    for (const Case& c : cases) {
        BackupExit now = BackupExit::Settings;
        std::wstring told;
        const BackupExit exit = Guarded(now, [&](const std::wstring& why) { told = why; }, [&] {
            now = BackupExit::NotDumped; // the step the body had got to
            c.raise();
            return BackupExit::Done;
        });
        EXPECT_EQ(exit, c.exit) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
    }
}

TEST(Guarded, ABodyThatEndsKeepsItsCodeAndATellThatFailsStillGivesTheCode) {
    MailTestExit now = MailTestExit::Settings;
    bool told = false;
    EXPECT_EQ(Guarded(now, [&](const std::wstring&) { told = true; }, [] { return MailTestExit::NotSent; }),
              MailTestExit::NotSent);
    EXPECT_FALSE(told);
    // A settings fault means nothing to /test-mail's codes: the step's own stays.
    EXPECT_EQ(Guarded(now, [](const std::wstring&) { throw std::runtime_error("no console"); },
                      []() -> MailTestExit { throw BackupSettingsError(SettingsFault::NoPassword, L"нет пароля"); }),
              MailTestExit::Settings);
}

} // namespace
