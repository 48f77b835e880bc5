/*
 * Runs a Python mail server as a separate program and deals with it through files in a temporary
 * folder alone. The constructor starts it, waits for its ports file and fills ports_, which the
 * port getters look up by name. Letters and Logins read the folder afresh at each call, so a test
 * sees what the server has written by then. The destructor writes the stop file and waits for the
 * server's answer while folder_ still exists.
 */
#include "MailServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "Wait.h"
#include "base/Text.h"

namespace e2e {


MailServer::MailServer() {
    // Wine starts a Unix program as it starts its own, but gives no process to wait for: the
    // server says it listens by its ports file, and ends on a stop file.
    // A Unix program takes Unix paths.
    std::wstring commandLine = L"Z:\\usr\\bin\\python3 \"" + base::Utf8ToWide(SMTP_SERVER_SCRIPT_UNIX) + L"\" \"" +
                  base::Utf8ToWide(UnixPathOf(folder_.Path())) + L"\"";
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into its command line, so it gets the string's own buffer and not a
    // literal.
    if (!::CreateProcessW(L"Z:\\usr\\bin\\python3", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &pi)) {
        ADD_FAILURE() << "cannot start python3, error " << ::GetLastError();
        return;
    }
    if (pi.hProcess) ::CloseHandle(pi.hProcess);
    if (pi.hThread) ::CloseHandle(pi.hThread);
    std::string ports;
    // The file can be seen after it is created but before it is written, so it must also have
    // content.
    if (!WaitUntil([&] { return PathExists(folder_ / L"ports") && !(ports = ReadFileBytes(folder_ / L"ports")).empty(); },
                   30000)) {
        ADD_FAILURE() << "the mail server did not start (python3-aiosmtpd and openssl installed?)";
        return;
    }
    for (const std::wstring& line : TextLines(folder_ / L"ports")) {
        const size_t eq = line.find(L'=');
        // A line "tls=8465" becomes ports_[L"tls"] = 8465; a line without "=" is passed over.
        if (eq != std::wstring::npos) ports_[line.substr(0, eq)] = static_cast<unsigned>(std::stoul(line.substr(eq + 1)));
    }
}

MailServer::~MailServer() {
    WriteFileUtf8(folder_ / L"stop", "");
    // Its files go with the folder once it has let them go.
    WaitUntil([&] { return PathExists(folder_ / L"stopped"); }, 5000);
}

unsigned MailServer::Port(const wchar_t* name) const {
    const auto found = ports_.find(name);
    // A name the server did not report gives 0, and so does any name after a failed start.
    return found == ports_.end() ? 0 : found->second;
}

std::vector<ReceivedLetter> MailServer::Letters() const {
    std::vector<ReceivedLetter> letters;
    // Letters are numbered from 1 without gaps: the first missing number ends the scan, and no
    // letters gives an empty list.
    for (int n = 1; PathExists(folder_ / (L"letter-" + std::to_wstring(n) + L".txt")); ++n) {
        const std::vector<std::wstring> lines = TextLines(folder_ / (L"letter-" + std::to_wstring(n) + L".txt"));
        ReceivedLetter letter;
        size_t i = 0;
        const auto value = [](const std::wstring& line, const std::wstring& head) {
            return line.rfind(head, 0) == 0 ? line.substr(head.size()) : std::wstring();
        };
        // Stops on the "text:" line, which the loop after it steps over; a body line that looks
        // like a field is thus never parsed as one.
        for (; i < lines.size() && lines[i] != L"text:"; ++i) {
            const std::wstring& line = lines[i];
            if (line.rfind(L"mail_from: ", 0) == 0) letter.mailFrom = value(line, L"mail_from: ");
            else if (line.rfind(L"rcpt_to: ", 0) == 0) letter.rcptTo.push_back(value(line, L"rcpt_to: "));
            else if (line.rfind(L"login: ", 0) == 0) letter.login = value(line, L"login: ");
            else if (line.rfind(L"header ", 0) == 0) {
                const size_t colon = line.find(L": ");
                // For "header Subject: Hi" the colon is at 14: the name is the 7 characters from
                // 7, the value starts at 16. A repeated header keeps its last value.
                letter.headers[line.substr(7, colon - 7)] = line.substr(colon + 2);
            }
        }
        for (++i; i < lines.size(); ++i) letter.text += lines[i] + L"\n";
        letters.push_back(std::move(letter));
    }
    return letters;
}

std::vector<std::wstring> MailServer::Logins() const {
    return PathExists(folder_ / L"logins") ? TextLines(folder_ / L"logins") : std::vector<std::wstring>{};
}

} // namespace e2e
