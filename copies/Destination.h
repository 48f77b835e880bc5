#pragma once
// A place a base's dumps are copied to, as the copy step sees it: put a dump there and prove it,
// read a copy back, remove a copy the tool recorded. Each kind (a folder or share, object storage)
// implements all of it; the copy step knows none of them.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "base/Error.h"
#include "base/UnlinkedFile.h"
#include "basefiles/DumpLedger.h"
#include "settings/CopySettings.h"

// What was read back from a copy.
struct CopyProof {
    ULONGLONG size = 0;
    std::wstring sha256;
    bool read = true; // false: only the length and hash the storage keeps were compared (Proof=size)
};

// How far a copy has come, for a console that shows it; called often, from the copying thread.
class CopyProgress {
public:
    virtual void Copied(ULONGLONG done, ULONGLONG total) = 0;

protected:
    ~CopyProgress() = default;
};

class Destination {
public:
    virtual ~Destination() = default;
    // Where this base's copies go, for the journal.
    virtual std::wstring Where() const = 0;
    // Where one copy of this base is, for the journal.
    virtual std::wstring PlaceOf(const std::wstring& name) const { return Where() + L"\\" + name; }
    // Reaches it for the run: connects a share, makes the base's folder and claims it. Raises
    // base::Exception with the reason (unreachable, another base's folder).
    virtual void Open() = 0;
    // It lies on the volume of that local folder: a copy there survives no failure of that disk.
    virtual bool OnVolumeOf(const std::wstring& localFolder) const = 0;
    // Copies the local file there under `name`, reads the copy back past the caches and compares it
    // with the local bytes as they were read, which must hash to `expectedSha256` when that is not
    // empty; only a proven copy takes the name, and its sidecar "<name>.sha256" goes beside it. A
    // file already there under the name is never replaced. Raises base::Exception with the reason;
    // whatever it wrote is removed first. The local file is only read.
    virtual CopyProof Put(const std::wstring& localFile, const std::wstring& name, const std::wstring& expectedSha256,
                          CopyProgress* progress) = 0;
    // Removes a recorded copy, and its sidecar, only while it is still the file recorded (its size).
    virtual Deletion Remove(const LedgerEntry& recorded) = 0;
    // Reads the copy back past the caches; nothing when it is not there.
    virtual std::optional<CopyProof> ReadBack(const std::wstring& name) = 0;
};

// The destination the settings name, of the kind its Target tells.
std::unique_ptr<Destination> DestinationOf(const CopyDestination& settings, const std::wstring& infobase);
