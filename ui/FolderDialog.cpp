#include "Components.h"
#include "base/Com.h"
#include "base/Error.h"

#include <shlobj.h>

namespace ui {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring DesktopPath() {
    base::UniqueCoTaskString path;
    HRESULT hr = ::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, path.put());
    return SUCCEEDED(hr) && path ? FolderDialog::NormalizePath(path.get()) : std::wstring();
}

base::ComPtr<IShellItem> DesktopItem() {
    base::ComPtr<IShellItem> item;
    UniqueIdList pidl;
    if (SUCCEEDED(::SHGetKnownFolderIDList(FOLDERID_Desktop, 0, nullptr, pidl.put())))
        ::SHCreateItemFromIDList(pidl.get(), IID_PPV_ARGS(item.put()));
    return item;
}

// Empty for a place without a file-system path (a computer, a printer folder...).
std::wstring FileSystemPath(IShellItem* item) {
    base::UniqueCoTaskString path;
    HRESULT hr = item->GetDisplayName(SIGDN_FILESYSPATH, path.put());
    return SUCCEEDED(hr) && path ? FolderDialog::NormalizePath(path.get()) : std::wstring();
}

// Wine's dialog reports a typed path as a bare "simple" ID list, which cannot be opened as the
// start folder of the next dialog (that dialog then ignores OK); parsing the item's name again
// gives a complete one, for places without a file-system path as well.
UniqueIdList ParsedIdList(IShellItem* item) {
    base::UniqueCoTaskString name;
    HRESULT hr = item->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, name.put());
    PIDLIST_ABSOLUTE id = nullptr;
    if (SUCCEEDED(hr) && name && SUCCEEDED(::SHParseDisplayName(name.get(), nullptr, &id, 0, nullptr))) {
        return UniqueIdList(id);
    }
    if (SUCCEEDED(::SHGetIDListFromObject(item, &id))) return UniqueIdList(id);
    return UniqueIdList();
}

} // namespace

std::wstring FolderDialog::NormalizePath(std::wstring path) {
    size_t end = path.size();
    while (end > 1 && IsSeparator(path[end - 1])) --end;
    path.resize(end);
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    return path;
}

bool FolderDialog::Execute(HWND owner) {
    base::ComPtr<IFileOpenDialog> dialog;
    HRESULT hr = ::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(dialog.put()));
    base::ThrowIfFailed(hr, L"Не удалось открыть окно выбора папки");
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // No FOS_FORCEFILESYSTEM: a place without a path can be chosen and is reported as empty text.
    options = (options & ~FOS_FORCEFILESYSTEM) | FOS_PICKFOLDERS | FOS_NOCHANGEDIR;
    dialog->SetOptions(options);
    dialog->SetTitle(L"Browse for Folder");
    base::ComPtr<IShellItem> start;
    if (folderId_) ::SHCreateItemFromIDList(folderId_.get(), IID_PPV_ARGS(start.put()));
    else start = DesktopItem();
    if (start) dialog->SetFolder(start.get());

    hr = dialog->Show(owner);
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return false;
    base::ThrowIfFailed(hr, L"Ошибка окна выбора папки");
    base::ComPtr<IShellItem> chosen;
    if (FAILED(dialog->GetResult(chosen.put())) || !chosen) return false;
    if (UniqueIdList id = ParsedIdList(chosen.get())) folderId_ = std::move(id);
    folder_ = FileSystemPath(chosen.get());
    confirmed_ = true;
    return true;
}

std::wstring FolderDialog::Path() const { return confirmed_ ? folder_ : DesktopPath(); }

} // namespace ui
