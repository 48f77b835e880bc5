/*
 * Sends one test letter with the mail settings of the given file and reports each stage on the
 * console. The settings are loaded and checked first, and a failure there returns 2 before the
 * mail server is contacted. After that the exit code depends only on the result of SendLetter.
 */
#include "TestMailCommand.h"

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

} // namespace

int RunTestMailCommand(const std::wstring& file) {
    Console console;
    std::optional<MailSettings> mail;
    try {
        const std::optional<SettingsFileValues> values = LoadSettingsFile(file);
        if (!values) {
            console.Line(L"Файл настроек \"" + file + L"\" не найден");
            return 2;
        }
        // Kept outside the try block because the letter needs it later; an empty optional means
        // the file has no [Mail] section, which is reported separately from a malformed one.
        mail = MailSettingsOf(*values, file);
    } catch (const base::Exception& e) {
        console.Line(e.Message());
        return 2;
    }
    if (!mail) {
        console.Line(L"В файле настроек \"" + file + L"\" нет раздела [Mail]");
        return 2;
    }
    std::wstring to;
    // The separator goes before each address but the first: A and B give "A, B", a single A stays
    // "A".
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
    // The exchange is printed before the result is looked at, so a failed attempt shows the
    // server's replies too.
    for (const std::wstring& line : sent.exchange) console.Line(line);
    if (!sent.sent) {
        console.Line(L"Проверочное письмо не отправлено: " + FailureWithReply(sent));
        return 3;
    }
    console.Line(L"Проверочное письмо отправлено: " + to);
    return 0;
}
