/*
 * Works out a nightly task's time limit and description and packs them, with the caller's program,
 * user and start time, into a TaskPlan.
 */
#include "NightTask.h"

#include <cmath>

// One base with lock and restore at a timeout of 600000 ms: 5 runs of 10 minutes are 50, a quarter
// more is 62.5, rounded up 63, plus 30 gives 93. An empty list gives 30.
unsigned TaskLimitMinutes(const std::vector<BaseBackup>& bases) {
    double minutes = 0;
    for (const BaseBackup& b : bases) {
        const unsigned runs = 1 + (b.settings.lock ? 2 : 0) + (b.settings.restore ? 2 : 0);
        // The division is in floating point, so 90000 ms counts as 1.5 minutes, not 1.
        minutes += runs * (b.settings.timeoutMs / 60000.0);
    }
    return static_cast<unsigned>(std::ceil(minutes * 1.25)) + 30;
}

TaskPlan NightTaskOf(const std::vector<BaseBackup>& bases, const std::wstring& exe, const std::wstring& settingsFile,
                     const std::wstring& user, WORD hour, WORD minute, const SYSTEMTIME& today) {
    std::wstring names;
    for (const BaseBackup& b : bases)
        names += (names.empty() ? L"" : L", ") + (b.name.empty() ? b.settings.infobase : b.name);
    return {.exe = exe,
            .settingsFile = settingsFile,
            .user = user,
            .day = today,
            .hour = hour,
            .minute = minute,
            .limitMinutes = TaskLimitMinutes(bases),
            .description = L"Ночное резервное копирование баз 1С:Предприятия (" + names +
                           L") программой bdadmin81 по файлу настроек " + settingsFile +
                           L": блокировка, выгрузка, снятие блокировки, проверка, журнал и письмо. Задание создано "
                           L"командой bdadmin81.exe /schedule; удалить — bdadmin81.exe /unschedule."};
}
