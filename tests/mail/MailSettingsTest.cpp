// The [Mail] section as the settings file gives it: the defaults, what is refused and why.
#include <gtest/gtest.h>

#include "ProtectedPassword.h"
#include "base/Error.h"
#include "base/Text.h"
#include "mail/MailSettings.h"

namespace {

// Runs small settings texts through ParseSettingsValues and then MailSettingsOf, comparing the
// fields that come out or the Russian message of the exception thrown on a fault. Minimal builds a
// [Mail] section that is accepted as it stands, a test bends one part of it, and Read puts it into
// a file text. The later tests call IsThisComputer directly, with fixed spellings and with the
// names Windows reports for the machine. The path below is only a label for the parser, but its
// folder is the base for a relative CAFile and the path itself appears in expected messages.
const std::wstring kFile = L"C:\\Задание\\bdadmin81.ini";

std::optional<MailSettings> Read(const std::string& mail) {
    return MailSettingsOf(ParseSettingsValues("[Client]\r\n" + mail, kFile), kFile);
}

// Defaults that pass every check, so a test names just the key it changes, as in {.to = " ; "},
// and a refusal can come only from that key.
struct Keys {
    std::string server = "smtp.firm.ru", from = "backup@firm.ru", to = "admin@firm.ru";
};

// The extra text goes last and must end its own lines with \r\n. Key values are pasted in
// unescaped, so a line break inside one starts a new settings line.
std::string Minimal(const std::string& more = "", const Keys& keys = {}) {
    return "[Mail]\r\nServer=" + keys.server + "\r\nFrom=" + keys.from + "\r\nTo=" + keys.to + "\r\n" + more;
}

TEST(MailSettingsOf, NoSectionNoLetterAndTheDefaults) {
    // A file without [Mail] is no fault: the result is an empty optional, not an exception.
    EXPECT_FALSE(Read(""));
    const std::optional<MailSettings> s = Read(Minimal());
    // Fatal on purpose: the lines below dereference the optional.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->server.port, 587u);
    EXPECT_EQ(s->server.security, MailSecurity::StartTls);
    EXPECT_TRUE(s->server.user.empty()) << "no login without User";
    EXPECT_FALSE(s->always) << "When=failure";
    EXPECT_TRUE(s->caFile.empty());
}

TEST(MailSettingsOf, PortSecurityRecipientsWhenAndTheAuthority) {
    const std::optional<MailSettings> s =
        Read(Minimal("Port=465\r\nWhen=Always\r\nCAFile=..\\Сертификаты\\ca.pem\r\nUser=backup@firm.ru\r\nPassword=" +
                     ProtectedPassword(L"пароль почты") + "\r\n",
                 {.to = " admin@firm.ru; boss@firm.ru ,"}));
    ASSERT_TRUE(s);
    // No Security key is given here, so the mode follows from the port; without a port it was 587
    // with StartTls.
    EXPECT_EQ(s->server.security, MailSecurity::Tls) << "465 is TLS from the first byte";
    // Both ; and , separate recipients, blanks around an address are dropped, and the empty piece
    // after the last comma adds none.
    EXPECT_EQ(s->to, (std::vector<std::wstring>{L"admin@firm.ru", L"boss@firm.ru"}));
    EXPECT_TRUE(s->always);
    EXPECT_EQ(s->caFile, L"C:\\Сертификаты\\ca.pem") << "from the settings file's folder";
    EXPECT_EQ(s->server.user, L"backup@firm.ru");
    EXPECT_EQ(s->server.password, L"пароль почты");

    // A written Security wins over what the port would suggest.
    EXPECT_EQ(Read(Minimal("Port=25\r\nSecurity=tls\r\n"))->server.security, MailSecurity::Tls) << "as written";
    // The server has to be replaced: with Security=none the default smtp.firm.ru is refused.
    EXPECT_EQ(Read(Minimal("Port=2525\r\nSecurity=none\r\n", {.server = "127.0.0.1"}))->server.security,
              MailSecurity::None)
        << "plain text to this computer";
}

// Each row pairs a section text with a fragment its message must contain, so the wording around
// the fragment may change freely. The row with Bcc breaks the To value into a second line without
// =, which is refused as a malformed line.
TEST(MailSettingsOf, FaultsNameTheLineAndHowToMendIt) {
    struct Case {
        std::string text;
        const wchar_t* says;
    } cases[] = {
        {"[Mail]\r\nFrom=backup@firm.ru\r\nTo=admin@firm.ru\r\n", L"строка 2: в разделе [Mail] не задан ключ Server"},
        {Minimal("Port=0\r\n"), L"строка 6: Port должен быть числом от 1 до 65535, а не 0"},
        {Minimal("Port=587a\r\n"), L"Port должен быть числом"},
        {Minimal("Security=ssl\r\n"), L"Security должен быть starttls или tls, а не ssl"},
        {Minimal("Security=none\r\n"), L"Security=none (письмо и пароль открытым текстом) допускается только"},
        {Minimal("Security=none\r\n", {.server = "127.0.0.1.example.com"}),
         L"допускается только для почтового сервера на этом компьютере, а Server=127.0.0.1.example.com"},
        {Minimal("When=never\r\n"), L"When должен быть failure или always, а не never"},
        {Minimal("", {.to = "admin@firm.ru\r\nBcc: x"}),
         L"ожидается строка вида Ключ=Значение"},
        {Minimal("", {.from = "Backup <backup@firm.ru>"}),
         L"From: «Backup <backup@firm.ru>» — не адрес электронной почты"},
        {Minimal("", {.to = "admin@firm.ru, boss"}), L"To: «boss» — не адрес"},
        {Minimal("", {.to = " ; "}), L"не задан ключ To"},
        {Minimal("User=backup\r\n"), L"пароль почты (Password в разделе [Mail]) не задан; запишите его командой "
                                     L"bdadmin81.exe /set-password \"C:\\Задание\\bdadmin81.ini\" /mail"},
        {Minimal("User=backup\r\nPassword=секрет\r\n"), L"строка 7: пароль почты записан открытым текстом"},
        {Minimal("User=backup\r\nPassword=dpapi:AAAA\r\n"), L"другим пользователем Windows или на другом компьютере"},
        {Minimal("Password=dpapi:AAAA\r\n"), L"задан Password, но не задан User"},
        {Minimal("CAFile=\"C:\\ca.pem\"\r\n"), L"CAFile записан в кавычках"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.text);
            // Not fatal, so one wrongly accepted text doesn't hide the rows after it.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const base::Exception& e) {
            EXPECT_NE(e.Message().find(c.says), std::wstring::npos) << base::WideToUtf8(e.Message());
            // Checked for every row, though only the one with Password=секрет could leak the word.
            EXPECT_EQ(e.Message().find(L"секрет"), std::wstring::npos) << "a clear password is never repeated";
        }
    }
}

TEST(IsThisComputer, LoopbackAndOwnNamesOnly) {
    for (const wchar_t* host : {L"localhost", L"LOCALHOST", L"127.0.0.1", L"127.1.2.3", L"::1"})
        EXPECT_TRUE(IsThisComputer(host)) << base::WideToUtf8(host);
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    // On input the size counts the terminating null too, hence the + 1.
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(::GetComputerNameW(name, &size));
    EXPECT_TRUE(IsThisComputer(name));
    // Loopback text inside a longer name, or 127 anywhere but in the first part, doesn't count.
    for (const wchar_t* host : {L"smtp.firm.ru", L"10.0.0.5", L"localhost.firm.ru", L"1.127.0.0"})
        EXPECT_FALSE(IsThisComputer(host)) << base::WideToUtf8(host);
}

// Empty on failure, so callers must check. On success the call sets size to the length without the
// null, which makes the string exact.
std::wstring ComputerName(COMPUTER_NAME_FORMAT format) {
    wchar_t name[256];
    DWORD size = 256;
    return ::GetComputerNameExW(format, name, &size) ? std::wstring(name, size) : L"";
}

// Works on its own copy, in place; the length is passed, so no terminator is needed.
std::wstring Upper(std::wstring s) {
    ::CharUpperBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

// Security=none lets the password cross in the clear: only what is this computer by its writing,
// never a name that a resolver may send elsewhere.
TEST(IsThisComputer, AnAddressOrANameAsAWholeNotWhatBeginsLikeOne) {
    // The two can differ: a NetBIOS name is cut to 15 characters, while the DNS host name may be
    // longer. Neither may be empty, or its row would expect true for the same empty string that
    // the last row expects to be false.
    const std::wstring host = ComputerName(ComputerNameDnsHostname), netbios = ComputerName(ComputerNameNetBIOS);
    ASSERT_FALSE(host.empty());
    ASSERT_FALSE(netbios.empty());
    // An address counts only as four plain decimal parts up to 255 starting with 127: a leading
    // zero, a hex part, the short 127.1, a port or a blank makes it foreign. Brackets are accepted
    // around ::1 only as a pair.
    const struct {
        std::wstring host;
        bool ours;
    } cases[] = {
        {L"127.0.0.1", true}, {L"127.1.2.3", true}, {L"127.255.255.255", true}, {L"::1", true}, {L"[::1]", true},
        {L"LocalHost", true}, {host, true}, {Upper(host), true}, {netbios, true},
        {L"127.0.0.1.example.com", false}, {L"127.evil", false}, {L"127.0.0.1.", false}, {L"127.0.0", false},
        {L"127.0.0.256", false}, {L"1270.0.0.1", false}, {L"127.0.0.01", false}, {L"0127.0.0.1", false},
        {L"0x7f.0.0.1", false}, {L"127.0x0.0.1", false}, {L"2130706433", false}, {L"127.1", false},
        {L"127.0.0.1:25", false}, {L" 127.0.0.1", false}, {L"::ffff:127.0.0.1", false}, {L"[::1", false},
        {L"localhost.example.com", false}, {L"localhost.", false}, {host + L".example.com", false},
        {L"x" + netbios, false}, {L"", false},
    };
    // The quotes make an empty host or a leading blank visible in a failure.
    for (const auto& c : cases) EXPECT_EQ(IsThisComputer(c.host), c.ours) << "«" << base::WideToUtf8(c.host) << "»";
    // The full DNS name is the DNS server's to answer.
    const std::wstring full = ComputerName(ComputerNameDnsFullyQualified);
    // Without a DNS suffix the full name equals the host name, which the table expects to be
    // accepted, so the check is skipped then. The comparison ignores case, as names may differ in
    // it alone.
    if (!full.empty() && ::CompareStringOrdinal(full.c_str(), -1, host.c_str(), -1, TRUE) != CSTR_EQUAL) {
        EXPECT_FALSE(IsThisComputer(full)) << base::WideToUtf8(full);
    }
}

} // namespace
