#pragma once
// One signed HTTP request to the storage over one libcurl handle, whose connection stays open for
// the next: the body from memory or from a range of an open file, the answer's body either hashed
// as it arrives (a successful GET) or kept, at most a few KiB, for its error text. libcurl signs
// it (AWS Signature V4) and checks the server's certificate itself; nothing of it is logged.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "s3/Digest.h"

namespace s3 {

struct Connection {
    std::string endpoint;        // "https://host:port[/path]", no trailing "/"
    std::string signing;         // "aws:amz:<region>:s3"
    std::string accessKey, secretKey;
    std::string authorities;     // PEM the server's chain is checked against
    long connectTimeoutMs = 30 * 1000;
    long stallSeconds = 120;
};

// Told of the body's bytes as they go or come: done of total (0 while unknown).
using Moved = void (*)(void* context, ULONGLONG done, ULONGLONG total);

struct Request {
    const char* method = "GET";
    std::string pathAndQuery;      // "/bucket/key?partNumber=1&uploadId=..", canonical (see Names.h)
    std::vector<std::string> headers; // "name: value"; every one is signed
    std::string payloadSha256;     // hex of the body, sent as x-amz-content-sha256
    std::string_view memory;       // the body, or:
    HANDLE file = nullptr;         // the body from this file: length bytes from offset
    ULONGLONG offset = 0, length = 0;
    Sha256* hashAnswer = nullptr; // a 2xx answer's body goes here, not into Answer::body
    Moved moved = nullptr;
    void* movedContext = nullptr;
};

struct Answer {
    long status = 0;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;              // for what was not hashed, cut at a few KiB
    ULONGLONG bodyLength = 0;      // bytes of the body that arrived
};

class Exchange {
public:
    explicit Exchange(Connection connection); // raises base::Exception when libcurl cannot start
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // The request sent and its answer, whatever its status. Raises S3Error (what: the operation's
    // words) when no answer came, base::SystemError when the file could not be read.
    Answer Send(const Request& request, const std::wstring& what, bool ownAuthority);

private:
    struct Handle;
    Connection connection_;
    std::unique_ptr<Handle> handle_;
};

} // namespace s3
