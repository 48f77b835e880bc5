/*
 * Sends one letter by the given mail settings and words a failure for people. The CAFile, if set,
 * is loaded first, and a fault in it returns before any mail is attempted.
 */
#include "SendLetter.h"

#include "base/Error.h"
#include "base/FileBytes.h"

namespace {

// A bundle of a firm's authorities is a few kilobytes.
constexpr size_t kMaxAuthorityBytes = 1024 * 1024;

} // namespace

SmtpResult SendLetter(const MailSettings& settings, const Letter& letter) {
    // A copy, since the settings are const and the certificates read below must travel with the
    // server.
    SmtpServer server = settings.server;
    if (!settings.caFile.empty()) {
        try {
            std::optional<std::string> pem = ReadFileBytes(settings.caFile, kMaxAuthorityBytes);
            if (!pem) return {false, L"нет файла CAFile " + settings.caFile};
            if (pem->find("-----BEGIN CERTIFICATE-----") == std::string::npos)
                return {false, L"в файле CAFile " + settings.caFile + L" нет сертификата в формате PEM"};
            server.caCertificates = std::move(*pem);
        } catch (const base::Exception& e) {
            return {false, L"не удалось прочитать CAFile " + settings.caFile + L": " + e.Message()};
        }
    }
    try {
        // StampNow takes the same host name that the settings hold for greeting the server.
        return SendMail(server, settings.from, settings.to, LetterText(letter, StampNow(server.helloName)));
    } catch (const base::Exception& e) {
        return {false, e.Message()};
    }
}

std::wstring FailureWithReply(const SmtpResult& result) {
    // Without a reply from the server, the failure stands alone.
    if (result.reply.empty()) return result.failure;
    return result.failure + L"; ответ сервера: " + result.reply;
}
