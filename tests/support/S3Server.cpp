/*
 * Starts a Python server process and talks to it only through files in a temporary folder. The
 * constructor returns once the ports file has content and its ports are stored; the destructor
 * leaves a stop file and waits for the reply before the folder is removed. Ask is the path for
 * every boto3 operation: it writes a numbered question, polls for the matching answer and splits
 * it into name and value pairs, which the public methods turn into their results.
 */
#include "S3Server.h"

#include <windows.h>

#include "DriverError.h"
#include "Wait.h"
#include "base/Text.h"

namespace s3test {

using e2e::PathExists;
using e2e::ReadFileBytes;

S3Server::S3Server() {
    // Wine starts a Unix program as it starts its own, but gives no process to wait for: the
    // server says it listens by its ports file, and ends on a stop file. It takes Unix paths.
    std::wstring commandLine = L"Z:\\usr\\bin\\python3 \"" + base::Utf8ToWide(S3_SERVER_SCRIPT_UNIX) + L"\" \"" +
                               base::Utf8ToWide(e2e::UnixPathOf(folder_.Path())) + L"\" \"" +
                               base::Utf8ToWide(S3RVER_JS_UNIX) + L"\"";
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(L"Z:\\usr\\bin\\python3", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &pi)) {
        throw e2e::DriverError("cannot start python3, error " + std::to_string(::GetLastError()));
    }
    // Nothing waits on these handles, so they are closed at once; the server runs on without them.
    if (pi.hProcess) ::CloseHandle(pi.hProcess);
    if (pi.hThread) ::CloseHandle(pi.hThread);
    // The file can exist before its text is written, so it must also be non-empty. If this times
    // out and throws, the destructor of S3Server does not run, but folder_ is still destroyed.
    if (!e2e::WaitUntil([&] { return PathExists(folder_ / L"ports") && !ReadFileBytes(folder_ / L"ports").empty(); },
                        30000)) {
        throw e2e::DriverError("the S3 server did not start (scripts/setup.sh: node, s3rver, python3-botocore, openssl)");
    }
    for (const std::wstring& line : e2e::TextLines(folder_ / L"ports")) {
        // A line "https=8443" stores 8443 under "https". Lines without "=" are skipped, and a
        // value that is not a number makes stoul throw.
        const size_t eq = line.find(L'=');
        if (eq != std::wstring::npos) ports_[line.substr(0, eq)] = static_cast<unsigned>(std::stoul(line.substr(eq + 1)));
    }
}

S3Server::~S3Server() {
    // The file's name is the whole signal, so it is empty. folder_ is destroyed after this body,
    // which is why the wait comes here; after 10 seconds the removal goes ahead anyway.
    e2e::WriteFileUtf8(folder_ / L"stop", "");
    // Its files go with the folder once it has let them go.
    e2e::WaitUntil([&] { return PathExists(folder_ / L"stopped"); }, 10000);
}

std::wstring S3Server::Endpoint() const {
    const auto found = ports_.find(L"https");
    // An unknown port gives 0, so the address stays well formed but nothing can be reached there.
    return L"https://localhost:" + std::to_wstring(found == ports_.end() ? 0 : found->second);
}

unsigned S3Server::PlainPort() const {
    const auto found = ports_.find(L"s3");
    return found == ports_.end() ? 0 : found->second;
}

std::string S3Server::Authority() const { return ReadFileBytes(folder_ / L"ca.pem"); }
std::string S3Server::OtherAuthority() const { return ReadFileBytes(folder_ / L"other-ca.pem"); }

void S3Server::CutPart(int part, int times) {
    // CutPart(2, 3) writes "2 3". The file is created anew, so a later call replaces an earlier
    // one.
    e2e::WriteFileUtf8(folder_ / L"cut", std::to_string(part) + " " + std::to_string(times));
}

std::vector<std::wstring> S3Server::Requests() const {
    // The file may not exist before the first request; that means an empty list, not an error.
    return PathExists(folder_ / L"requests") ? e2e::TextLines(folder_ / L"requests") : std::vector<std::wstring>{};
}

std::vector<std::pair<std::string, std::string>> S3Server::Ask(const std::string& question) {
    // Each question gets a new number, starting at 1, so an earlier answer cannot be mistaken for
    // this one.
    const std::wstring n = std::to_wstring(++asked_);
    const std::wstring ask = folder_ / (L"ask-" + n + L".txt"), answer = folder_ / (L"answer-" + n + L".txt");
    e2e::WriteFileUtf8(folder_ / L"ask.tmp", question);
    // Whole or not at all: the server reads the question once it has its name.
    if (!::MoveFileW((folder_ / L"ask.tmp").c_str(), ask.c_str())) throw e2e::DriverError("cannot ask the S3 server");
    std::vector<std::pair<std::string, std::string>> lines;
    // The wait ends as soon as the name appears, so the server has to have the answer complete by
    // then.
    if (!e2e::WaitUntil([&] { return PathExists(answer); }, 30000))
        throw e2e::DriverError("boto3 gave no answer to: " + question);
    const std::string text = ReadFileBytes(answer);
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        // Without a final line feed, end is npos and the count is far too large; substr cuts it to
        // the end of the text.
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // Splits at the first "=", so a value may contain more of them.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    // Checked after the whole answer is parsed, so an error on any line throws and no caller gets
    // partial results.
    for (const auto& [name, value] : lines)
        if (name == "error") throw e2e::DriverError("boto3: " + value);
    return lines;
}

SeenObject S3Server::Object(const std::wstring& key) {
    SeenObject seen;
    for (const auto& [name, value] : Ask("op=object\nkey=" + base::WideToUtf8(key) + "\n")) {
        // Fields the answer lacks keep their defaults, and unknown names are ignored.
        // "meta-owner=x" becomes metadata["owner"] = "x", the prefix being 5 characters.
        if (name == "exists") seen.exists = value == "yes";
        else if (name == "length") seen.length = std::stoull(value);
        else if (name == "sha256") seen.sha256 = value;
        else if (name == "content-type") seen.contentType = value;
        else if (name.rfind("meta-", 0) == 0) seen.metadata[name.substr(5)] = value;
    }
    return seen;
}

std::vector<std::wstring> S3Server::UnfinishedUploads() {
    std::vector<std::wstring> keys;
    for (const auto& [name, value] : Ask("op=uploads\n"))
        if (name == "upload") keys.push_back(base::Utf8ToWide(value));
    return keys;
}

void S3Server::Replace(const std::wstring& key, const std::string& text) {
    // The answer's fields are not needed, but Ask still waits for them and throws on an error, so
    // the object has been put when this returns.
    Ask("op=put\nkey=" + base::WideToUtf8(key) + "\ntext=" + text + "\n");
}

} // namespace s3test
