/*
 * Builds the mail about a finished backup run and reports what became of it. SendNightLetter reads
 * the mail settings, decides whether a letter is due, has NightLetter compose it and passes it to
 * SendLetter. A delivery ends as a console line; faulty settings or a failed delivery end as a
 * line in the run's logs and an event.
 */
#include "NightLetter.h"

#include <windows.h>

#include <algorithm>

#include "BackupJournal.h"
#include "EventLog.h"
#include "ops/BackupExit.h"
#include "mail/SendLetter.h"

namespace {

// Journal messages such as those below begin with a blank, which would show inside a sentence of
// the letter or the event. One blank at most is dropped, and an empty line is tested before its
// first character is read.
std::wstring WithoutLeadingBlank(const std::wstring& line) {
    return !line.empty() && line[0] == L' ' ? line.substr(1) : line;
}

// Into every log the run wrote (the administrator may open any of them), the console once.
void JournalEverywhere(const std::vector<std::wstring>& logs, const std::wstring& message) {
    if (logs.empty()) {
        BackupJournal().Journal(message);
        return;
    }
    for (size_t i = 0; i < logs.size(); ++i) {
        // A fresh journal for each log; only the first is constructed with true, so three logs do
        // not repeat the message three times on the console.
        BackupJournal journal(i == 0);
        journal.Open({logs[i]});
        journal.Journal(message);
    }
}

} // namespace

std::wstring ThisComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    // On entry the size counts the terminating null, on success it comes back without it, so it
    // serves directly as the string's length.
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return ::GetComputerNameW(name, &size) ? std::wstring(name, size) : std::wstring(L"?");
}

Letter NightLetter(const Night& night, const MailSettings& mail) {
    const size_t failed = static_cast<size_t>(std::count_if(
        night.bases.begin(), night.bases.end(), [](const BaseNight& b) { return b.exit != BackupExit::Done; }));
    const int code = static_cast<int>(night.exit);
    std::wstring outcome;
    // The subject follows the run's own exit code, not the count. A run refused before any base
    // has nothing to count and shows the code; otherwise one failure among three bases reads "(1
    // из 3)".
    if (night.exit == BackupExit::Done) outcome = L"выполнено";
    else if (night.bases.empty()) outcome = L"не выполнено (код " + std::to_wstring(code) + L")";
    else outcome = L"не выполнено (" + std::to_wstring(failed) + L" из " + std::to_wstring(night.bases.size()) + L")";

    std::wstring text = L"Резервное копирование 1С на компьютере " + night.computer + L", файл настроек " +
                        night.settingsFile + L".\n\n";
    if (night.bases.empty()) text += L"Запуск не выполнен: " + WithoutLeadingBlank(night.refusal) + L"\n";
    for (const BaseNight& b : night.bases) text += L"База «" + b.name + L"»: " + WithoutLeadingBlank(b.summary) + L"\n";
    text += L"\nКод завершения " + std::to_wstring(code) + L": " + ExitMeaning(night.exit) + L".\n";
    for (const BaseNight& b : night.bases) {
        if (b.exit == BackupExit::Done) continue;
        text += L"\nПоследние строки журнала базы «" + b.name + L"»" + (b.log.empty() ? L"" : L" (" + b.log + L")") + L":\n";
        // The comparison comes first because an unsigned subtraction would wrap: 40 lines are
        // quoted from index 25, 10 lines from index 0.
        const size_t from = b.lines.size() > kLetterLogLines ? b.lines.size() - kLetterLogLines : 0;
        for (size_t i = from; i < b.lines.size(); ++i) text += b.lines[i] + L"\n";
    }
    return {mail.from, mail.to, L"Резервное копирование 1С: " + outcome + L" — " + night.computer, text};
}

void SendNightLetter(const Night& night, const SettingsFileValues& values, const std::vector<std::wstring>& logs) {
    std::optional<MailSettings> mail;
    std::wstring fault;
    // A fault in the mail settings is kept as text, not thrown on, so that it is reported by the
    // same path as a failed delivery. It passes both early returns below, and so is reported even
    // after a successful night.
    try {
        mail = MailSettingsOf(values, night.settingsFile);
    } catch (const base::Exception& e) {
        fault = e.Message();
    }
    if (fault.empty() && !mail) return; // no [Mail]: no letters
    // Reading mail->always is valid here: without a fault, an empty mail has already returned.
    if (fault.empty() && night.exit == BackupExit::Done && !mail->always) return;
    std::wstring failure;
    if (!fault.empty()) {
        failure = fault;
    } else {
        const SmtpResult sent = SendLetter(*mail, NightLetter(night, *mail));
        if (sent.sent) {
            std::wstring to;
            for (const std::wstring& address : mail->to) to += (to.empty() ? L"" : L", ") + address;
            // The console's only: a log's last line stays the night's outcome.
            BackupJournal().Journal(L" Письмо о резервном копировании отправлено: " + to);
            return;
        }
        failure = FailureWithReply(sent);
    }
    const std::wstring line = L" Письмо о резервном копировании не отправлено: " + failure;
    JournalEverywhere(logs, line);
    // An event that cannot be written says so in the first log.
    BackupJournal first;
    if (!logs.empty()) first.Open({logs.front()});
    ReportMailEvent(WithoutLeadingBlank(line), logs.empty() ? L"" : logs.front(), first);
}
