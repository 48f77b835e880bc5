#pragma once
// Taking a base for one operation, the same for the window and the unattended run: the guard
// (BaseGuard.h), then the lock found under it. What each answer means is the front end's: the
// window's error box, the run's journal and exit code. The guard is released with the BaseGuard.
#include <string>
#include <variant>

#include "basefiles/BaseGuard.h"
#include "basefiles/LockRecord.h"

namespace ops {

// Another operation holds the base: who.
struct BaseBusy {
    std::wstring holder;
};
// No guard can be made (a folder gone, something planted under its name): no operation may touch
// the base, since another could be at it unseen. foreign: the name holds what is no guard of ours.
struct BaseUnguarded {
    std::wstring why;
    bool foreign = false;
};
using BaseTaking = std::variant<BaseGuard, BaseBusy, BaseUnguarded>;

BaseTaking TakeBase(const std::wstring& folder, const std::wstring& what);

// The lock of a base, as its record and marker show it: none, ours (an earlier run's, to lift),
// a stale record of ours, or a record that is not ours; marker: 1Cv8.CDN is there (false when the
// folder cannot be read).
struct FoundLock {
    LockRecord record;
    bool marker = false;
    bool Others() const { return marker && record.kind != LockRecord::Kind::Ours; }
};

FoundLock FindLock(const std::wstring& folder);

} // namespace ops
