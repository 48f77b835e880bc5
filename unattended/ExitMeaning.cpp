/*
 * Turns a run's exit code into a Russian phrase that can be read without a table of codes;
 * NightLetter sets it beside the number in its letter.
 */
#include "ExitMeaning.h"

// The phrases start in lower case and carry no full stop, because the letter puts "Код завершения
// N: " before them and the stop after.
std::wstring ExitMeaning(BackupExit exit) {
    switch (exit) {
    case BackupExit::Done: return L"выгрузка сделана и проверена";
    case BackupExit::CommandLine: return L"неверная командная строка";
    case BackupExit::Settings: return L"ошибка в файле настроек";
    case BackupExit::NoPassword: return L"пароль не задан";
    case BackupExit::ClearPassword: return L"пароль записан открытым текстом";
    case BackupExit::UnreadablePassword:
        return L"пароль не расшифровывается (записан другим пользователем Windows или на другом компьютере)";
    case BackupExit::NoInfobase: return L"информационная база не найдена или её папка недоступна";
    case BackupExit::NoArchive: return L"папку архива, папку пробной загрузки или пробную базу в ней не удалось создать";
    case BackupExit::ClientNotStarted: return L"клиент 1С:Предприятия не запустился";
    case BackupExit::ClientTimedOut: return L"запуск клиента не завершился за Timeout и был остановлен";
    case BackupExit::NotLocked: return L"блокировка не установлена";
    case BackupExit::NotDumped: return L"выгрузка не выполнена";
    case BackupExit::NotUnlocked: return L"база осталась заблокированной этим запуском";
    case BackupExit::OldDumpsKept: return L"старые выгрузки не удалось удалить";
    case BackupExit::NotLoadable: return L"выгрузка не загружается в пробную базу";
    // Unlike NotUnlocked, the lock left behind here is not this run's own, and the dump exists.
    case BackupExit::LockedByOthers:
        return L"выгрузка сделана, но база заблокирована не этим запуском и осталась заблокированной";
    case BackupExit::BaseBusy: return L"с базой работает другая операция программы; ничего не сделано";
    }
    // Reached by a value without a case above, such as BackupExit::Cancelled: the reader still
    // gets the number.
    return L"код " + std::to_wstring(static_cast<int>(exit));
}
