#pragma once
// A copy destination that is a folder: another disk, a removable one, or a share (\\nas\1c),
// connected with its own User when it has one. This base's copies go into a folder of its own
// under the target, claimed by the archive note (ArchiveNote.h) like the archive folder.
#include <functional>
#include <memory>

#include "copies/Destination.h"
#include "copies/ShareConnection.h"

// What the tests do to a copy while it is made: between pieces (a write cut mid-way), and to the
// written copy's open handle between its flush and its read-back (bytes changed on the way).
struct FolderHooks {
    std::function<void(ULONGLONG written)> afterPiece;
    std::function<void(HANDLE copy)> beforeReadBack;
};

class FolderDestination final : public Destination {
public:
    FolderDestination(CopyDestination settings, std::wstring infobase, std::unique_ptr<ShareConnector> connector,
                      FolderHooks hooks = {});

    std::wstring Where() const override { return settings_.folder; }
    void Open() override;
    bool OnVolumeOf(const std::wstring& localFolder) const override;
    CopyProof Put(const std::wstring& localFile, const std::wstring& name, const std::wstring& expectedSha256,
                  CopyProgress* progress) override;
    Deletion Remove(const LedgerEntry& recorded) override;
    std::optional<CopyProof> ReadBack(const std::wstring& name) override;

private:
    CopyDestination settings_;
    std::wstring infobase_;
    std::unique_ptr<ShareConnector> connector_;
    FolderHooks hooks_;
    ShareSession session_;
};

// The name a copy has while it is written and proven: "<dump name> (копируется)".
std::wstring CopyingName(const std::wstring& name);
