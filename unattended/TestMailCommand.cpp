/*
 * Sends one letter with the [Mail] settings and prints the exchange with the server. TestMail
 * moves the shared exit code from Settings to NotSent once the settings are read, so that the
 * handler in RunTestMailCommand can tell a settings fault from a failed sending.
 */
#include "TestMailCommand.h"

#include "CommandSettings.h"
#include "Console.h"
#include "NightLetter.h"
#include "base/Error.h"
#include "mail/SendLetter.h"

namespace {

const wchar_t* SecurityName(MailSecurity security) {
    switch (security) {
    case MailSecurity::Tls: return L"TLS";
    case MailSecurity::None: return L"без шифрования";
    default: return L"STARTTLS";
    }
}

// now belongs to the caller and is read by its error handler, so it must be moved before a step
// whose failure means something else.
MailTestExit TestMail(const std::wstring& file, Console& console, MailTestExit& now) {
    const std::optional<MailSettings> mail = MailSettingsOf(CommandSettings(file), file);
    if (!mail) {
        console.Line(L"В файле настроек \"" + file + L"\" нет раздела [Mail]");
        return MailTestExit::Settings;
    }
    // From here on an exception means that the letter did not go out, not that the settings are
    // wrong.
    now = MailTestExit::NotSent;
    std::wstring to;
    // The addresses are joined with commas for the console only; the letter takes the list itself.
    for (const std::wstring& address : mail->to) to += (to.empty() ? L"" : L", ") + address;
    const std::wstring computer = ThisComputerName();
    const Letter letter{mail->from, mail->to, L"Проверка почты bdadmin81 — " + computer,
                        L"Это проверочное письмо программы bdadmin81 с компьютера " + computer + L".\n" +
                            L"Раздел [Mail] файла настроек " + file + L" верен: письмо после ночи придёт на этот адрес " +
                            (mail->always ? L"после каждого запуска /backup (When=always).\n"
                                          : L"после каждого неудачного запуска /backup (When=failure).\n")};
    console.Line(L"Проверочное письмо: сервер " + mail->server.host + L":" + std::to_wstring(mail->server.port) +
                 L" (" + SecurityName(mail->server.security) + L"), от " + mail->from + L", кому " + to);
    const SmtpResult sent = SendLetter(*mail, letter);
    // Printed before the result is looked at, so the exchange is seen after a failure too.
    for (const std::wstring& line : sent.exchange) console.Line(line);
    if (!sent.sent) {
        console.Line(L"Проверочное письмо не отправлено: " + FailureWithReply(sent));
        return MailTestExit::NotSent;
    }
    console.Line(L"Проверочное письмо отправлено: " + to);
    return MailTestExit::Sent;
}

} // namespace

MailTestExit RunTestMailCommand(const std::wstring& file) {
    Console console;
    MailTestExit now = MailTestExit::Settings; // until the settings are read
    const auto tell = [&](const std::wstring& why) {
        // The prefix is added only after the settings are read; a settings fault is told in its
        // own words.
        console.Line(now == MailTestExit::NotSent ? L"Проверочное письмо не отправлено: " + why : why);
    };
    return Guarded(now, tell, [&] { return TestMail(file, console, now); });
}
