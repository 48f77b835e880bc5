#pragma once
// The [Mail] section of the settings file: where the letter after a night goes, and when.
//   Server=smtp.example.ru   Port=587 (465: TLS from the first byte)   Security=starttls|tls
//   User=...   Password=dpapi:... (bdadmin81.exe /set-password /mail)   From=...   To=a@x, b@y
//   When=failure|always (failure)   CAFile=... (a firm's own authority, PEM)
#include <optional>
#include <string>
#include <vector>

#include "Smtp.h"
#include "settings/Settings.h"

struct MailSettings {
    SmtpServer server; // its password unprotected; the authority not yet read
    std::wstring caFile; // full path; empty: Windows' trusted authorities
    std::wstring from;
    std::vector<std::wstring> to;
    bool always = false; // When=always: a letter after every night, not only a failed one
};

// Nothing for a file without [Mail]. Raises base::Exception naming the file, the line and how to
// mend it. Plain text (Security=none) is refused unless the server is this computer.
std::optional<MailSettings> MailSettingsOf(const SettingsFileValues& values, const std::wstring& settingsFile);

// localhost, a loopback address written as one (127.x.y.z in four decimal parts, ::1, [::1]), or
// this computer's own name (NetBIOS or DNS host name), case aside; nothing that only begins so.
bool IsThisComputer(const std::wstring& host);
