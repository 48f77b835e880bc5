/*
 * Turns the ways of taking a base's guard into alternatives of one variant, so a front end can
 * choose by type, and reads the lock left in a folder.
 */
#include "BaseTaking.h"

#include "base/Error.h"
#include "base/FileExistsIn.h"
#include "base/UnlinkedFile.h"

namespace ops {

BaseTaking TakeBase(const std::wstring& folder, const std::wstring& what) {
    try {
        auto taken = BaseGuard::Take(folder, what);
        if (auto* busy = std::get_if<BaseGuard::Busy>(&taken)) return BaseBusy{busy->holder};
        return std::move(std::get<BaseGuard>(taken));
    } catch (const ForeignFile& e) {
        return BaseUnguarded{e.Message(), true};
    } catch (const base::Exception& e) {
        return BaseUnguarded{e.Message()};
    }
}

FoundLock FindLock(const std::wstring& folder) {
    FoundLock found{ReadLockRecord(folder)};
    try {
        found.marker = FileExistsIn(folder, L"1Cv8.CDN");
    } catch (const base::InOutError&) {
        // An unreadable folder counts as one without a marker, so Others() is false whatever the
        // record says.
        found.marker = false;
    }
    return found;
}

} // namespace ops
