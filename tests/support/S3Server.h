#pragma once
// A real S3 server on 127.0.0.1 for one test (s3_server.py: s3rver under Node, behind a proxy that
// speaks HTTPS for localhost, checks every signature and payload hash, and can cut a part), and
// boto3 through it as the independent client that looks at what arrived. What it cannot do raises
// e2e::DriverError.
#include <map>
#include <string>
#include <vector>

#include "Paths.h"

namespace s3test {

inline constexpr wchar_t kBucket[] = L"backups";
inline constexpr wchar_t kAccessKey[] = L"S3RVER";
inline constexpr wchar_t kSecretKey[] = L"S3RVER";

struct SeenObject {
    bool exists = false;
    unsigned long long length = 0;
    std::string sha256;                          // of the bytes boto3 read
    std::string contentType;
    std::map<std::string, std::string> metadata; // x-amz-meta-<name> without the prefix
};

class S3Server {
public:
    S3Server(); // started and listening
    S3Server(const S3Server&) = delete;
    S3Server& operator=(const S3Server&) = delete;
    ~S3Server();

    std::wstring Endpoint() const; // https://localhost:<port>
    unsigned PlainPort() const;    // s3rver itself, plain HTTP, nothing checked
    std::string Authority() const;      // PEM of the authority of its certificate
    std::string OtherAuthority() const; // PEM of one that signed nothing of it

    // Cuts the connection half-way through the body of part `part` of any multipart upload, the
    // next `times` times it is sent.
    void CutPart(int part, int times);
    // "METHOD /path?query status[ code]" or "... cut", one for each request, in order.
    std::vector<std::wstring> Requests() const;

    // What boto3 sees.
    SeenObject Object(const std::wstring& key);
    std::vector<std::wstring> UnfinishedUploads();
    // An object put by boto3 over whatever is there.
    void Replace(const std::wstring& key, const std::string& text);

private:
    std::vector<std::pair<std::string, std::string>> Ask(const std::string& question);

    e2e::TempFolder folder_{L"bds3-сервер"};
    std::map<std::wstring, unsigned> ports_;
    int asked_ = 0;
};

} // namespace s3test
