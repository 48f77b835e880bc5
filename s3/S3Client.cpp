/*
 * Stores, checks, reads back and deletes objects in one bucket. Each public method builds a
 * Request and hands it to Impl::Perform, which sends it through the one Exchange and repeats it
 * while the failure may pass. PutFile chooses between a single PUT and a multipart upload, which
 * runs in order: create, send each part, complete, or abort on failure. The handle, the hash and
 * the read buffer in Impl are shared by the calls, so one Client must not serve two calls at once.
 */
#include "s3/S3Client.h"

#include <algorithm>
#include <vector>

#include "base/Text.h"
#include "base/TrustedRoots.h"
#include "s3/Exchange.h"
#include "s3/Names.h"
#include "s3/Digest.h"

namespace s3 {

namespace {

// SHA-256 of no bytes: the payload hash of a request without a body.
constexpr char kEmptySha256[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// S3's bounds for a multipart upload: parts of at least 5 MiB (but the last), at most 10,000 of them.
constexpr ULONGLONG kMinPart = 5ull << 20;
constexpr ULONGLONG kMaxParts = 10000;
// The file is hashed in pieces of 1 MiB, so memory use does not grow with the part's size.
constexpr size_t kPiece = 1 << 20;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

Connection ConnectionOf(const Bucket& bucket, const Limits& limits) {
    std::wstring endpoint = bucket.endpoint;
    while (!endpoint.empty() && endpoint.back() == L'/') endpoint.pop_back();
    if (endpoint.size() <= 8 || ::CompareStringOrdinal(endpoint.c_str(), 8, L"https://", 8, TRUE) != CSTR_EQUAL ||
        endpoint.find_first_of(L"?#") != std::wstring::npos)
        throw base::Exception(L"адрес сервера хранилища (Endpoint) должен быть вида https://сервер[:порт]: «" +
                              bucket.endpoint + L"»");
    if (bucket.region.empty()) throw base::Exception(L"не указан регион хранилища (Region)");
    if (bucket.name.empty()) throw base::Exception(L"не указана корзина (bucket) хранилища");
    Connection c;
    c.endpoint = base::WideToUtf8(endpoint);
    c.signing = "aws:amz:" + base::WideToUtf8(bucket.region) + ":s3";
    c.accessKey = base::WideToUtf8(bucket.accessKey);
    c.secretKey = base::WideToUtf8(bucket.secretKey);
    c.authorities = bucket.caCertificates.empty() ? TrustedRootsPem(bucket.section) : bucket.caCertificates;
    c.connectTimeoutMs = static_cast<long>(limits.connectTimeoutMs);
    c.stallSeconds = static_cast<long>(limits.stallSeconds);
    return c;
}

// For an answer that came but was not a success. Code and message stay empty when the body has no
// such XML, as with HEAD, whose answers carry no body.
S3Error RefusalOf(const std::wstring& what, const Answer& answer) {
    return RefusalError(what, answer.status, base::Utf8ToWide(XmlValue(answer.body, "Code")),
                        base::Utf8ToWide(XmlValue(answer.body, "Message")));
}

// Turns the progress of one request into that of the whole object. When the second 64 MiB part of
// a 150 MiB file has sent 10 MiB, 74 of 150 is reported. A zero total lets the request's own total
// through.
struct ObjectProgress {
    Progress* progress;
    ULONGLONG base, total;

    static void Moved(void* context, ULONGLONG done, ULONGLONG total) {
        const auto* p = static_cast<ObjectProgress*>(context);
        p->progress->Moved(p->base + done, p->total ? p->total : total);
    }
};

// The request keeps a pointer to watch, so watch must live until Perform returns. With no progress
// the callback stays null and is not called.
void Watch(Request& request, ObjectProgress& watch) {
    if (!watch.progress) return;
    request.moved = &ObjectProgress::Moved;
    request.movedContext = &watch;
}

} // namespace

// The order of the fields matters: exchange is built from bucket and limits, and ownAuthority
// reads bucket, so both must be declared before them.
struct Client::Impl {
    Bucket bucket;
    Limits limits;
    Exchange exchange;
    bool ownAuthority;
    Sha256 hash{L"не удалось посчитать SHA-256"};
    std::vector<BYTE> piece = std::vector<BYTE>(kPiece);

    Impl(Bucket b, Limits l)
        : bucket(std::move(b)), limits(l), exchange(ConnectionOf(bucket, limits)),
          ownAuthority(!bucket.caCertificates.empty()) {}

    // Bucket "dumps" and key "db/a b.bak" give "/dumps/db/a%20b.bak".
    std::string PathOf(const std::wstring& key) const {
        // Built by appending: GCC 12 takes "/" + string for an overlapping copy.
        std::string path = "/";
        path.append(EncodeKey(bucket.name)).append("/").append(EncodeKey(key));
        return path;
    }
    std::wstring Named(const std::wstring& key) const { return L"объект " + bucket.name + L"/" + key; }

    // The request until it is answered with success (or `allowed`), tried again while its failure
    // may pass; raises S3Error with the last failure.
    Answer Perform(const Request& request, const std::wstring& what, long allowed = 0) {
        DWORD pause = limits.retryPauseMs;
        for (int attempt = 1;; ++attempt) {
            try {
                // Finishing a digest also starts a new one, so the hash covers only the try that
                // succeeds.
                if (request.hashAnswer) request.hashAnswer->FinishDigest(); // what a cut try received
                Answer answer = exchange.Send(request, what, ownAuthority);
                if ((answer.status >= 200 && answer.status < 300) || answer.status == allowed) return answer;
                throw RefusalOf(what, answer);
            } catch (const S3Error& e) {
                // Only S3Error is caught, so a failure to read the file ends the call at once.
                // With 3 attempts and a pause of 2000 ms the waits are 2 and 4 seconds; the third
                // failure is raised without a wait.
                if (!e.Transient() || attempt >= limits.attempts) throw;
            }
            ::Sleep(pause);
            pause *= 2;
        }
    }

    // Hashes a part before it is sent, since its hash goes in the headers, ahead of the body.
    // Reads by offset, as the sending does, and a file that ends early raises an error instead of
    // giving the hash of fewer bytes.
    Digest HashOfRange(HANDLE file, ULONGLONG offset, ULONGLONG length) {
        // Drops whatever an earlier, interrupted hashing left behind.
        hash.FinishDigest();
        for (ULONGLONG done = 0; done < length;) {
            const DWORD n = static_cast<DWORD>(std::min<ULONGLONG>(piece.size(), length - done));
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(offset + done);
            at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
            DWORD read = 0;
            if (!::ReadFile(file, piece.data(), n, &read, &at)) base::ThrowLastError(L"файл не прочитан");
            if (read != n) throw base::SystemError(ERROR_HANDLE_EOF, L"файл не прочитан");
            hash.Add(piece.data(), n);
            done += n;
        }
        return hash.FinishDigest();
    }

    ULONGLONG PartSize(ULONGLONG size) const {
        ULONGLONG part = std::max(limits.partSize, kMinPart);
        // Parts grow when the file would need more than 10,000 of them, rounded up to a whole MiB.
        // For 1 TiB, 64 MiB parts would number 16,384; a ten-thousandth is about 104.86 MiB, so
        // the size becomes 105 MiB and 9,987 parts are enough.
        if ((size + part - 1) / part > kMaxParts) part = ((size + kMaxParts - 1) / kMaxParts + (1 << 20) - 1) & ~((1ull << 20) - 1);
        return part;
    }

    // One digest serves three headers: the payload hash, the checksum and the metadata that Head
    // later returns.
    void PutWhole(const std::wstring& key, HANDLE file, ULONGLONG size, const Digest& digest, Progress* progress,
                  const std::wstring& what) {
        Request r;
        r.method = "PUT";
        r.pathAndQuery = PathOf(key);
        r.headers = {"Content-Type: application/octet-stream", "x-amz-checksum-sha256: " + Base64Of(digest),
                     "x-amz-meta-sha256: " + HexOf(digest)};
        r.payloadSha256 = HexOf(digest);
        r.file = file;
        r.length = size;
        ObjectProgress watch{progress, 0, size};
        Watch(r, watch);
        Perform(r, what);
    }

    // The digest of the whole file goes only into the metadata, and that is set when the upload is
    // created; each part is sent with a digest of its own.
    void PutParts(const std::wstring& key, HANDLE file, ULONGLONG size, const Digest& digest, Progress* progress,
                  const std::wstring& what) {
        const std::string path = PathOf(key);
        Request create;
        create.method = "POST";
        create.pathAndQuery = path + "?uploads=";
        create.headers = {"Content-Type: application/octet-stream", "x-amz-checksum-algorithm: SHA256",
                          "x-amz-meta-sha256: " + HexOf(digest)};
        create.payloadSha256 = kEmptySha256;
        // Stands before the try block, because until the server has given an UploadId there is
        // nothing to abort.
        const Answer created = Perform(create, what);
        const std::string uploadId = XmlValue(created.body, "UploadId");
        if (uploadId.empty())
            throw S3Error(what + L": сервер не начал загрузку по частям (нет UploadId в ответе)", created.status, {}, {},
                          0);
        const std::string upload = "uploadId=" + EncodeQueryValue(uploadId);
        try {
            const ULONGLONG part = PartSize(size);
            std::string parts;
            // Part numbers start at 1. A file of 150 MiB in parts of 64 MiB gives parts 1 and 2 of
            // 64 MiB and part 3 of 22 MiB.
            for (ULONGLONG offset = 0, number = 1; offset < size; offset += part, ++number) {
                const ULONGLONG length = std::min(part, size - offset);
                const Digest partDigest = HashOfRange(file, offset, length);
                Request r;
                r.method = "PUT";
                r.pathAndQuery = path + "?partNumber=" + std::to_string(number) + "&" + upload;
                r.headers = {"x-amz-checksum-sha256: " + Base64Of(partDigest)};
                r.payloadSha256 = HexOf(partDigest);
                r.file = file;
                r.offset = offset;
                r.length = length;
                ObjectProgress watch{progress, offset, size};
                Watch(r, watch);
                const std::wstring partWhat = what + L" (часть " + std::to_wstring(number) + L")";
                const Answer answer = Perform(r, partWhat);
                // The completing request must name each part's ETag, so a part answered without
                // one cannot be used.
                const auto etag = answer.headers.find("etag");
                if (etag == answer.headers.end() || etag->second.empty())
                    throw S3Error(partWhat + L": сервер не дал ETag принятой части", answer.status, {}, {}, 0);
                parts += "<Part><ChecksumSHA256>" + Base64Of(partDigest) + "</ChecksumSHA256><ETag>" +
                         XmlEscape(etag->second) + "</ETag><PartNumber>" + std::to_string(number) +
                         "</PartNumber></Part>";
            }
            const std::string body = "<CompleteMultipartUpload>" + parts + "</CompleteMultipartUpload>";
            Request complete;
            complete.method = "POST";
            complete.pathAndQuery = path + "?" + upload;
            complete.headers = {"Content-Type: application/xml"};
            hash.FinishDigest();
            hash.Add(body.data(), body.size());
            complete.payloadSha256 = HexOf(hash.FinishDigest());
            // A view, not a copy: body must stay unchanged until Perform returns.
            complete.memory = body;
            const Answer done = Perform(complete, what);
            // S3 may answer 200 and tell of a failure in the body that follows.
            if (done.body.find("<Error>") != std::string::npos) throw RefusalOf(what, done);
        } catch (const base::Exception& e) {
            Abort(path, upload, e);
            // Raises the upload's own failure. It is reached only if Abort returned; when the
            // abort fails, Abort raises a combined error instead.
            throw;
        }
    }

    // Parts stay billed until the upload is aborted; a failed abort is told with the failure.
    void Abort(const std::string& path, const std::string& upload, const base::Exception& failure) {
        Request r;
        r.method = "DELETE";
        r.pathAndQuery = path + "?" + upload;
        r.payloadSha256 = kEmptySha256;
        try {
            // 404 is accepted because an upload that no longer exists needs no abort.
            Perform(r, L"загрузка по частям не отменена", 404);
        } catch (const base::Exception& e) {
            // The new error keeps the status and codes of the first failure, so a caller still
            // sees why the upload failed. They are zero or empty when that was not an S3Error.
            const auto* s3 = dynamic_cast<const S3Error*>(&failure);
            throw S3Error(failure.Message() + L"; " + e.Message() + L": её части остались на сервере",
                          s3 ? s3->HttpStatus() : 0, s3 ? s3->S3Code() : L"", s3 ? s3->ServerMessage() : L"",
                          s3 ? s3->CurlCode() : 0);
        }
    }
};

Client::Client(Bucket bucket, Limits limits) : impl_(std::make_unique<Impl>(std::move(bucket), limits)) {}

Client::~Client() = default;

void Client::PutFile(const std::wstring& key, HANDLE file, const std::string& sha256, Progress* progress) {
    const std::wstring what = impl_->Named(key) + L" не записан";
    Digest digest{};
    if (!DigestOfHex(sha256, digest)) throw base::Exception(what + L": SHA-256 файла задан неверно");
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size)) base::ThrowLastError(what + L": размер файла не прочитан");
    const ULONGLONG length = static_cast<ULONGLONG>(size.QuadPart);
    // An empty file, or one of exactly the part size, goes in a single PUT. PutParts computes the
    // same part size again from the same length.
    if (length <= impl_->PartSize(length)) impl_->PutWhole(key, file, length, digest, progress, what);
    else impl_->PutParts(key, file, length, digest, progress, what);
}

// The text is not copied, so it must stay valid until the call returns; it does not, since Perform
// is done by then, have to outlive it.
void Client::PutText(const std::wstring& key, std::string_view text) {
    Sha256 hash(L"не удалось посчитать SHA-256");
    hash.Add(text.data(), static_cast<DWORD>(text.size()));
    const Digest digest = hash.FinishDigest();
    Request r;
    r.method = "PUT";
    r.pathAndQuery = impl_->PathOf(key);
    r.headers = {"Content-Type: text/plain; charset=utf-8", "x-amz-checksum-sha256: " + Base64Of(digest),
                 "x-amz-meta-sha256: " + HexOf(digest)};
    r.payloadSha256 = HexOf(digest);
    r.memory = text;
    impl_->Perform(r, impl_->Named(key) + L" не записан");
}

std::optional<StoredObject> Client::Head(const std::wstring& key) {
    Request r;
    r.method = "HEAD";
    r.pathAndQuery = impl_->PathOf(key);
    r.payloadSha256 = kEmptySha256;
    const Answer answer = impl_->Perform(r, impl_->Named(key) + L" не проверен", 404);
    // Perform lets only this status through besides success; any other refusal is raised, so an
    // empty result is not given for a denied request.
    if (answer.status == 404) return std::nullopt;
    StoredObject object;
    const auto length = answer.headers.find("content-length");
    if (length != answer.headers.end()) object.length = std::strtoull(length->second.c_str(), nullptr, 10);
    const auto sha256 = answer.headers.find("x-amz-meta-sha256");
    // Lower case, so it can be compared directly with what Read returns.
    if (sha256 != answer.headers.end()) object.sha256 = Lower(sha256->second);
    return object;
}

ReadBack Client::Read(const std::wstring& key, Progress* progress) {
    Request r;
    r.method = "GET";
    r.pathAndQuery = impl_->PathOf(key);
    r.payloadSha256 = kEmptySha256;
    Sha256 hash(L"не удалось посчитать SHA-256");
    r.hashAnswer = &hash;
    // The total is the answer's length.
    ObjectProgress watch{progress, 0, 0};
    Watch(r, watch);
    const Answer answer = impl_->Perform(r, impl_->Named(key) + L" не прочитан");
    // Perform returns only after the whole body has arrived, so the digest is finished here. Both
    // values come from the last try alone, as each try starts with a new Answer and a cleared
    // hash.
    return ReadBack{answer.bodyLength, HexOf(hash.FinishDigest())};
}

void Client::Delete(const std::wstring& key) {
    Request r;
    r.method = "DELETE";
    r.pathAndQuery = impl_->PathOf(key);
    r.payloadSha256 = kEmptySha256;
    // A 404 counts as done, which also lets a repeated delete succeed after the answer to the
    // first was lost.
    impl_->Perform(r, impl_->Named(key) + L" не удалён", 404);
}

} // namespace s3
