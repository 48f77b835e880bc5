#pragma once
// A real mail server on 127.0.0.1 for one test (mail/smtp_server.py, Debian's aiosmtpd): STARTTLS
// and TLS ports, login required, its certificate from an authority the test makes (and the same
// two with a self-signed one); the logins it was given and the letters it received, as a mail
// reader decodes them.
#include <map>
#include <string>
#include <vector>

#include "Paths.h"

namespace e2e {

// The login the server takes.
inline constexpr char kMailUser[] = "backup@firm.ru";
inline constexpr wchar_t kMailPassword[] = L"пароль почты 1";

struct ReceivedLetter {
    std::wstring mailFrom, login;
    std::vector<std::wstring> rcptTo;
    std::map<std::wstring, std::wstring> headers; // From, To, Subject, Content-Type...
    std::wstring text;
};

class MailServer {
public:
    MailServer(); // started and listening, or the test fails
    MailServer(const MailServer&) = delete;
    MailServer& operator=(const MailServer&) = delete;
    ~MailServer();

    unsigned StartTlsPort() const { return Port(L"starttls"); }
    unsigned TlsPort() const { return Port(L"tls"); }
    unsigned SelfSignedStartTlsPort() const { return Port(L"self-starttls"); }
    unsigned SelfSignedTlsPort() const { return Port(L"self-tls"); }
    unsigned ClosedPort() const { return Port(L"closed"); } // nobody listens there
    // The authority of the server's certificate, and one that signed nothing of it.
    std::wstring Authority() const { return folder_ / L"ca.pem"; }
    std::wstring OtherAuthority() const { return folder_ / L"other-ca.pem"; }

    std::vector<ReceivedLetter> Letters() const;
    // "<mechanism> <user> password right|wrong", one a login the server was given.
    std::vector<std::wstring> Logins() const;

private:
    unsigned Port(const wchar_t* name) const;

    TempFolder folder_{L"bde2e-почта"};
    std::map<std::wstring, unsigned> ports_;
};

} // namespace e2e
