/*
 * Keeps the list of proven copies as a sealed text file that is read into memory, changed there
 * and written back whole. Read unseals the text and takes its entries only when the archive, base,
 * copy name and target inside match the ones asked for; otherwise the ledger comes back empty,
 * with a reason or the former target set. Add and Forget change memory alone, so nothing reaches
 * the disk until Write is called.
 */
#include "copies/CopyLedger.h"

#include <algorithm>

#include "base/Error.h"
#include "base/FullPath.h"
#include "base/Seal.h"
#include "base/Text.h"
#include "base/UnlinkedFile.h"
#include "settings/CopySettings.h"

namespace {

constexpr wchar_t kPurpose[] = L"bdadmin81 copy-ledger";

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

} // namespace

std::wstring CopyLedgerName(const std::wstring& copyName) {
    return L"bdadmin81-copies-" + CopyFolderName(copyName, {}) + L".txt";
}

std::wstring CopyLedger::Path() const { return InFolder(archive_, CopyLedgerName(copy_)); }

CopyLedger CopyLedger::Read(const std::wstring& archiveFolder, const std::wstring& baseFolder,
                            const std::wstring& copyName, const std::wstring& target) {
    CopyLedger ledger;
    ledger.archive_ = archiveFolder;
    ledger.base_ = baseFolder;
    ledger.copy_ = copyName;
    ledger.target_ = target;
    const std::wstring path = ledger.Path();
    std::string bytes;
    try {
        std::optional<std::string> read = ReadUnlinked(path, 16u << 20, L"Не удалось прочитать учёт копий " + path);
        // Nothing read leaves the ledger empty with no reason set, so Ours() holds and entries can
        // be added and written.
        if (!read) return ledger;
        bytes = std::move(*read);
    } catch (const base::Exception& e) {
        ledger.whyNotOurs_ = e.Message();
        return ledger;
    }
    const std::wstring notOurs = L"Учёт копий " + path +
                                 L" записан не этой программой для этой папки архива, этой базы и этой копии от "
                                 L"имени этого пользователя Windows на этом компьютере или изменён";
    const std::optional<std::wstring> sealed = ValueOf(base::Utf8ToWide(bytes), L"seal");
    const std::optional<std::wstring> text = sealed ? Unseal(kPurpose, *sealed) : std::nullopt;
    // Without unsealed text each key reads as missing, so a failed unseal ends in the same refusal
    // as a wrong folder.
    const auto value = [&](const wchar_t* key) { return text ? ValueOf(*text, key) : std::nullopt; };
    const std::optional<std::wstring> archive = value(L"archive"), base = value(L"base"), copy = value(L"copy"),
                                      was = value(L"target");
    if (!archive || !base || !copy || !was || !SamePath(*archive, archiveFolder) || !SamePath(*base, baseFolder) ||
        *copy != copyName) {
        ledger.whyNotOurs_ = notOurs;
        return ledger;
    }
    // Another target is no refusal: the ledger stays ours but empty. A Write after this stores the
    // new target and drops the old entries.
    if (!SamePathName(*was, target)) {
        ledger.formerTarget_ = *was;
        return ledger;
    }
    // Entries are taken as a whole list or not at all; a list that gives no value makes the ledger
    // refused.
    if (std::optional<std::vector<LedgerEntry>> entries = LedgerEntriesOf(*text)) ledger.entries_ = std::move(*entries);
    else ledger.whyNotOurs_ = notOurs;
    return ledger;
}

// The pointer reaches into the ledger's own vector, so a later Add or Forget can leave it
// dangling.
const LedgerEntry* CopyLedger::Find(const std::wstring& name) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const LedgerEntry& e) { return SameName(e.name, name); });
    return found == entries_.end() ? nullptr : &*found;
}

void CopyLedger::Add(LedgerEntry entry) {
    // Forgetting first keeps one entry per name; case is ignored, so adding BASE.dt replaces
    // base.dt.
    Forget(entry.name);
    entries_.push_back(std::move(entry));
}

// The name must not refer to a string inside the list, since erasing moves the entries it is
// compared with.
void CopyLedger::Forget(const std::wstring& name) {
    std::erase_if(entries_, [&](const LedgerEntry& e) { return SameName(e.name, name); });
}

void CopyLedger::Write() const {
    std::wstring text = L"record=copy-ledger\r\narchive=" + FolderWithoutTrailingSeparators(archive_) + L"\r\nbase=" +
                        FolderWithoutTrailingSeparators(base_) + L"\r\ncopy=" + copy_ + L"\r\ntarget=" + target_;
    // Read takes nothing but the seal= value, so the entries are written twice: in the open for
    // people and inside the sealed text.
    std::wstring readable = L"; Копии выгрузок, сделанные программой bdadmin81 в " + target_ + L" (копия «" + copy_ +
                            L"»); только их она удаляет там по настройке Keep. Файл запечатан: изменённый, он "
                            L"перестаёт быть файлом программы\r\n";
    for (const LedgerEntry& e : entries_) {
        text += L"\r\ndump=" + LedgerEntryText(e);
        readable += L"; " + e.name + L", " + std::to_wstring(e.size) + L" байт, SHA-256 " + e.sha256 + L"\r\n";
    }
    const std::string bytes = base::WideToUtf8(readable + L"seal=" + Seal(kPurpose, text) + L"\r\n");
    // The process id keeps two processes running at once from using the same temporary file.
    const std::wstring temporary =
        InFolder(archive_, L"bdadmin81-copies." + std::to_wstring(::GetCurrentProcessId()) + L".tmp");
    WriteInPlace(Path(), temporary, bytes, true, L"Не удалось записать учёт копий " + Path());
}
