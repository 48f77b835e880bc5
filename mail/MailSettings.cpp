/*
 * Turns the raw [Mail] values of a settings file into checked settings for sending a letter.
 * MailSettingsOf goes key by key and stops at the first fault, which Fail raises with the file
 * and, where known, the line. The server's host and port are settled before the security mode,
 * because the port picks the default mode and the host decides whether plain text is allowed. The
 * helpers above it compare, trim and validate single values.
 */
#include "MailSettings.h"

#include <windows.h>

#include <cwchar>

#include "Letter.h"
#include "base/Error.h"
#include "base/FullPath.h"
#include "settings/Protect.h"

namespace {

[[noreturn]] void Fail(const std::wstring& file, size_t line, const std::wstring& what) {
    std::wstring where = L"Ошибка в файле настроек \"" + file + L"\"";
    if (line) where += L", строка " + std::to_wstring(line);
    throw base::Exception(where + L": " + what);
}

// Ordinal comparison ignores case without depending on the user's locale, so keywords and host
// names match alike on every machine.
bool Same(const std::wstring& a, const wchar_t* b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

// Keeps a long or garbled value from flooding the error message.
std::wstring Shown(const std::wstring& text) { return text.substr(0, 40); }

// A key that is present but empty is reported at its own line, an absent one at the section's. The
// result refers into the caller's optional, so it is good only as long as that lives.
const SettingValue& Required(const std::optional<SettingValue>& value, const wchar_t* key, const std::wstring& file,
                             size_t sectionLine) {
    if (!value || value->text.empty())
        Fail(file, value ? value->line : sectionLine, std::wstring(L"в разделе [Mail] не задан ключ ") + key);
    return *value;
}

std::wstring Address(const SettingValue& value, const wchar_t* key, const std::wstring& text, const std::wstring& file) {
    if (!IsMailAddress(text))
        Fail(file, value.line,
             std::wstring(key) + L": «" + Shown(text) + L"» — не адрес электронной почты (ожидается имя@домен)");
    return text;
}

std::wstring Trimmed(const std::wstring& s) {
    const size_t b = s.find_first_not_of(L" \t");
    if (b == std::wstring::npos) return {};
    return s.substr(b, s.find_last_not_of(L" \t") - b + 1);
}

std::wstring SetPasswordHint(const std::wstring& file) {
    return L"запишите его командой bdadmin81.exe /set-password \"" + file + L"\" /mail";
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

std::wstring ComputerName(COMPUTER_NAME_FORMAT format) {
    // The first call only asks for the size, which counts the terminating null. The second sets
    // size to the length without it, hence the resize. A failure gives an empty name.
    DWORD size = 0;
    ::GetComputerNameExW(format, nullptr, &size);
    std::wstring name(size, L'\0');
    if (!size || !::GetComputerNameExW(format, name.data(), &size)) return {};
    name.resize(size);
    return name;
}

// 127.0.0.0/8 in four decimal parts, as every resolver reads them alike: no leading zero (octal to
// some), no hexadecimal, no short forms.
bool IsLoopbackIpv4(const std::wstring& host) {
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part && (at >= host.size() || host[at++] != L'.')) return false;
        const size_t begin = at;
        unsigned value = 0;
        while (at < host.size() && at - begin < 4 && host[at] >= L'0' && host[at] <= L'9')
            value = value * 10 + (host[at++] - L'0');
        const size_t digits = at - begin;
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && host[begin] == L'0')) return false;
        if (part == 0 && value != 127) return false;
    }
    // Anything left after the fourth part, as in "127.0.0.1.example", makes it an ordinary name.
    return at == host.size();
}

} // namespace

bool IsThisComputer(const std::wstring& host) {
    if (Same(host, L"localhost") || host == L"::1" || host == L"[::1]" || IsLoopbackIpv4(host)) return true;
    // Not the full DNS name: that one is the DNS server's to answer, and the network's to forge.
    for (COMPUTER_NAME_FORMAT format : {ComputerNameNetBIOS, ComputerNameDnsHostname}) {
        const std::wstring name = ComputerName(format);
        if (!name.empty() && Same(host, name.c_str())) return true;
    }
    return false;
}

std::optional<MailSettings> MailSettingsOf(const SettingsFileValues& values, const std::wstring& file) {
    const MailValues& m = values.mail;
    // A zero line means the file has no [Mail] section, which is not an error: there is simply no
    // letter to send.
    if (!m.line) return std::nullopt;
    MailSettings s;
    SmtpServer& server = s.server;
    server.host = Required(m.server, L"Server", file, m.line).text;
    if (server.host.find_first_of(L" \t/\\@\"") != std::wstring::npos)
        Fail(file, m.server->line, L"Server: «" + Shown(server.host) + L"» — не имя почтового сервера");
    // The name this computer gives for itself; the NetBIOS name stands in when the full DNS name
    // cannot be had.
    server.helloName = ComputerName(ComputerNameDnsFullyQualified);
    if (server.helloName.empty()) server.helloName = ComputerName(ComputerNameNetBIOS);

    if (m.port) {
        const std::wstring& t = m.port->text;
        // wcstoul alone would accept "587x" as 587, or a sign or blanks in front, so the text
        // itself must also be one to five digits.
        const unsigned long port = std::wcstoul(t.c_str(), nullptr, 10);
        if (t.empty() || t.size() > 5 || t.find_first_not_of(L"0123456789") != std::wstring::npos || port < 1 ||
            port > 65535)
            Fail(file, m.port->line, L"Port должен быть числом от 1 до 65535, а не " + Shown(t));
        server.port = static_cast<unsigned>(port);
    }
    // Port=465 without a Security key gives Tls and Port=587 gives StartTls. A Security key
    // overrides this, so it must be read afterwards.
    server.security = server.port == 465 ? MailSecurity::Tls : MailSecurity::StartTls;
    if (m.security) {
        const std::wstring& t = m.security->text;
        if (Same(t, L"starttls")) server.security = MailSecurity::StartTls;
        else if (Same(t, L"tls")) server.security = MailSecurity::Tls;
        else if (Same(t, L"none")) server.security = MailSecurity::None;
        else Fail(file, m.security->line, L"Security должен быть starttls или tls, а не " + Shown(t));
        // The password and the letter would cross the network readable by anyone on the way.
        if (server.security == MailSecurity::None && !IsThisComputer(server.host))
            Fail(file, m.security->line,
                 L"Security=none (письмо и пароль открытым текстом) допускается только для почтового сервера на "
                 L"этом компьютере, а Server=" + Shown(server.host) + L"; укажите starttls или tls");
    }

    const SettingValue& from = Required(m.from, L"From", file, m.line);
    s.from = Address(from, L"From", from.text, file);
    const SettingValue& to = Required(m.to, L"To", file, m.line);
    // For "a@x, b@y" the first piece ends at index 3 and the second at 8, the end of the text;
    // start then becomes 9 and the loop stops. Empty pieces, as from a trailing comma, are
    // skipped, so a list of separators alone is caught by the check after the loop.
    for (size_t start = 0; start <= to.text.size();) {
        size_t end = to.text.find_first_of(L",;", start);
        if (end == std::wstring::npos) end = to.text.size();
        const std::wstring address = Trimmed(to.text.substr(start, end - start));
        if (!address.empty()) s.to.push_back(Address(to, L"To", address, file));
        start = end + 1;
    }
    if (s.to.empty()) Fail(file, to.line, L"в разделе [Mail] не задан ключ To");

    if (m.when) {
        if (Same(m.when->text, L"always")) s.always = true;
        else if (!Same(m.when->text, L"failure"))
            Fail(file, m.when->line, L"When должен быть failure или always, а не " + Shown(m.when->text));
    }
    if (m.caFile && !m.caFile->text.empty()) {
        if (m.caFile->text.find(L'"') != std::wstring::npos)
            Fail(file, m.caFile->line, L"CAFile записан в кавычках; путь пишется без кавычек, даже с пробелами");
        // The settings file's own folder is the base for the path, not the current directory.
        s.caFile = FullPathFrom(FolderOf(file), m.caFile->text);
    }

    // The password comes last: a file with other faults is mended first.
    if (m.user && !m.user->text.empty()) {
        server.user = m.user->text;
        if (!m.password || m.password->text.empty())
            Fail(file, m.password ? m.password->line : m.line,
                 L"пароль почты (Password в разделе [Mail]) не задан; " + SetPasswordHint(file));
        if (!IsProtected(m.password->text))
            Fail(file, m.password->line,
                 L"пароль почты записан открытым текстом, так его хранить нельзя; " + SetPasswordHint(file));
        try {
            // Protected text can still fail to open here, so the error is raised again with the
            // line and the command that stores the password anew.
            server.password = UnprotectPassword(m.password->text);
        } catch (const base::Exception& e) {
            Fail(file, m.password->line,
                 e.Message() + L"; пароль почты записан другим пользователем Windows или на другом компьютере: " +
                     SetPasswordHint(file));
        }
    } else if (m.password && !m.password->text.empty()) {
        // A password with no user is refused rather than ignored; with both absent, the settings
        // carry no login.
        Fail(file, m.password->line, L"в разделе [Mail] задан Password, но не задан User");
    }
    return s;
}
