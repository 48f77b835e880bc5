#include "copies/S3Destination.h"

#include "base/FileBytes.h"
#include "base/Sha256.h"
#include "base/Text.h"
#include "base/UnlinkedFile.h"
#include "copies/Sha256Sidecar.h"

namespace {

// A firm's bundle of authorities is a few kilobytes.
constexpr size_t kMaxAuthorityBytes = 1024 * 1024;

std::wstring Bytes(ULONGLONG n) { return std::to_wstring(n) + L" байт"; }

std::string Ascii(const std::wstring& hex) { return base::WideToUtf8(hex); }

std::wstring HashOf(const std::string& bytes) {
    Sha256 hash(L"Не удалось вычислить SHA-256");
    hash.Add(bytes.data(), static_cast<DWORD>(bytes.size()));
    return hash.Finish();
}

// The library's progress as the copy step's.
class Moving final : public s3::Progress {
public:
    explicit Moving(CopyProgress* to) : to_(to) {}
    void Moved(ULONGLONG done, ULONGLONG total) override { to_->Copied(done, total); }
    s3::Progress* Get() { return to_ ? this : nullptr; }

private:
    CopyProgress* to_;
};

} // namespace

S3Destination::S3Destination(CopyDestination settings, s3::Limits limits)
    : settings_(std::move(settings)), limits_(limits) {
    limits_.partSize = settings_.s3.partSize;
}

S3Destination::~S3Destination() = default;

void S3Destination::Open() {
    const S3Place& p = settings_.s3;
    s3::Bucket bucket{.endpoint = p.endpoint,
                      .region = p.region,
                      .name = p.bucket,
                      .accessKey = p.accessKey,
                      .secretKey = settings_.password,
                      .section = L"[Copy " + settings_.name + L"]"};
    if (!p.caFile.empty()) {
        std::optional<std::string> pem = ReadFileBytes(p.caFile, kMaxAuthorityBytes);
        if (!pem) throw base::Exception(L"нет файла CAFile " + p.caFile);
        if (pem->find("-----BEGIN CERTIFICATE-----") == std::string::npos)
            throw base::Exception(L"в файле CAFile " + p.caFile + L" нет сертификата в формате PEM");
        bucket.caCertificates = std::move(*pem);
    }
    client_ = std::make_unique<s3::Client>(std::move(bucket), limits_);
    // A GET, not a HEAD: a refusal of HEAD has no body to tell its reason. The prefix itself is
    // no object (or an empty one a console made), so nothing is read.
    try {
        client_->Read(p.keyPrefix);
    } catch (const s3::S3Error& e) {
        if (e.HttpStatus() != 404)
            throw base::Exception(L"проверка доступа к хранилищу " + p.endpoint + L": " + e.Message());
    }
}

void S3Destination::DeleteQuietly(const std::wstring& key) {
    try {
        client_->Delete(key);
    } catch (const base::Exception&) {
        // The failure that led here is the one to tell.
    }
}

CopyProof S3Destination::Put(const std::wstring& localFile, const std::wstring& name,
                             const std::wstring& expectedSha256, CopyProgress* progress) {
    if (!client_) throw base::Exception(L"хранилище не открыто");
    const std::wstring key = KeyOf(name), place = PlaceOf(name);
    const std::wstring what = L"Не удалось скопировать выгрузку " + localFile + L" в " + place;
    base::UniqueFile source =
        OpenUnlinked(localFile, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, what);
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(source.get(), &length)) base::ThrowLastError(what);
    const ULONGLONG size = static_cast<ULONGLONG>(length.QuadPart);
    const bool byRead = settings_.s3.proofByRead;
    // A single PUT is checked by the server against the hash it carries, and a read-back against
    // the ledger's; a multipart upload proven by its size alone needs the local bytes hashed here.
    std::wstring sha = expectedSha256;
    if (sha.empty() || (!byRead && size > settings_.s3.partSize)) {
        const std::wstring local = Sha256Of(source.get(), L"Не удалось прочитать выгрузку " + localFile);
        if (!sha.empty() && local != sha)
            throw base::Exception(what + L": выгрузка изменилась после того, как была записана в учёт выгрузок "
                                  L"(SHA-256 " + local + L", а в учёте " + sha + L"); она не копируется");
        sha = local;
    }
    Moving moving(progress);

    bool upload = true;
    if (const std::optional<s3::StoredObject> there = client_->Head(key)) {
        // Only a read-back shows that an object already there is this very dump (a run cut before
        // it recorded its copy); it is then taken for the copy, never replaced.
        if (!byRead || there->length != size || there->sha256 != Ascii(sha))
            throw base::Exception(L"В хранилище уже есть объект " + place +
                                  L", которого эта программа там не записывала; он оставлен как есть");
        upload = false;
    }
    if (upload) {
        try {
            client_->PutFile(key, source.get(), Ascii(sha), moving.Get());
        } catch (const base::Exception&) {
            // An upload whose answer was lost may have been stored all the same.
            DeleteQuietly(key);
            throw;
        }
    }

    CopyProof proof{size, sha, byRead};
    std::wstring fault;
    try {
        if (byRead) {
            const s3::ReadBack back = client_->Read(key, moving.Get());
            proof.size = back.length;
            proof.sha256 = base::Utf8ToWide(back.sha256);
            if (back.length != size || back.sha256 != Ascii(sha))
                fault = L"прочитано " + Bytes(back.length) + L", SHA-256 " + proof.sha256;
        } else {
            const std::optional<s3::StoredObject> stored = client_->Head(key);
            if (!stored) fault = L"объекта нет на сервере";
            else if (stored->length != size || stored->sha256 != Ascii(sha))
                fault = L"на сервере " + Bytes(stored->length) + L", записанная SHA-256 " +
                        (stored->sha256.empty() ? std::wstring(L"не указана") : base::Utf8ToWide(stored->sha256));
        }
        if (!fault.empty()) {
            if (upload) DeleteQuietly(key);
            throw base::Exception(L"Копия " + place + L" не совпадает с выгрузкой " + localFile + L": " + fault +
                                  L", а у выгрузки " + Bytes(size) + L", SHA-256 " + sha +
                                  (upload ? L"; объект удалён" : L"; объект оставлен как есть"));
        }
        client_->PutText(key + L".sha256", Sha256Line(sha, name));
    } catch (const s3::S3Error&) {
        if (upload) DeleteQuietly(key);
        throw;
    }
    return proof;
}

Deletion S3Destination::Remove(const LedgerEntry& recorded) {
    if (!client_) throw base::Exception(L"хранилище не открыто");
    const std::wstring key = KeyOf(recorded.name);
    const std::optional<s3::StoredObject> there = client_->Head(key);
    if (!there) return Deletion::Missing;
    if (there->length != recorded.size || there->sha256 != Ascii(recorded.sha256)) return Deletion::OtherSize;
    client_->Delete(key);
    try {
        // The sidecar only while it holds the line this tool writes for that hash.
        const std::string line = Sha256Line(recorded.sha256, recorded.name);
        const std::optional<s3::StoredObject> sidecar = client_->Head(key + L".sha256");
        if (sidecar && sidecar->length == line.size() && sidecar->sha256 == Ascii(HashOf(line)))
            client_->Delete(key + L".sha256");
    } catch (const base::Exception&) {
        // A sidecar left behind misleads nobody: its name says whose hash it holds.
    }
    return Deletion::Deleted;
}

std::optional<CopyProof> S3Destination::ReadBack(const std::wstring& name) {
    if (!client_) throw base::Exception(L"хранилище не открыто");
    try {
        const s3::ReadBack back = client_->Read(KeyOf(name));
        return CopyProof{back.length, base::Utf8ToWide(back.sha256)};
    } catch (const s3::S3Error& e) {
        if (e.HttpStatus() == 404) return std::nullopt;
        throw;
    }
}
