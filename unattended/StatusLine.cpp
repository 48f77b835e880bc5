/*
 * Decides whether a base is safe and words its line from findings already gathered, with no file
 * access of its own. JudgeBase compares the newest dump's age with the limit, and adds the proof,
 * the last run and the next run as text. The minute formatters are shared with the schedule
 * command.
 */
#include "StatusLine.h"

#include <cwchar>

#include "ops/BackupExit.h"

namespace {

ULONGLONG Ticks(FILETIME t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; }
// A FILETIME unit is 100 nanoseconds: 60 seconds times 10,000,000 units.
constexpr ULONGLONG kTicksPerMinute = 600000000ULL;

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
// returned.
std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

std::wstring LastRun(const FoundRunRecord& run) {
    if (!run.record) return run.whyNot.empty() ? L"последний запуск: записи о нём нет" : L"последний запуск: " + run.whyNot;
    const BackupExit exit = static_cast<BackupExit>(run.record->exit);
    return L"последний запуск " + LocalMinuteText(run.record->ended) + L": код " + std::to_wstring(run.record->exit) +
           L" — " + ExitMeaning(exit);
}

// How the dump was proven, when the last run's record is about it; and its copies.
std::wstring Proof(const BaseFindings& f) {
    const std::optional<RunRecord>& r = f.run.record;
    // The record may tell of another run than the one that made this dump, so both the file name
    // and the hash must match before its proof and copies are shown. Call only with newest set, as
    // JudgeBase does.
    if (!r || r->dump.empty() || !SameName(NameOf(r->dump), f.newest->name) || r->sha256 != f.newest->sha256) return L"";
    std::wstring text = r->trial ? L", проверена загрузкой" : L", проверена по файлу";
    for (size_t i = 0; i < r->copies.size(); ++i)
        text += (i ? L", " : L"; копии: ") + r->copies[i].destination + L" (" + LocalMinuteText(r->copies[i].made) + L")";
    return text;
}

} // namespace

std::wstring MinuteText(const SYSTEMTIME& t) {
    wchar_t text[32];
    ::swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return text;
}

std::wstring LocalMinuteText(FILETIME utc) {
    SYSTEMTIME u{}, local{};
    ::FileTimeToSystemTime(&utc, &u);
    // If the zone conversion fails, the time is shown in UTC.
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &u, &local)) local = u;
    return MinuteText(local);
}

// Parts are cut off, not rounded: 119 minutes give "1 ч". Days begin at 72 hours, so 71 hours stay
// "71 ч" and 74 hours become "3 сут 2 ч".
std::wstring AgeText(ULONGLONG minutes) {
    if (minutes < 60) return std::to_wstring(minutes) + L" мин";
    const ULONGLONG hours = minutes / 60;
    if (hours < 72) return std::to_wstring(hours) + L" ч";
    return std::to_wstring(hours / 24) + L" сут" + (hours % 24 ? L" " + std::to_wstring(hours % 24) + L" ч" : L"");
}

// An unusable ledger is reported before an empty one, since in that case newest is empty only
// because nothing was read.
StatusVerdict JudgeBase(const BaseFindings& f, FILETIME now) {
    StatusVerdict v;
    std::wstring why;
    const std::wstring maxAge = AgeText(f.maxAgeMinutes);
    if (!f.ledgerWhyNot.empty()) {
        why = f.ledgerWhyNot + L"; проверенные выгрузки неизвестны (команду запускают от имени пользователя задания)";
    } else if (!f.newest) {
        why = L"нет ни одной проверенной выгрузки в учёте выгрузок " + f.ledgerPath;
    } else {
        const ULONGLONG made = Ticks(f.newest->made), at = Ticks(now);
        // A dump dated later than now, as after a clock change, gets age 0; an unsigned
        // subtraction would wrap to a huge age.
        const ULONGLONG age = at > made ? (at - made) / kTicksPerMinute : 0;
        const std::wstring dump = L"последняя выгрузка " + LocalMinuteText(f.newest->made) + L" (" + AgeText(age) +
                                  L" назад)" + Proof(f);
        // The limit itself still passes: with 1560 minutes allowed, an age of 1560 is safe and
        // 1561 is not.
        if (age <= f.maxAgeMinutes) {
            v.safe = true;
            why = dump;
        } else {
            why = dump + L" старше MaxAge (" + maxAge + L")";
        }
    }
    // Newer dumps that are gone are only mentioned; the verdict rests on the newest one found.
    if (!f.missing.empty()) why += L"; " + f.missing;
    v.line = L"База «" + f.name + L"»: " + (v.safe ? L"в порядке — " : L"НЕ В ПОРЯДКЕ — ") + why + L"; " +
             LastRun(f.run) + L"; " + f.nextRun;
    return v;
}
