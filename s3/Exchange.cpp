/*
 * Sends one signed HTTPS request through libcurl and gathers its answer. Send sets the options on
 * a kept handle; curl_easy_perform then calls back into OnRead, OnSeek, OnHeader and OnWrite,
 * which share one Transfer on Send's stack. OnHeader stores the status before the body comes, and
 * OnWrite chooses by it between hashing the bytes and keeping them. A file or hashing failure is
 * parked in the Transfer instead of being thrown through libcurl's C frames, and Send raises it
 * afterwards.
 */
#include "s3/Exchange.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>

#include "base/Error.h"
#include "base/Text.h"
#include "s3/S3Error.h"

namespace s3 {

namespace {

// Once for the process, before the first handle and after the last.
struct CurlGlobal {
    CurlGlobal() { ::curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { ::curl_global_cleanup(); }
};

// Frees from the given node to the end, so a UniqueList must hold the head of its list.
struct ListFree {
    void operator()(curl_slist* l) const noexcept { ::curl_slist_free_all(l); }
};
using UniqueList = std::unique_ptr<curl_slist, ListFree>;

// An error answer is a short XML text; more of it is not read into memory.
constexpr size_t kAnswerBodyCap = 16 * 1024;

// The state of one try. Send makes a new one each time, so a retry starts at byte 0 with an empty
// answer.
struct Transfer {
    const Request& request;
    Answer& answer;
    // Bytes handed to libcurl so far, hence the position of the next read; it never passes the
    // body's length.
    ULONGLONG sent = 0;
    std::exception_ptr failure; // of the file, raised once libcurl is out of the way

    // An error's XML must not get into the object's hash, so only a 2xx body is hashed.
    bool Hashing() const { return request.hashAnswer && answer.status >= 200 && answer.status < 300; }
};

size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const Request& r = t.request;
    const ULONGLONG total = r.file ? r.length : r.memory.size();
    // Cut to what is left, so a part never runs into the next part's bytes: with 900 of 1000 bytes
    // sent, n is at most 100. At the end n is 0, which tells libcurl the body is complete.
    const size_t n = static_cast<size_t>(std::min<ULONGLONG>(size * count, total - t.sent));
    if (n == 0) return 0;
    if (r.file) {
        // By offset: the file pointer is nobody's state, a retry starts where its part starts.
        OVERLAPPED at{};
        const ULONGLONG offset = r.offset + t.sent;
        // The 64-bit offset goes in two halves: 5 GiB (0x140000000) gives OffsetHigh 1 and Offset
        // 0x40000000.
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD read = 0;
        // A short read is a failure too: the length was already announced to the server, and a
        // file that has shrunk cannot fill it.
        if (!::ReadFile(r.file, buffer, static_cast<DWORD>(n), &read, &at) || read != n) {
            const DWORD code = read != n && ::GetLastError() == ERROR_SUCCESS ? ERROR_HANDLE_EOF : ::GetLastError();
            t.failure = std::make_exception_ptr(base::SystemError(code ? code : ERROR_HANDLE_EOF, L"файл не прочитан"));
            return CURL_READFUNC_ABORT;
        }
    } else {
        r.memory.copy(buffer, n, static_cast<size_t>(t.sent));
    }
    t.sent += n;
    if (r.moved) r.moved(r.movedContext, t.sent, total);
    return n;
}

// libcurl rewinds through this when it has to send the body again, for example after a kept
// connection proved closed. An offset equal to the length is valid; the next read then returns 0.
int OnSeek(void* user, curl_off_t offset, int origin) {
    Transfer& t = *static_cast<Transfer*>(user);
    const ULONGLONG total = t.request.file ? t.request.length : t.request.memory.size();
    if (origin != SEEK_SET || offset < 0 || static_cast<ULONGLONG>(offset) > total) return CURL_SEEKFUNC_CANTSEEK;
    t.sent = static_cast<ULONGLONG>(offset);
    return CURL_SEEKFUNC_OK;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after "100 Continue"): the headers before it were another answer's.
        t.answer.headers.clear();
        // In "HTTP/1.1 200 OK" the blank is at 8, so the three characters from 9 give 200; "HTTP/2
        // 204" has it at 6 and gives 204.
        const size_t blank = line.find(' ');
        t.answer.status = blank == std::string_view::npos ? 0 : std::atol(std::string(line.substr(blank + 1, 3)).c_str());
        return size * count;
    }
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        std::string name(line.substr(0, colon));
        // Header names are case-insensitive, while the lookups use lower case. Without the
        // unsigned char cast a byte above 127 could be negative, which tolower does not allow.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        // A name that comes twice keeps its last value.
        t.answer.headers[name] = std::string(value);
    }
    return size * count;
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    t.answer.bodyLength += n;
    if (t.Hashing()) {
        try {
            t.request.hashAnswer->Add(data, static_cast<DWORD>(n));
        } catch (...) {
            t.failure = std::current_exception();
            // Taking fewer bytes than were offered makes libcurl end the transfer.
            return 0;
        }
        if (t.request.moved) {
            const auto length = t.answer.headers.find("content-length");
            const ULONGLONG total =
                length == t.answer.headers.end() ? 0 : std::strtoull(length->second.c_str(), nullptr, 10);
            t.request.moved(t.request.movedContext, t.answer.bodyLength, total);
        }
    } else if (t.answer.body.size() < kAnswerBodyCap) {
        // Fills only the room left: with 10000 bytes kept and 8000 arriving, 6384 are added. The
        // rest is dropped yet reported as taken, so the transfer still runs to its end.
        t.answer.body.append(data, std::min(n, kAnswerBodyCap - t.answer.body.size()));
    }
    return n;
}

} // namespace

struct Exchange::Handle {
    struct Cleanup {
        void operator()(CURL* c) const noexcept { ::curl_easy_cleanup(c); }
    };
    std::unique_ptr<CURL, Cleanup> curl;
};

Exchange::Exchange(Connection connection) : connection_(std::move(connection)), handle_(std::make_unique<Handle>()) {
    // A local static is initialised once even if threads race here, and it has to come before
    // curl_easy_init.
    static const CurlGlobal global;
    handle_->curl.reset(::curl_easy_init());
    if (!handle_->curl) throw base::Exception(L"libcurl не запустилась");
}

// Defined here because deleting the unique_ptr's Handle needs its complete type.
Exchange::~Exchange() = default;

Answer Exchange::Send(const Request& request, const std::wstring& what, bool ownAuthority) {
    CURL* c = handle_->curl.get();
    // Every option anew; the open connection stays in the handle for the next request.
    ::curl_easy_reset(c);
    Answer answer;
    Transfer transfer{request, answer};
    const std::string url = connection_.endpoint + request.pathAndQuery;
    UniqueList headers;
    std::vector<std::string> lines = request.headers;
    // The body comes through a callback, so libcurl cannot hash it before signing the headers; the
    // caller's hash is stated instead.
    lines.push_back("x-amz-content-sha256: " + request.payloadSha256);
    for (const std::string& line : lines) {
        // The append returns the list's head, usually the one already held. So release must
        // precede reset, or reset would free the list it is to keep; on null the old list still
        // belongs to headers.
        curl_slist* more = ::curl_slist_append(headers.get(), line.c_str());
        if (!more) throw base::Exception(L"нет памяти для заголовков запроса");
        headers.release();
        headers.reset(more);
    }
    char detail[CURL_ERROR_SIZE] = "";
    ::curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    ::curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    ::curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    ::curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    ::curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A firm's own authority seldom publishes a revocation list; a certificate known revoked still fails.
    ::curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
    // libcurl checks the chain itself only against authorities it is given; left to Schannel, the
    // check is the system's, and under Wine that checks nothing.
    curl_blob authority{const_cast<char*>(connection_.authorities.data()), connection_.authorities.size(),
                        CURL_BLOB_COPY};
    ::curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &authority);
    ::curl_easy_setopt(c, CURLOPT_AWS_SIGV4, connection_.signing.c_str());
    ::curl_easy_setopt(c, CURLOPT_USERNAME, connection_.accessKey.c_str());
    ::curl_easy_setopt(c, CURLOPT_PASSWORD, connection_.secretKey.c_str());
    ::curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    ::curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connection_.connectTimeoutMs);
    // No total time: a large object on a slow line may take hours, but never stalls for long.
    ::curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1024L);
    ::curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, connection_.stallSeconds);
    ::curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    ::curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    ::curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    ::curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnWrite);
    ::curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    ::curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 512L * 1024);
    const std::string_view method = request.method;
    const ULONGLONG bodyLength = request.file ? request.length : request.memory.size();
    // PUT and POST both draw their body from OnRead, so bodyLength must be chosen as OnRead
    // chooses its total. Another method, such as DELETE, goes out by name without a body.
    if (method == "PUT") {
        ::curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        ::curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bodyLength));
        ::curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, 1024L * 1024);
        ::curl_easy_setopt(c, CURLOPT_READFUNCTION, OnRead);
        ::curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
        ::curl_easy_setopt(c, CURLOPT_SEEKFUNCTION, OnSeek);
        ::curl_easy_setopt(c, CURLOPT_SEEKDATA, &transfer);
    } else if (method == "POST") {
        ::curl_easy_setopt(c, CURLOPT_POST, 1L);
        ::curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodyLength));
        ::curl_easy_setopt(c, CURLOPT_READFUNCTION, OnRead);
        ::curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
        ::curl_easy_setopt(c, CURLOPT_SEEKFUNCTION, OnSeek);
        ::curl_easy_setopt(c, CURLOPT_SEEKDATA, &transfer);
    } else if (method == "HEAD") {
        ::curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        ::curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method);
    }

    const CURLcode code = ::curl_easy_perform(c);
    // Checked before code, which would only say that a callback stopped the transfer, not why.
    if (transfer.failure) std::rethrow_exception(transfer.failure);
    if (code != CURLE_OK) {
        std::wstring host = base::Utf8ToWide(connection_.endpoint);
        if (host.rfind(L"https://", 0) == 0) host.erase(0, 8);
        throw ConnectionError(what, code, base::Utf8ToWide(detail[0] ? detail : ::curl_easy_strerror(code)), host,
                              ownAuthority);
    }
    long status = 0;
    ::curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    answer.status = status;
    return answer;
}

} // namespace s3
