/*
 * Copies dumps into a base's own folder and proves each copy by reading it back. Open comes first,
 * since the other steps work in the folder it connects to, makes and claims. Put writes under a
 * temporary name while hashing the source, flushes, rereads the file, compares size and hash, and
 * only then renames it; a failure on the way removes the unfinished file. Remove and ReadBack work
 * on the final name.
 */
#include "copies/FolderDestination.h"

#include <vector>

#include "base/FileBytes.h"
#include "base/FullPath.h"
#include "base/MakeFolder.h"
#include "base/Sha256.h"
#include "base/Text.h"
#include "base/VisibleText.h"
#include "basefiles/ArchiveNote.h"
#include "copies/ReadPastCache.h"
#include "copies/Sha256Sidecar.h"

namespace {

std::wstring Bytes(ULONGLONG n) { return std::to_wstring(n) + L" байт"; }

// The copy being written is removed through its own handle unless it was proven.
class Unproven {
public:
    // The handle is borrowed and must still be open when this object ends: Put declares it after
    // the owning `copy`, so it is destroyed first.
    explicit Unproven(HANDLE file) : file_(file) {}
    Unproven(const Unproven&) = delete;
    Unproven& operator=(const Unproven&) = delete;
    ~Unproven() {
        if (!file_) return;
        // This marks the file for deletion, and it disappears once its handles are closed. The
        // handle needs DELETE access for it.
        FILE_DISPOSITION_INFO remove{TRUE};
        ::SetFileInformationByHandle(file_, FileDispositionInfo, &remove, sizeof remove);
    }
    void Proven() { file_ = nullptr; }

private:
    HANDLE file_;
};

std::optional<DWORD> VolumeSerial(const std::wstring& path) {
    wchar_t volume[MAX_PATH + 1];
    DWORD serial = 0;
    // The mount point the path lies under is found first, then that volume is asked for its serial
    // number; if either call fails there is no answer.
    if (!::GetVolumePathNameW(path.c_str(), volume, MAX_PATH + 1) ||
        !::GetVolumeInformationW(volume, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return std::nullopt;
    return serial;
}

void RenameByHandle(HANDLE file, const std::wstring& to, const std::wstring& what) {
    // The structure is followed by room for the name and its closing zero. FileNameLength counts
    // bytes without that zero: a name of 10 characters gives 20.
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + (to.size() + 1) * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // If the name was taken after Put looked, the rename fails and that file stays as it is.
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(wchar_t));
    std::copy(to.begin(), to.end(), info->FileName);
    info->FileName[to.size()] = L'\0';
    if (!::SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())))
        base::ThrowLastError(what);
}

} // namespace

std::wstring CopyingName(const std::wstring& name) { return name + L" (копируется)"; }

FolderDestination::FolderDestination(CopyDestination settings, std::wstring infobase,
                                     std::unique_ptr<ShareConnector> connector, FolderHooks hooks)
    : settings_(std::move(settings)), infobase_(std::move(infobase)), connector_(std::move(connector)),
      hooks_(std::move(hooks)) {}

void FolderDestination::Open() {
    // Connecting comes before the first look at the target, because a share with its own user may
    // not be reachable without it.
    session_ = ShareSession(*connector_, settings_.target, settings_.user, settings_.password);
    // The target is never made: a disk not plugged in, whose letter another disk took, is no destination.
    const DWORD target = ::GetFileAttributesW(settings_.target.c_str());
    if (target == INVALID_FILE_ATTRIBUTES)
        throw base::SystemError(::GetLastError(), L"Папка копий " + settings_.target + L" недоступна");
    if (!(target & FILE_ATTRIBUTE_DIRECTORY))
        throw base::Exception(L"Папка копий " + settings_.target + L" — это файл, а не папка");
    const std::wstring& folder = settings_.folder;
    if (const DWORD made = MakeFolder(folder); made != ERROR_SUCCESS)
        throw base::SystemError(made, L"Не удалось создать папку копий " + folder);
    // A link planted in its place would send the copies, and the removal of old ones, elsewhere.
    if (::GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)
        throw base::Exception(L"Папка копий " + folder + L" — ссылка на другое место; программа в неё не пишет");
    // A folder already claimed by this base is used as it stands; one claimed by another base is
    // refused before anything is copied into it.
    if (const std::optional<std::wstring> owner = ArchiveNoteInfobase(folder)) {
        if (!SamePathName(*owner, infobase_))
            throw base::Exception(L"Папка копий " + folder + L" принадлежит базе " + VisibleText(*owner) + L" (файл " +
                                  ArchiveNotePath(folder) + L"); копии двух баз в одной папке заменяли бы и удаляли "
                                  L"друг друга: дайте базе другое имя раздела или укажите другой Target");
        return;
    }
    // No note was found, so the folder is claimed now, and a later Open for another base will be
    // refused above.
    WriteArchiveNote(folder, infobase_);
}

bool FolderDestination::OnVolumeOf(const std::wstring& localFolder) const {
    const std::optional<DWORD> ours = VolumeSerial(settings_.folder), theirs = VolumeSerial(localFolder);
    // Both serial numbers must be known: if either volume cannot be asked, the answer is false.
    return ours && theirs && *ours == *theirs;
}

CopyProof FolderDestination::Put(const std::wstring& localFile, const std::wstring& name,
                                 const std::wstring& expectedSha256, CopyProgress* progress) {
    const std::wstring final = InFolder(settings_.folder, name);
    const std::wstring part = InFolder(settings_.folder, CopyingName(name));
    const std::wstring what = L"Не удалось скопировать выгрузку " + localFile + L" в " + final;
    // Looking here spares a long copy that could not take its name; the rename at the end still
    // refuses a name taken in the meantime.
    if (::GetFileAttributesW(final.c_str()) != INVALID_FILE_ATTRIBUTES)
        throw base::Exception(L"В папке копий уже есть файл " + final +
                              L", которого эта программа там не записывала; он оставлен как есть");
    // An interrupted run's unproven copy is worth nothing.
    DeleteUnlinked(part, what);

    // Sharing for reading only keeps other programs from opening the dump for writing while it is
    // copied.
    base::UniqueFile source =
        OpenUnlinked(localFile, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, what);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(source.get(), &size)) base::ThrowLastError(what);
    const ULONGLONG total = static_cast<ULONGLONG>(size.QuadPart);
    // DELETE access lets this one handle both rename the file and mark it for removal. CREATE_NEW
    // fails if the temporary name has come back since the deletion above.
    base::UniqueFile copy = OpenUnlinked(part, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, what);
    Unproven unproven(copy.get());
    // The space taken at once: a disk too small says so before an hour of copying.
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = size.QuadPart;
    // Only a full disk stops the copy here; where space cannot be reserved for another reason, the
    // writing goes on and finds out for itself.
    if (!::SetFileInformationByHandle(copy.get(), FileAllocationInfo, &allocation, sizeof allocation) &&
        ::GetLastError() == ERROR_DISK_FULL)
        base::ThrowLastError(what);

    AlignedBuffer buffer(kCopyPiece);
    Sha256 local(L"Не удалось прочитать выгрузку " + localFile);
    ULONGLONG done = 0;
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(source.get(), buffer.data(), buffer.size(), &read, nullptr))
            base::ThrowLastError(L"Не удалось прочитать выгрузку " + localFile);
        if (read == 0) break;
        // The hash is fed from the same buffer that is then written, so it describes exactly the
        // bytes handed to the copy, with the source read once.
        local.Add(buffer.data(), read);
        DWORD written = 0;
        if (!::WriteFile(copy.get(), buffer.data(), read, &written, nullptr)) base::ThrowLastError(what);
        // A short write with no error of its own is a full disk.
        if (written != read) throw base::SystemError(ERROR_DISK_FULL, what);
        done += read;
        if (hooks_.afterPiece) hooks_.afterPiece(done);
        if (progress) progress->Copied(done, total);
    }
    const std::wstring localSha = local.Finish();
    // The size was taken before the first read, so a difference means the file changed its length
    // or the reading ended early. An empty dump passes, 0 against 0.
    if (done != total)
        throw base::Exception(what + L": выгрузка изменила размер во время копирования (" + Bytes(total) + L", " +
                              L"прочитано " + Bytes(done) + L")");
    // The two strings are compared exactly, so the recorded hash has to use the same letter case
    // as the computed one.
    if (!expectedSha256.empty() && localSha != expectedSha256)
        throw base::Exception(what + L": выгрузка изменилась после того, как была записана в учёт выгрузок (SHA-256 " +
                              localSha + L", а в учёте " + expectedSha256 + L"); она не копируется");
    // The written data has to leave the cache before the unbuffered read below, which looks at
    // what the disk holds.
    if (!::FlushFileBuffers(copy.get())) base::ThrowLastError(what);
    if (hooks_.beforeReadBack) hooks_.beforeReadBack(copy.get());

    // Read through a handle of its own, unbuffered: a proof from the cache would prove only memory.
    const std::optional<CopyProof> back = ReadPastCache(part, L"Не удалось прочитать копию " + part,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (!back) throw base::Exception(what + L": записанная копия " + part + L" пропала");
    // Throwing is what removes the copy, through the destructor of `unproven`; the message already
    // speaks of it as deleted.
    if (back->size != total || back->sha256 != localSha)
        throw base::Exception(L"Копия " + final + L" не совпадает с выгрузкой " + localFile + L": прочитано " +
                              Bytes(back->size) + L", SHA-256 " + back->sha256 + L", а у выгрузки " + Bytes(total) +
                              L", SHA-256 " + localSha + L"; копия удалена");
    // The sidecar goes first, so a run cut off between the two steps leaves a sidecar without a
    // copy and not a copy without its sidecar.
    WriteSha256Sidecar(final, localSha);
    try {
        RenameByHandle(copy.get(), final, what);
    } catch (const base::Exception&) {
        try {
            RemoveSha256Sidecar(final, localSha);
        } catch (const base::Exception&) {
        }
        // The rename's own error is passed on; a failure to take the sidecar back was swallowed so
        // as not to hide it.
        throw;
    }
    // This has to follow the rename: called earlier, a failed rename would leave the file behind
    // under its temporary name.
    unproven.Proven();
    return *back;
}

Deletion FolderDestination::Remove(const LedgerEntry& recorded) {
    const std::wstring path = InFolder(settings_.folder, recorded.name);
    const Deletion gone = DeleteUnlinkedOfSize(path, recorded.size, L"Не удалось удалить старую копию " + path);
    // The sidecar is removed only once the copy itself is gone; with any other outcome it stays
    // beside the file.
    if (gone == Deletion::Deleted) {
        try {
            RemoveSha256Sidecar(path, recorded.sha256);
        } catch (const base::Exception&) {
            // A sidecar left behind misleads nobody: its name says whose hash it holds.
        }
    }
    return gone;
}

std::optional<CopyProof> FolderDestination::ReadBack(const std::wstring& name) {
    const std::wstring path = InFolder(settings_.folder, name);
    // No wider sharing is asked for, unlike in Put, as no writing handle of this object is open on
    // a finished copy.
    return ReadPastCache(path, L"Не удалось прочитать копию " + path);
}
