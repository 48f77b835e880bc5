/*
 * Registers or removes the nightly task of one settings file and prints the outcome to the
 * console. Schedule first proves that the passwords in the file can be read, then settles the
 * account, then connects to the scheduler; only after that is the Windows password asked and the
 * task registered and read back. Scheduler errors are turned into a printed line and an exit code
 * through Told. Both commands get the task's name from TaskNameOf with the settings file, so the
 * same file must be given to remove what was registered.
 */
#include "ScheduleCommand.h"

#include <optional>

#include "CommandSettings.h"
#include "Console.h"
#include "LogonPasswordWindow.h"
#include "NightTask.h"
#include "SchedulerFaults.h"
#include "StatusLine.h"
#include "TaskUser.h"
#include "mail/MailSettings.h"
#include "scheduler/TaskScheduler.h"
#include "scheduler/TaskXml.h"
#include "settings/Protect.h"

namespace {

// GetModuleFileNameW returns the full buffer size when the path did not fit, so a result equal to
// the size means cut off: the buffer doubles, 260 to 520 and so on, and the call is repeated. A
// smaller result excludes the terminating null and is the exact length to keep.
std::wstring ExePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) return path.substr(0, n);
        path.resize(path.size() * 2);
    }
}

// A [Mail] password this user cannot decrypt would fail every night's letter, unseen.
std::optional<std::wstring> UnreadableMailPassword(const SettingsFileValues& values, const std::wstring& file) {
    const std::optional<SettingValue>& password = values.mail.password;
    // Only a protected password depends on who decrypts it; with none, or one not protected, there
    // is nothing to try.
    if (!password || !IsProtected(password->text)) return std::nullopt;
    try {
        // The decrypted text is dropped: what counts is whether the call raises.
        UnprotectPassword(password->text);
        return std::nullopt;
    } catch (const base::Exception& e) {
        return L"Ошибка в файле настроек \"" + file + L"\", строка " + std::to_wstring(password->line) + L": " +
               e.Message() + L"; пароль почты ([Mail]) записан другим пользователем Windows или на другом компьютере: "
               L"запишите его командой bdadmin81.exe /set-password \"" + file + L"\" /mail";
    }
}

// The quotes come out with a backslash before them because the result sits inside the quoted
// command that runas takes as one argument: C:\a.ini becomes \"C:\a.ini\". Plain quotes would end
// that outer argument early.
std::wstring Quoted(const std::wstring& s) { return L"\\\"" + s + L"\\\""; }

// The text gives two runas commands, and their order matters: the passwords must first be written
// again as the task's user, since /schedule run as that user tries to decrypt them before it
// registers anything.
std::wstring OtherUserRefusal(const WindowsUser& task, const WindowsUser& me, const std::wstring& file) {
    const std::wstring exe = ExePath();
    return L"Задание не зарегистрировано: пароли в файле настроек расшифровывает только тот пользователь Windows, "
           L"который их записал, а задание от имени " + task.name + L" запускает не он (команду выполняет " + me.name +
           L"). Запишите пароли и зарегистрируйте задание от имени " + task.name +
           L": runas /user:" + task.name + L" \"" + Quoted(exe) + L" /set-password " + Quoted(file) +
           L"\" (и /set-password ... /mail, /copy, если они есть), затем runas /user:" + task.name + L" \"" +
           Quoted(exe) + L" /schedule " + Quoted(file) + L"\"";
}

// Both parts are padded to two digits, so 2 and 5 give "02:05"; eight characters hold that with
// its terminating null.
std::wstring Clock(WORD hour, WORD minute) {
    wchar_t text[8];
    ::swprintf(text, 8, L"%02u:%02u", hour, minute);
    return text;
}

// Hours and minutes are each left out when zero, and the space appears only between two parts: 150
// gives "2 ч 30 мин", 120 gives "2 ч", 45 gives "45 мин".
std::wstring LimitText(unsigned minutes) {
    return (minutes >= 60 ? std::to_wstring(minutes / 60) + L" ч" : L"") +
           (minutes % 60 ? (minutes >= 60 ? L" " : L"") + std::to_wstring(minutes % 60) + L" мин" : L"");
}

// What the scheduler says of the task, each field as far as it answers.
void PrintRegistered(TaskScheduler& scheduler, const std::wstring& name, Console& console) {
    std::optional<RegisteredTask> task;
    try {
        task = scheduler.Find(name);
    } catch (const base::SystemError& e) {
        // By now the task is registered, so a failed read is only printed; Schedule still returns
        // Done.
        console.Line(TaskFault(static_cast<HRESULT>(e.Code()), TaskAction::Read, name, L"").text);
        return;
    }
    if (!task) {
        console.Line(L"Планировщик заданий не находит задание «" + name + L"» после регистрации");
        return;
    }
    console.Line(L"Планировщик заданий читает задание так:");
    console.Line(L"  расписание: " + (task->start ? L"каждый день в " + Clock(task->start->wHour, task->start->wMinute) +
                                                        L", начиная с " + MinuteText(*task->start)
                                                  : std::wstring(L"не прочитано")));
    console.Line(L"  пользователь: " + (task->user.empty() ? std::wstring(L"не прочитан") : task->user) +
                 (task->enabled ? L"" : L" (задание отключено)"));
    // A run without a known result prints its time alone, and no run at all prints its own words.
    console.Line(L"  последний запуск: " + (task->lastRun ? MinuteText(*task->lastRun) +
                                                               (task->lastResult ? L", код завершения " +
                                                                                       std::to_wstring(*task->lastResult)
                                                                                 : std::wstring())
                                                         : std::wstring(L"не было")));
    console.Line(L"  следующий запуск: " + (task->nextRun ? MinuteText(*task->nextRun) : std::wstring(L"планировщик не сообщает")));
}

ScheduleExit Told(const SchedulerFault& fault, Console& console) {
    console.Line(fault.text);
    return fault.exit;
}

ScheduleExit Schedule(const ScheduleRequest& r, Console& console) {
    const SettingsFileValues values = CommandSettings(r.file);
    // Every password read as the user who will run the task: one it could not read fails every night.
    std::vector<BaseBackup> bases;
    try {
        bases = BasesToBackUp(values, r.file);
    } catch (const BackupSettingsError& e) {
        console.Line(e.Message());
        // Every other settings fault is explained by its own message and ends as Settings; only an
        // unreadable password gets the further line and its own code.
        if (e.Fault() != SettingsFault::UnreadablePassword) return ScheduleExit::Settings;
        console.Line(L"Задание не зарегистрировано: ночью этот пароль не расшифровался бы");
        return ScheduleExit::UnreadablePasswords;
    }
    if (const std::optional<std::wstring> why = UnreadableMailPassword(values, r.file)) {
        console.Line(*why);
        return ScheduleExit::UnreadablePasswords;
    }
    // The result is not kept: the call is here for what it may raise about the [Mail] section,
    // before a task exists that would depend on it.
    MailSettingsOf(values, r.file);

    const WindowsUser me = CurrentWindowsUser();
    WindowsUser user = me;
    // An empty name leaves the task with the user running the command.
    if (!r.user.empty()) {
        const std::optional<WindowsUser> named = WindowsUserNamed(r.user);
        if (!named)
            return Told(TaskFault(HRESULT_FROM_WIN32(ERROR_NONE_MAPPED), TaskAction::Register, L"", r.user), console);
        // The passwords above were decrypted as the current user, which proves nothing for another
        // account, so a different user is refused. SameUser compares identifiers, so another
        // spelling of the current user's name passes.
        if (!SameUser(*named, me)) {
            console.Line(OtherUserRefusal(*named, me, r.file));
            return ScheduleExit::UnreadablePasswords;
        }
        // From here on the name is the one WindowsUserNamed returned, not the spelling typed after
        // /user.
        user = *named;
    }
    SYSTEMTIME today;
    ::GetLocalTime(&today);
    const TaskPlan plan = NightTaskOf(bases, ExePath(), r.file, user.name, r.hour, r.minute, today);
    const std::wstring name = TaskNameOf(r.file);

    // Reached before the password is asked: nobody types one for a scheduler that is not there.
    std::optional<TaskScheduler> scheduler;
    try {
        // The optional lets the scheduler object be built inside the try and still live for
        // Register and PrintRegistered below.
        scheduler.emplace();
    } catch (const base::SystemError& e) {
        return Told(ConnectFault(static_cast<HRESULT>(e.Code())), console);
    }
    // Declared outside the inner braces so that it outlives the window, which is destroyed before
    // the scheduler is called.
    SecretText password;
    {
        LogonPasswordWindow window(user.name, name);
        if (!window.Run(password)) {
            console.Line(L"Задание «" + name + L"» не зарегистрировано: пароль Windows не введён");
            return ScheduleExit::Cancelled;
        }
    }
    try {
        scheduler->Register(name, TaskXml(plan), user.name, password.Text());
    } catch (const base::SystemError& e) {
        // Wiped as soon as Register is over, here before the fault is told and below before the
        // success is printed.
        password.Wipe();
        return Told(TaskFault(static_cast<HRESULT>(e.Code()), TaskAction::Register, name, user.name), console);
    }
    password.Wipe();
    console.Line(L"Задание «" + name + L"» зарегистрировано: каждый день в " + Clock(r.hour, r.minute) + L" от имени " +
                 user.name + L" (с сохранённым паролем, и когда пользователь не вошёл в систему): \"" + plan.exe +
                 L"\" /backup \"" + r.file + L"\"; предел времени " + LimitText(plan.limitMinutes));
    // Asks the scheduler afresh, so the administrator sees what it stored and not what was sent to
    // it.
    PrintRegistered(*scheduler, name, console);
    return ScheduleExit::Done;
}

ScheduleExit Unschedule(const std::wstring& file, Console& console) {
    const std::wstring name = TaskNameOf(file);
    std::optional<TaskScheduler> scheduler;
    try {
        scheduler.emplace();
    } catch (const base::SystemError& e) {
        return Told(ConnectFault(static_cast<HRESULT>(e.Code())), console);
    }
    try {
        // A task that is not there is an answer, not an error: Remove returns false and the
        // command ends as NoTask.
        if (!scheduler->Remove(name)) {
            console.Line(L"Задания «" + name + L"» нет в планировщике заданий: удалять нечего");
            return ScheduleExit::NoTask;
        }
    } catch (const base::SystemError& e) {
        return Told(TaskFault(static_cast<HRESULT>(e.Code()), TaskAction::Remove, name, L""), console);
    }
    console.Line(L"Задание «" + name + L"» удалено из планировщика заданий");
    return ScheduleExit::Done;
}

} // namespace

ScheduleExit RunScheduleCommand(const ScheduleRequest& request) {
    Console console;
    ScheduleExit now = ScheduleExit::Settings; // until the settings are read and checked
    return Guarded(now, [&](const std::wstring& why) { console.Line(why); }, [&] { return Schedule(request, console); });
}

ScheduleExit RunUnscheduleCommand(const std::wstring& file) {
    Console console;
    // Unschedule loads no settings, so the starting code is Refused and not Settings.
    ScheduleExit now = ScheduleExit::Refused;
    return Guarded(now, [&](const std::wstring& why) { console.Line(why); }, [&] { return Unschedule(file, console); });
}
