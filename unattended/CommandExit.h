#pragma once
// The one catch at a command's entry: whatever its body raises becomes the command's code, told
// first in the command's own words (console or journal). Nothing escapes into wWinMain, where the
// runtime's abort would end the run with a code of its own (3, which /backup gives a missing password).
#include <exception>
#include <new>
#include <string>

#include "base/Error.h"
#include "settings/BackupSettings.h"
#include "ops/BackupExit.h"

// What /test-mail ends with: its 2 and 3 are its own, not those of /backup.
enum class MailTestExit : int { Sent = 0, Settings = 2, NotSent = 3 };
// What /register-eventlog ends with.
enum class RegisterExit : int { Registered = 0, Refused = 2 };

// What /schedule and /unschedule end with: each fault of the Task Scheduler a code of its own.
enum class ScheduleExit : int {
    Done = 0,
    Settings = 2,
    Cancelled = 18,            // the password window closed without a password
    Unreachable = 21,          // the Task Scheduler service does not answer
    AccessDenied = 22,         // registering (for another user, or over a task of others) needs elevation
    UnknownUser = 23,          // no such Windows user
    WrongPassword = 24,        // the Windows password does not log the user on
    UnreadablePasswords = 25,  // a password of the file its user cannot decrypt, or another user's task
    NoTask = 26,               // nothing to remove
    Refused = 27,              // any other refusal of the Task Scheduler
};
// What /status ends with: 0 only when every base has a proven dump younger than its MaxAge.
enum class StatusExit : int { Safe = 0, Settings = 2, NotSafe = 20 };

constexpr int ExitCode(MailTestExit exit) noexcept { return static_cast<int>(exit); }
constexpr int ExitCode(ScheduleExit exit) noexcept { return static_cast<int>(exit); }
constexpr int ExitCode(StatusExit exit) noexcept { return static_cast<int>(exit); }
constexpr int ExitCode(RegisterExit exit) noexcept { return static_cast<int>(exit); }

// A settings file the run cannot go on with has the code its fault names.
inline BackupExit ExitOfEscape(const BackupSettingsError& e, BackupExit) { return ExitOf(e.Fault()); }
template <class Exit>
Exit ExitOfEscape(const BackupSettingsError&, Exit now) { return now; }

// Runs body, which returns the command's exit. When it raises, tell gets the reason and the command
// ends with `now`: the code of what the body was doing (it may move it on as it goes).
template <class Exit, class Tell, class Body>
Exit Guarded(Exit& now, Tell&& tell, Body&& body) noexcept {
    std::wstring why;
    try {
        return body();
    } catch (const BackupSettingsError& e) {
        now = ExitOfEscape(e, now);
        why = e.Message();
    } catch (const base::Exception& e) {
        why = e.Message();
    } catch (const std::bad_alloc&) {
        why = L"Недостаточно памяти";
    } catch (...) {
        why = L"Непредвиденная ошибка программы";
    }
    try {
        tell(why);
    } catch (...) {
        // Nowhere to tell it: the code still says what failed.
    }
    return now;
}
