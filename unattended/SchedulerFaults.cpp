/*
 * Turns an HRESULT from the Task Scheduler into a message for the administrator and the exit code
 * of the command. ConnectFault serves failures to reach the service, TaskFault those of an action
 * on one task, and both put the code and the system's text into the message through HresultText.
 */
#include "SchedulerFaults.h"

#include <cwchar>

#include "base/Error.h"

// The code is printed as eight hex digits, such as 0x80070005 for access denied; the system's text
// follows after a dash only when there is one.
std::wstring HresultText(HRESULT hr) {
    wchar_t code[16];
    ::swprintf(code, 16, L"0x%08X", static_cast<unsigned>(hr));
    const std::wstring system = base::SystemMessage(static_cast<DWORD>(hr));
    return system.empty() ? std::wstring(code) : std::wstring(code) + L" — " + system;
}

SchedulerFault ConnectFault(HRESULT hr) {
    return {ScheduleExit::Unreachable,
            L"Планировщик заданий Windows недоступен (" + HresultText(hr) +
                L"): служба «Планировщик заданий» (Schedule) не запущена или не отвечает. Запустите её (services.msc) "
                L"и повторите команду"};
}

// The code decides both the advice and the exit; the action only supplies the verb, and only in
// the access and the general messages. The user may be empty when reading or removing, as the
// callers in ScheduleCommand.cpp pass it.
SchedulerFault TaskFault(HRESULT hr, TaskAction action, const std::wstring& task, const std::wstring& user) {
    const wchar_t* verb = action == TaskAction::Register ? L"зарегистрировать" : action == TaskAction::Remove ? L"удалить" : L"прочитать";
    const std::wstring code = L" (" + HresultText(hr) + L")";
    // HRESULT is signed and failure codes are negative, so the value and the labels are all cast
    // to unsigned to compare as one type.
    switch (static_cast<unsigned>(hr)) {
    case static_cast<unsigned>(E_ACCESSDENIED):
        return {ScheduleExit::AccessDenied,
                L"Нет прав " + std::wstring(verb) + L" задание «" + task + L"»" + code +
                    L": задание от имени другого пользователя или задание, созданное другим пользователем, требует прав "
                    L"администратора. Откройте командную строку от имени администратора («Запуск от имени "
                    L"администратора») и повторите команду"};
    case static_cast<unsigned>(HRESULT_FROM_WIN32(ERROR_NONE_MAPPED)):
        return {ScheduleExit::UnknownUser, L"Пользователь Windows «" + user + L"» не найден" + code +
                                               L": укажите его как ДОМЕН\\имя или КОМПЬЮТЕР\\имя"};
    case static_cast<unsigned>(HRESULT_FROM_WIN32(ERROR_LOGON_FAILURE)):
        return {ScheduleExit::WrongPassword,
                L"Пароль Windows пользователя " + user + L" не подходит" + code +
                    L": задание не зарегистрировано. Повторите команду и введите пароль, с которым этот пользователь "
                    L"входит в Windows"};
    // Shares the exit code of a wrong password, but retyping would not help here, so the advice
    // differs.
    case static_cast<unsigned>(HRESULT_FROM_WIN32(ERROR_ACCOUNT_RESTRICTION)):
        return {ScheduleExit::WrongPassword,
                L"Пользователь " + user + L" не может войти в Windows с этим паролем" + code +
                    L": пустой пароль или ограничение учётной записи. Задайте пользователю пароль и повторите команду"};
    case static_cast<unsigned>(HRESULT_FROM_WIN32(ERROR_LOGON_TYPE_NOT_GRANTED)):
        return {ScheduleExit::Refused,
                L"Пользователю " + user + L" не дано право «Вход в качестве пакетного задания»" + code +
                    L": дайте его в политике безопасности (secpol.msc → Локальные политики → Назначение прав "
                    L"пользователя) и повторите команду"};
    default: break;
    }
    // A missing task folder arrives as path not found, so both codes mean that there is no such
    // task.
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND))
        return {ScheduleExit::NoTask, L"Задания «" + task + L"» нет в планировщике заданий" + code};
    // Any other code keeps its number and system text in the message, so that the cause can still
    // be looked up.
    return {ScheduleExit::Refused, L"Планировщик заданий не дал " + std::wstring(verb) + L" задание «" + task + L"»" + code};
}
