#include "Smtp.h"

#include <curl/curl.h>

#include <memory>

#include "base/Error.h"
#include "base/Text.h"
#include "base/TrustedRoots.h"
#include "base/VisibleText.h"

namespace {

// Once for the process, before the first handle and after the last.
struct CurlGlobal {
    CurlGlobal() { ::curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { ::curl_global_cleanup(); }
};

struct EasyCleanup {
    void operator()(CURL* c) const noexcept { ::curl_easy_cleanup(c); }
};
using UniqueEasy = std::unique_ptr<CURL, EasyCleanup>;

struct ListFree {
    void operator()(curl_slist* l) const noexcept { ::curl_slist_free_all(l); }
};
using UniqueList = std::unique_ptr<curl_slist, ListFree>;

// Strings that libcurl allocates must go back through curl_free, not delete.
struct CurlFree {
    void operator()(char* s) const noexcept { ::curl_free(s); }
};

// Holds a reference, so the message must outlive the transfer; offset counts the bytes already
// handed over.
struct Upload {
    const std::string& text;
    size_t offset = 0;
};

// Returning 0 tells libcurl that the message is complete: 100 bytes read through a buffer of 64 go
// out as 64, 36 and then 0.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    Upload& upload = *static_cast<Upload*>(user);
    const size_t n = std::min(size * count, upload.text.size() - upload.offset);
    upload.text.copy(buffer, n, upload.offset);
    upload.offset += n;
    return n;
}

// An SMTP reply line is at most 512 octets.
constexpr size_t kReplyChars = 512;

// The exchange line by line; after AUTH and until the server's verdict, what we send is the login.
struct Exchange {
    std::vector<std::wstring> lines;
    // Each server line overwrites this, so at the end it holds the last one, even of a reply of
    // several lines.
    std::wstring reply;
    // Set by an AUTH line and cleared by any server line that does not start with 334; while it is
    // set, lines we send are replaced by a placeholder.
    bool loggingIn = false;

    void Add(curl_infotype type, std::string_view data) {
        while (!data.empty()) {
            const size_t end = data.find('\n');
            std::string_view line = data.substr(0, end);
            data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.empty()) continue;
            // The server's words reach the console, the journal and the letter: as one line each.
            AddLine(type, VisibleText(base::Utf8ToWide(line), kReplyChars));
        }
    }

    void AddLine(curl_infotype type, std::wstring line) {
        if (type == CURLINFO_HEADER_IN) {
            reply = line;
            // 334 asks for more of the login; any other code ends it.
            if (line.rfind(L"334", 0) != 0) loggingIn = false;
            lines.push_back(L"< " + line);
        } else if (type == CURLINFO_HEADER_OUT) {
            // Tested before looking for AUTH, because the answers to the server's 334 prompts are
            // bare encoded text with nothing else to tell them by.
            if (loggingIn) {
                lines.push_back(L"> (данные входа скрыты)");
            } else if (line.size() >= 5 && ::CompareStringOrdinal(line.c_str(), 5, L"AUTH ", 5, TRUE) == CSTR_EQUAL) {
                // AUTH and its mechanism; an initial response after them is the login itself.
                const size_t second = line.find(L' ', 5);
                // In "AUTH PLAIN abc" the space after the mechanism is at index 10, so only "AUTH
                // PLAIN" is kept. "AUTH LOGIN" has no such space and is recorded whole.
                lines.push_back(L"> " + line.substr(0, second) + (second == std::wstring::npos ? L"" : L" (скрыто)"));
                loggingIn = true;
            } else {
                lines.push_back(L"> " + line);
            }
        } else if (type == CURLINFO_TEXT) {
            lines.push_back(L"* " + line);
        }
    }
};

int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    // The other kinds carry the message body and raw TLS data, which are kept out of the record.
    if (type == CURLINFO_TEXT || type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT)
        static_cast<Exchange*>(user)->Add(type, std::string_view(data, size));
    return 0;
}

std::wstring Endpoint(const SmtpServer& server) { return server.host + L":" + std::to_wstring(server.port); }

std::wstring FailureText(CURLcode code, const SmtpServer& server, bool ownAuthority) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return L"почтовый сервер " + server.host + L" не найден";
    case CURLE_COULDNT_CONNECT: return L"не удалось подключиться к почтовому серверу " + Endpoint(server);
    case CURLE_OPERATION_TIMEDOUT: return L"почтовый сервер " + Endpoint(server) + L" не ответил вовремя";
    case CURLE_LOGIN_DENIED: return L"почтовый сервер не принял имя пользователя или пароль";
    case CURLE_PEER_FAILED_VERIFICATION: return L"сертификат почтового сервера не прошёл проверку";
    case CURLE_SSL_CACERT_BADFILE:
        return ownAuthority ? L"сертификаты из CAFile не прочитаны"
                            : L"доверенные корневые сертификаты Windows не прочитаны";
    case CURLE_SSL_CONNECT_ERROR: return L"не удалось установить защищённое соединение с " + Endpoint(server);
    case CURLE_USE_SSL_FAILED: return L"почтовый сервер не предлагает STARTTLS";
    case CURLE_WEIRD_SERVER_REPLY: return L"почтовый сервер отвечает не по протоколу SMTP";
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return L"почтовый сервер отказал или прервал соединение";
    default: return L"письмо не передано (ошибка libcurl " + std::to_wstring(static_cast<int>(code)) + L")";
    }
}

std::string HostInUrl(const std::wstring& host) {
    const std::string h = base::WideToUtf8(host);
    // An IPv6 address needs brackets in a URL, or its colons would run into the one before the
    // port: ::1 becomes [::1].
    return h.find(':') != std::string::npos ? "[" + h + "]" : h;
}

// "<address>", built by appending: GCC 12 takes "<" + string for an overlapping copy.
std::string Angled(const std::wstring& address) {
    std::string text = "<";
    text += base::WideToUtf8(address);
    text += '>';
    return text;
}

} // namespace

SmtpResult SendMail(const SmtpServer& server, const std::wstring& from, const std::vector<std::wstring>& to,
                    const std::string& message) {
    static const CurlGlobal global;
    SmtpResult result;
    UniqueEasy curl(::curl_easy_init());
    if (!curl) {
        result.failure = L"libcurl не запустилась";
        return result;
    }
    CURL* c = curl.get();
    const std::string hello = base::WideToUtf8(server.helloName.empty() ? L"localhost" : server.helloName);
    const std::unique_ptr<char, CurlFree> helloInUrl(::curl_easy_escape(c, hello.c_str(), static_cast<int>(hello.size())));
    const std::string url = std::string(server.security == MailSecurity::Tls ? "smtps://" : "smtp://") +
                            HostInUrl(server.host) + ":" + std::to_string(server.port) + "/" +
                            (helloInUrl ? helloInUrl.get() : "localhost");
    const std::string user = base::WideToUtf8(server.user), password = base::WideToUtf8(server.password);
    const std::string sender = Angled(from);
    UniqueList recipients;
    for (const std::wstring& address : to) {
        curl_slist* more = ::curl_slist_append(recipients.get(), Angled(address).c_str());
        if (!more) {
            result.failure = L"нет памяти для списка получателей";
            return result;
        }
        // The list's head: the first node once, the same list after.
        recipients.release();
        recipients.reset(more);
    }
    // libcurl checks the chain itself only against authorities it is given; without them the check
    // is Schannel's, and under Wine that checks nothing.
    const bool ownAuthority = !server.caCertificates.empty();
    std::string authorities = server.caCertificates;
    if (server.security != MailSecurity::None && !ownAuthority) {
        try {
            authorities = TrustedRootsPem(L"[Mail]");
        } catch (const base::Exception& e) {
            result.failure = e.Message();
            return result;
        }
    }
    Upload upload{message};
    Exchange exchange;
    char detail[CURL_ERROR_SIZE] = "";

    ::curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    ::curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    ::curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    ::curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(server.security == MailSecurity::None ? CURLUSESSL_NONE
                                                                                                  : CURLUSESSL_ALL));
    ::curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    ::curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A firm's own authority seldom publishes a revocation list; a certificate known revoked still fails.
    ::curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
    curl_blob authority{authorities.data(), authorities.size(), CURL_BLOB_COPY};
    if (!authorities.empty()) ::curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &authority);
    if (!server.user.empty()) {
        ::curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        ::curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    ::curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.c_str());
    ::curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    ::curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    ::curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    ::curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    ::curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    ::curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(server.connectTimeoutMs));
    ::curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((server.replyTimeoutMs + 999) / 1000));
    // A server that answers byte by byte must still not hold the night forever.
    ::curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(server.connectTimeoutMs + 10 * server.replyTimeoutMs));
    ::curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    ::curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    ::curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, OnDebug);
    ::curl_easy_setopt(c, CURLOPT_DEBUGDATA, &exchange);

    const CURLcode code = ::curl_easy_perform(c);
    result.exchange = std::move(exchange.lines);
    result.reply = std::move(exchange.reply);
    if (code == CURLE_OK) {
        result.sent = true;
        return result;
    }
    // libcurl's detail may quote what the server sent.
    const std::wstring why =
        VisibleText(base::Utf8ToWide(detail[0] ? detail : ::curl_easy_strerror(code)), kReplyChars);
    result.failure = FailureText(code, server, ownAuthority) + L" (" + why + L")";
    return result;
}
