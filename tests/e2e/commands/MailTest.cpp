// The letter after a night, through a real mail server on 127.0.0.1 (STARTTLS or TLS, login
// required, a certificate of the test's own authority): which nights get one, what it says, and
// that a letter which cannot go costs no backup. /test-mail and /set-password /mail.
#include <gtest/gtest.h>

#include "BackupRun.h"
#include "MailServer.h"

#include <wincrypt.h>
#include "look/ControlIds.h"
#include "base/Handle.h"

using namespace e2e;

namespace {

// On success GetComputerNameW sets size to the length without the terminating null, so the string
// takes exactly that many characters. On failure the result is empty, and the subjects the tests
// expect then end after the dash.
std::wstring Computer() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return ::GetComputerNameW(name, &size) ? std::wstring(name, size) : L"";
}

// Encodes in two calls: the first, given no buffer, only asks for the size; the second fills the
// text. CRYPT_STRING_NOCRLF keeps the result on one line, which matters because
// TestMailPrintsTheExchangeButNeverTheLogin looks for it inside single printed lines.
std::string Base64(const std::string& bytes) {
    DWORD size = 0;
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    ::CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, nullptr,
                           &size);
    std::string text(size, '\0');
    ::CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF,
                           text.data(), &size);
    // The first call counts the terminating null, the second does not: three bytes give a size of
    // 5, then 4. Without the resize the text would end in a null character and would match no
    // printed line.
    text.resize(size);
    return text;
}

// Lets base::Unique own a certificate store: null is the empty value, and closing passes no flags.
struct StoreTraits {
    using Type = HCERTSTORE;
    static constexpr HCERTSTORE Invalid() noexcept { return nullptr; }
    static void Close(HCERTSTORE h) noexcept { ::CertCloseStore(h, 0); }
};

// An authority among this user's trusted roots while it lives: what a firm's domain gives its
// computers. The test prefix is left as it was.
class TrustedRoot {
public:
    // Turns the PEM file into DER and adds it to the current user's Root store. Nothing is thrown
    // on failure; the outcome is kept for Added(), which a test has to check before it relies on
    // the trust.
    explicit TrustedRoot(const std::wstring& pemFile) {
        const std::string pem = ReadFileBytes(pemFile);
        // Stays 0 when the text cannot be decoded, for example when the file is empty; decoded is
        // then false and the store gets no certificate.
        DWORD size = 0;
        ::CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr, &size,
                               nullptr, nullptr);
        std::string der(size, '\0');
        const bool decoded = size && ::CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()),
                                                            CRYPT_STRING_BASE64HEADER,
                                                            reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr);
        store_.reset(::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root"));
        // Each step runs only if the one before it succeeded. If just the commit fails, added_ is
        // false but cert_ is already set, so the destructor still takes the certificate out.
        // Replacing an existing entry lets the test pass over a certificate left in the store
        // earlier.
        added_ = decoded && store_ &&
                 ::CertAddEncodedCertificateToStore(store_.get(), X509_ASN_ENCODING,
                                                    reinterpret_cast<const BYTE*>(der.data()), size,
                                                    CERT_STORE_ADD_REPLACE_EXISTING, &cert_) &&
                 // Wine writes a registry store out only when asked, or when it is closed.
                 ::CertControlStore(store_.get(), 0, CERT_STORE_CTRL_COMMIT, nullptr);
    }
    // A copy would hold the same cert_ and delete it a second time.
    TrustedRoot(const TrustedRoot&) = delete;
    TrustedRoot& operator=(const TrustedRoot&) = delete;
    // CertDeleteCertificateFromStore frees the context, whatever it answers.
    ~TrustedRoot() {
        // The destructor's body runs before store_ is closed, so the store is still open for the
        // deletion and for the commit that writes it out.
        if (cert_ && ::CertDeleteCertificateFromStore(cert_))
            ::CertControlStore(store_.get(), 0, CERT_STORE_CTRL_COMMIT, nullptr);
    }
    bool Added() const { return added_; }

private:
    base::Unique<StoreTraits> store_;
    PCCERT_CONTEXT cert_ = nullptr;
    bool added_ = false;
};

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

bool AnyContains(const std::vector<std::wstring>& lines, const std::wstring& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& l) { return Contains(l, part); });
}

// The [Mail] keys a test wants to differ from a working setup; MailSection fills in the rest.
// Tests name the fields with designated initializers, which must follow the order of declaration
// here, so moving a field breaks them.
struct MailKeys {
    // 0 stands for the server's STARTTLS port.
    unsigned port = 0;
    std::string security;                         // empty: as the port says
    std::wstring authority;                       // CAFile; empty: the server's authority
    bool caFile = true;                           // false: no CAFile, Windows' trusted roots
    std::wstring password = kMailPassword;
    std::string when;                             // empty: failure
    std::string to = "admin@firm.ru";
};

class Mail : public Backup {
protected:
    // Takes the keys by value, so the defaults filled in here do not reach the caller's copy.
    // Security, When and CAFile are written only when asked for, which leaves the program's own
    // defaults to be tested. The text starts and ends with a line break, so it can follow any
    // settings and be added to.
    std::string MailSection(MailKeys keys) const {
        if (!keys.port) keys.port = server.StartTlsPort();
        if (keys.authority.empty()) keys.authority = server.Authority();
        std::string text = "\r\n[Mail]\r\nServer=localhost\r\nPort=" + std::to_string(keys.port) +
                           "\r\nUser=" + kMailUser + "\r\nPassword=" + ProtectedPassword(keys.password) +
                           "\r\nFrom=backup@firm.ru\r\nTo=" + keys.to + "\r\n";
        // With caFile false the authority is ignored, even one the test has set.
        if (keys.caFile) text += "CAFile=" + base::WideToUtf8(keys.authority) + "\r\n";
        if (!keys.security.empty()) text += "Security=" + keys.security + "\r\n";
        if (!keys.when.empty()) text += "When=" + keys.when + "\r\n";
        return text;
    }
    // Two bases; the second one's infobase file is gone, so the night fails with 6.
    std::string TwoBasesOneFailing(const MailKeys& keys) {
        MakeFolder(store);
        // The base is saved first and its file deleted after, so the folder exists and only the
        // infobase in it is missing.
        standin::Save(store, {L"Склад", L"2.0", L"ШифрДопускаБД", {{kUser, kPassword}}});
        ::DeleteFileW(standin::InfobaseFile(store).c_str());
        // The plain [Backup] section holds the user and password for both bases; the named ones
        // add just their folders. The name after "Backup" is what the letter calls the base.
        return "[Client]\r\nClientExe=" + base::WideToUtf8(WindowsPathOfUnix(STANDIN_CLIENT_UNIX)) +
               "\r\n[Backup]\r\nUser=" + base::WideToUtf8(kUser) + "\r\nPassword=" + ProtectedPassword(kPassword) +
               "\r\n[Backup Бухгалтерия]\r\nInfobase=" + base::WideToUtf8(base) + "\r\nArchiveFolder=" +
               base::WideToUtf8(archive) + "\r\n[Backup Склад]\r\nInfobase=" + base::WideToUtf8(store) +
               "\r\nArchiveFolder=" + base::WideToUtf8(storeArchive) + "\r\n" + MailSection(keys);
    }
    std::wstring StoreLogFile() const { return storeArchive + L"\\bdadmin81-backup.log"; }

    // The test framework builds a new fixture for each test, so the server starts with no letters
    // or logins. Within one test they add up over the runs, and the expected counts depend on
    // that.
    MailServer server;
    const std::wstring store = work / L"База склада";
    const std::wstring storeArchive = work / L"Архив\\Склад";
};

TEST_F(Mail, FailedNightSendsOneLetterWithEachBasesOutcomeTheCodeAndTheFailedBasesLog) {
    EXPECT_EQ(Run(TwoBasesOneFailing({.to = "admin@firm.ru; boss@firm.ru"})), std::optional<DWORD>(6))
        << "the letter changes no exit code";
    const std::vector<ReceivedLetter> letters = server.Letters();
    ASSERT_EQ(letters.size(), 1u) << "one letter per run, not per base";
    const ReceivedLetter& letter = letters.front();
    EXPECT_EQ(letter.rcptTo, (std::vector<std::wstring>{L"admin@firm.ru", L"boss@firm.ru"}));
    EXPECT_EQ(letter.mailFrom, L"backup@firm.ru");
    EXPECT_EQ(letter.login, base::Utf8ToWide(kMailUser));
    EXPECT_EQ(letter.headers.at(L"From"), L"backup@firm.ru");
    EXPECT_EQ(letter.headers.at(L"To"), L"admin@firm.ru, boss@firm.ru");
    // "1 из 2" counts the failed bases against all the bases of the run.
    EXPECT_EQ(letter.headers.at(L"Subject"), L"Резервное копирование 1С: не выполнено (1 из 2) — " + Computer());
    EXPECT_EQ(letter.headers.at(L"Content-Type"), L"text/plain; charset=\"UTF-8\"");

    const std::wstring& text = letter.text;
    EXPECT_TRUE(Contains(text, L"Резервное копирование 1С на компьютере " + Computer() + L", файл настроек " + settings))
        << base::WideToUtf8(text);
    EXPECT_TRUE(Contains(text, L"База «Бухгалтерия»: Резервное копирование завершено; выгрузка " + archive + L"\\" +
                                   DumpName(DaysAgo(0)) + L"\n"));
    EXPECT_TRUE(Contains(text, L"База «Склад»: Резервное копирование не выполнено (код 6)\n"));
    EXPECT_TRUE(Contains(text, L"Код завершения 6: информационная база не найдена или её папка недоступна.\n"));
    EXPECT_FALSE(Contains(text, L"журнала базы «Бухгалтерия»")) << "only the failed bases' logs";
    // The position is where the search for the quoted log lines starts. The failed base's outcome
    // stands earlier in the letter too, after "База «Склад»:", and a search from the beginning
    // would find it there even if the log were not quoted.
    const size_t quoted = text.find(L"Последние строки журнала базы «Склад» (" + StoreLogFile() + L"):\n");
    ASSERT_NE(quoted, std::wstring::npos);
    for (const std::wstring& message : Log(StoreLogFile()))
        EXPECT_NE(text.find(message + L"\n", quoted), std::wstring::npos) << base::WideToUtf8(message);
    EXPECT_EQ(Log(StoreLogFile()).back(), L" Резервное копирование не выполнено (код 6)")
        << "a letter that went leaves the log's last line the night's outcome";
    // The notice of a sent letter is looked for in the console, because the check above wants the
    // log to end with the night's outcome.
    EXPECT_TRUE(Has(Printed(), L" Письмо о резервном копировании отправлено: admin@firm.ru, boss@firm.ru"));
}

// Three runs against one server: the first two must leave it empty, so the single letter at the
// end can only come from the third, the one with When=always.
TEST_F(Mail, GoodNightGetsALetterOnlyWhenAlwaysIsAsked) {
    EXPECT_EQ(Run(Ini("") + MailSection({})), std::optional<DWORD>(0));
    EXPECT_TRUE(server.Letters().empty()) << "When=failure by default";
    EXPECT_EQ(Run(Ini("") + MailSection({.when = "failure"})), std::optional<DWORD>(0));
    EXPECT_TRUE(server.Letters().empty());

    // TLS from the first byte this time.
    EXPECT_EQ(Run(Ini("") + MailSection({.port = server.TlsPort(), .security = "tls", .when = "always"})),
              std::optional<DWORD>(0));
    const std::vector<ReceivedLetter> letters = server.Letters();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0].headers.at(L"Subject"), L"Резервное копирование 1С: выполнено — " + Computer());
    EXPECT_TRUE(Contains(letters[0].text, L"База «База 1С»: Резервное копирование завершено; выгрузка "));
    EXPECT_TRUE(Contains(letters[0].text, L"Код завершения 0: выгрузка сделана и проверена.\n"));
    EXPECT_FALSE(Contains(letters[0].text, L"Последние строки журнала"));
}

// One way for a letter to fail, and what the log must then say. The flag failingNight chooses
// between the two-base night that ends with 6 and a good night that ends with 0.
struct Undeliverable {
    const char* name;
    // A function and not a ready value, because the ports and certificate files come from the
    // fixture's server, which does not exist yet when the table is built.
    MailKeys (*keys)(const MailServer&);
    bool failingNight;
    // The start of the reason, compared as a prefix; what follows it, such as a port chosen at run
    // time, is left open.
    const wchar_t* why;
    const wchar_t* reply; // the server's, when it gave one
    bool loginGiven = false; // the server got a login, the password in it
};

// The test framework finds this by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Undeliverable& c, std::ostream* os) { *os << c.name; }

class LetterNotSent : public Mail, public ::testing::WithParamInterface<Undeliverable> {};

TEST_P(LetterNotSent, IsALineInTheLogAndTheExitCodeStaysTheNights) {
    const Undeliverable& c = GetParam();
    MailKeys keys = c.keys(server);
    // Without this a good night would try no letter, and the cases with failingNight false would
    // have no line to find.
    keys.when = "always";
    const std::string ini = c.failingNight ? TwoBasesOneFailing(keys) : Ini("") + MailSection(keys);
    EXPECT_EQ(Run(ini), std::optional<DWORD>(c.failingNight ? 6 : 0));
    EXPECT_TRUE(server.Letters().empty());
    // Both sides are compared as true or false. A refused certificate or connection must end the
    // exchange before the login is sent, so only the wrong password case expects one.
    EXPECT_EQ(!server.Logins().empty(), c.loginGiven) << (server.Logins().empty() ? "" : base::WideToUtf8(server.Logins()[0]));
    if (!c.failingNight) {
        EXPECT_GT(ReadFileBytes(archive + L"\\" + DumpName(DaysAgo(0))).size(), 0u);
    }
    const std::wstring line = L" Письмо о резервном копировании не отправлено: ";
    // A failing night has two bases and both logs must end with the line, also that of the base
    // that went well. A good night has one base, so the second log is skipped.
    for (const std::wstring& log : {archive + L"\\bdadmin81-backup.log", StoreLogFile()}) {
        if (log == StoreLogFile() && !c.failingNight) continue;
        const std::vector<std::wstring> messages = Log(log);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().rfind(line + c.why, 0), 0u) << base::WideToUtf8(messages.back());
        if (c.reply) {
            EXPECT_TRUE(Contains(messages.back(), std::wstring(L"; ответ сервера: ") + c.reply))
                << base::WideToUtf8(messages.back());
        }
        EXPECT_FALSE(Contains(messages.back(), kMailPassword));
    }
}

// The certificate cases without CAFile come in pairs, once over STARTTLS and once over TLS from
// the first byte. The two AuthorityNotInTheRootStore cases use the same server setup that succeeds
// in the TrustedRoot test below, so the root store alone makes the difference.
const Undeliverable kUndeliverable[] = {
    {"WrongPassword", [](const MailServer&) { return MailKeys{.password = L"не тот"}; }, false,
     L"почтовый сервер не принял имя пользователя или пароль", L"535 5.7.8 Authentication credentials invalid", true},
    {"ServerNotListening", [](const MailServer& s) { return MailKeys{.port = s.ClosedPort()}; }, true,
     L"не удалось подключиться к почтовому серверу localhost:", nullptr},
    {"FaultInTheMailSection", [](const MailServer&) { return MailKeys{.security = "ssl"}; }, false,
     L"Ошибка в файле настроек \"", nullptr},
    {"CertificateOfAnAuthorityNobodyTrusts",
     [](const MailServer& s) { return MailKeys{.authority = s.OtherAuthority()}; }, false,
     L"сертификат почтового сервера не прошёл проверку", nullptr},
    // Without CAFile the check is against Windows' trusted roots, under Wine as under Windows.
    {"SelfSignedOverStartTlsWithoutCAFile",
     [](const MailServer& s) { return MailKeys{.port = s.SelfSignedStartTlsPort(), .caFile = false}; }, false,
     L"сертификат почтового сервера не прошёл проверку", nullptr},
    {"SelfSignedOverTlsWithoutCAFile",
     [](const MailServer& s) { return MailKeys{.port = s.SelfSignedTlsPort(), .security = "tls", .caFile = false}; },
     false, L"сертификат почтового сервера не прошёл проверку", nullptr},
    {"AuthorityNotInTheRootStoreOverStartTls",
     [](const MailServer&) { return MailKeys{.caFile = false}; }, false,
     L"сертификат почтового сервера не прошёл проверку", nullptr},
    {"AuthorityNotInTheRootStoreOverTls",
     [](const MailServer& s) { return MailKeys{.port = s.TlsPort(), .security = "tls", .caFile = false}; }, false,
     L"сертификат почтового сервера не прошёл проверку", nullptr},
};
// The case's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Mail, LetterNotSent, ::testing::ValuesIn(kUndeliverable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mail, TestMailPrintsTheExchangeButNeverTheLogin) {
    ASSERT_EQ(RunWith(Ini("") + MailSection({}), L"/test-mail \"" + settings + L"\""), std::optional<DWORD>(0));
    const std::vector<std::wstring> printed = PrintedLines();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front(), L"Проверочное письмо: сервер localhost:" + std::to_wstring(server.StartTlsPort()) +
                                   L" (STARTTLS), от backup@firm.ru, кому admin@firm.ru");
    // Each step may be in any printed line; their order is not checked.
    for (const wchar_t* step : {L"< 220 ", L"> EHLO ", L"> STARTTLS", L"> AUTH ", L"< 235 ", L"> MAIL FROM:<backup@firm.ru>",
                                L"> RCPT TO:<admin@firm.ru>", L"> DATA", L"< 250 OK: queued"})
        EXPECT_TRUE(AnyContains(printed, step)) << base::WideToUtf8(step);
    EXPECT_EQ(printed.back(), L"Проверочное письмо отправлено: admin@firm.ru");
    EXPECT_FALSE(AnyContains(printed, kMailPassword));
    // Nor the login that carries it, as AUTH PLAIN or AUTH LOGIN sends it.
    const std::string password = base::WideToUtf8(kMailPassword);
    // AUTH PLAIN encodes an empty identity, a null, the user, a null and the password as one
    // piece; AUTH LOGIN encodes the password by itself. The first null is made as a one-character
    // string because a literal would end at it.
    for (const std::string& secret : {std::string(1, '\0') + kMailUser + '\0' + password, password})
        EXPECT_FALSE(AnyContains(printed, base::Utf8ToWide(Base64(secret)))) << "the login in base64";
    const std::vector<ReceivedLetter> letters = server.Letters();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0].headers.at(L"Subject"), L"Проверка почты bdadmin81 — " + Computer());

    // The same command with a wrong password: it must end with 3 and still print the server's
    // refusal. The letter count was checked before this run.
    ASSERT_EQ(RunWith(Ini("") + MailSection({.password = L"не тот"}), L"/test-mail \"" + settings + L"\""),
              std::optional<DWORD>(3));
    EXPECT_EQ(PrintedLines().back().rfind(L"Проверочное письмо не отправлено: почтовый сервер не принял имя "
                                          L"пользователя или пароль",
                                          0),
              0u);
    EXPECT_TRUE(AnyContains(PrintedLines(), L"< 535 5.7.8 Authentication credentials invalid"));
}

TEST_F(Mail, WithoutCAFileAServerOfAnAuthorityAmongWindowsTrustedRootsGetsTheLetter) {
    // Has to live until both runs are over, since its destructor takes the authority out of the
    // root store again.
    const TrustedRoot trusted(server.Authority());
    ASSERT_TRUE(trusted.Added()) << ::GetLastError();
    // The first keys use the default STARTTLS port, the second TLS from the first byte, so two
    // letters are expected at the end.
    for (const MailKeys& keys : {MailKeys{.caFile = false},
                                 MailKeys{.port = server.TlsPort(), .security = "tls", .caFile = false}})
        EXPECT_EQ(RunWith(Ini("") + MailSection(keys), L"/test-mail \"" + settings + L"\""), std::optional<DWORD>(0))
            << base::WideToUtf8(PrintedLines().empty() ? L"" : PrintedLines().back());
    EXPECT_EQ(server.Letters().size(), 2u);
}

TEST_F(Mail, SetPasswordMailWritesThePasswordTheServerTakes) {
    std::string ini = Ini("") + MailSection({});
    // Cuts from the mail password to the end of the text. The search starts at [Mail] so that a
    // Password key in an earlier section is not hit. From, To and CAFile stand after the password
    // and are lost with it, so the next line puts them back.
    ini.erase(ini.find("Password=", ini.find("[Mail]")));
    ini += "From=backup@firm.ru\r\nTo=admin@firm.ru\r\nCAFile=" + base::WideToUtf8(server.Authority()) + "\r\n";
    WriteFileUtf8(settings, ini);
    const PasswordRun run = StartSetPassword(true);
    // The password goes into both fields, the value and its repetition, before saving.
    SetText(Control(run.window, ids::PasswordValue), kMailPassword);
    SetText(Control(run.window, ids::PasswordAgain), kMailPassword);
    Click(Control(run.window, ids::PasswordSave));
    // The program shows a message box after saving and has to be released from it before its exit
    // code can be awaited.
    const HWND box = WaitDialog(run.program->Pid(), kMainTitle);
    PressDialogButton(box, IDOK);
    EXPECT_EQ(run.program->WaitExit(), std::optional<DWORD>(0));
    const std::string written = ReadFileBytes(settings);
    EXPECT_EQ(written.find(base::WideToUtf8(kMailPassword)), std::string::npos) << "never in the clear";
    // The new key is expected directly under the section's heading, in its protected form.
    EXPECT_NE(written.find("[Mail]\r\nPassword=dpapi:"), std::string::npos) << written;

    // RunArguments is given no settings text, unlike RunWith, so this run reads the password the
    // dialog has just written. A letter that arrives shows that the stored form can be read back
    // and is the one the server takes.
    EXPECT_EQ(RunArguments(L"/test-mail \"" + settings + L"\""), std::optional<DWORD>(0));
    ASSERT_EQ(server.Letters().size(), 1u);
    EXPECT_EQ(server.Letters()[0].login, base::Utf8ToWide(kMailUser));
}

} // namespace
