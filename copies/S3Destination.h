#pragma once
// A copy destination that is a bucket of S3-compatible storage: this base's objects go under
// <prefix>/<base's folder name>/ (S3Place::keyPrefix), each dump beside its ".sha256" object. An
// upload counts only once proven: read back whole and hashed (Proof=read), or by the length and
// hash the storage keeps (Proof=size); one that fails or does not match is deleted.
#include <memory>

#include "copies/Destination.h"
#include "s3/S3Client.h"

class S3Destination final : public Destination {
public:
    // limits: the tries and pauses of each request; the part size is the settings'.
    explicit S3Destination(CopyDestination settings, s3::Limits limits = {});
    ~S3Destination() override;

    std::wstring Where() const override { return settings_.folder; }
    std::wstring PlaceOf(const std::wstring& name) const override { return settings_.folder + L"/" + name; }
    // Reads CAFile and asks the storage for this base's prefix: an endpoint that does not answer,
    // or refuses the key, costs no upload and says why, with the server's code.
    void Open() override;
    bool OnVolumeOf(const std::wstring&) const override { return false; }
    CopyProof Put(const std::wstring& localFile, const std::wstring& name, const std::wstring& expectedSha256,
                  CopyProgress* progress) override;
    // Only while the storage shows the recorded length and hash.
    Deletion Remove(const LedgerEntry& recorded) override;
    std::optional<CopyProof> ReadBack(const std::wstring& name) override;

private:
    std::wstring KeyOf(const std::wstring& name) const { return settings_.s3.keyPrefix + name; }
    void DeleteQuietly(const std::wstring& key);

    CopyDestination settings_;
    s3::Limits limits_;
    std::unique_ptr<s3::Client> client_;
};
