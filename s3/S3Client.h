#pragma once
// One bucket of S3-compatible storage, addressed path-style (<endpoint>/<bucket>/<key>), as
// in-house servers need. Every request is signed by libcurl's own AWS Signature V4 and carries the
// SHA-256 of its body, which the server checks; every object carries the SHA-256 of its content in
// its metadata (x-amz-meta-sha256). The server's certificate is always checked by libcurl itself,
// against Windows' trusted root authorities or the ones given. Secret keys are never logged.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "s3/S3Error.h"

namespace s3 {

struct Bucket {
    std::wstring endpoint;       // "https://storage.example.ru" or "https://nas:9000"; a trailing "/" is dropped
    std::wstring region;         // "ru-central1", "us-east-1"...: the one the provider names
    std::wstring name;           // the bucket
    std::wstring accessKey;
    std::wstring secretKey;      // in the clear, in memory only
    std::string caCertificates;  // PEM; empty: Windows' trusted root authorities, read when the client is made
    std::wstring section = L"[Copy]"; // the settings that name this bucket, for advice in messages
};

struct Limits {
    ULONGLONG partSize = 64ull << 20; // one PUT up to this; above, a multipart upload of parts this size
    int attempts = 3;                 // tries of each request whose failure may pass (the line, a busy server)
    DWORD retryPauseMs = 2000;        // before the second try; twice as long before each further one
    DWORD connectTimeoutMs = 30 * 1000;
    DWORD stallSeconds = 120;         // a request that moves less than 1 KiB/s for this long is cut
};

// Told of the object's bytes as they go up or come back, on the calling thread.
class Progress {
public:
    virtual void Moved(ULONGLONG done, ULONGLONG total) = 0;

protected:
    ~Progress() = default;
};

struct StoredObject {
    ULONGLONG length = 0;
    std::string sha256; // x-amz-meta-sha256 as stored, lower case; empty when the object has none
};

struct ReadBack {
    ULONGLONG length = 0;
    std::string sha256; // of the bytes that arrived, 64 lower-case hex digits
};

class Client {
public:
    // Raises base::Exception (in Russian) for an endpoint that is not https://, or when Windows'
    // root authorities cannot be read.
    explicit Client(Bucket bucket, Limits limits = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The whole of `file` (open for reading; read by offset, its file pointer left alone) as the
    // object `key`; sha256 is its hex SHA-256, computed by the caller. Up to partSize in one PUT
    // with x-amz-checksum-sha256; above, a multipart upload whose parts carry their own checksums,
    // each part read twice from the file (hashed, then sent), never held in memory. A failed
    // multipart upload is aborted, so no parts stay; when even the abort fails, the message says so.
    // Raises S3Error, or base::SystemError when the file cannot be read.
    void PutFile(const std::wstring& key, HANDLE file, const std::string& sha256, Progress* progress = nullptr);
    // A short text (the ".sha256" beside a dump) as text/plain in UTF-8, in one PUT.
    void PutText(const std::wstring& key, std::string_view text);
    // The object's length and stored hash; nothing when there is no such object. Raises S3Error.
    std::optional<StoredObject> Head(const std::wstring& key);
    // The object read whole and hashed as it arrives; nothing is written anywhere. Raises S3Error
    // (NoSuchKey, HTTP 404 for a missing one).
    ReadBack Read(const std::wstring& key, Progress* progress = nullptr);
    // No error when there is no such object (S3 answers the same either way). Raises S3Error.
    void Delete(const std::wstring& key);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace s3
