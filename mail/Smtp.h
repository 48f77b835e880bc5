#pragma once
// One letter to a mail server over SMTP: libcurl with Windows' own TLS (Schannel). The server's
// certificate is always checked by libcurl itself, against Windows' trusted root authorities or
// the one of caFile, so that Windows and Wine refuse the same servers.
#include <windows.h>

#include <string>
#include <vector>

enum class MailSecurity {
    StartTls, // plain connection, then STARTTLS before anything else; refused if the server lacks it
    Tls,      // TLS from the first byte (port 465)
    None      // plain text: only for a server on this machine
};

struct SmtpServer {
    std::wstring host;
    unsigned port = 587;
    MailSecurity security = MailSecurity::StartTls;
    std::wstring user;     // empty: no login
    std::wstring password; // in the clear, in memory only
    std::string caCertificates; // PEM; empty: Windows' trusted root authorities, read at each letter
    std::wstring helloName; // the name this computer gives in EHLO
    DWORD connectTimeoutMs = 30 * 1000;
    DWORD replyTimeoutMs = 60 * 1000; // for each reply of the server
};

struct SmtpResult {
    bool sent = false;
    std::wstring failure; // why not, in Russian, with libcurl's own detail
    std::wstring reply;   // the server's last reply, when it gave one
    // The exchange as it went: "< " the server's lines, "> " ours, "* " the connection's own
    // notes; what logs in is never shown.
    std::vector<std::wstring> exchange;
};

SmtpResult SendMail(const SmtpServer& server, const std::wstring& from, const std::vector<std::wstring>& to,
                    const std::string& message);
