/*
 * Builds, writes and removes the hash file beside a dump. Writing and removing share one line
 * builder, so removal compares the bytes found with exactly what writing would put there for that
 * hash and name.
 */
#include "copies/Sha256Sidecar.h"

#include <optional>

#include "base/FileBytes.h"
#include "base/Text.h"
#include "base/UnlinkedFile.h"

namespace {

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

} // namespace

std::string Sha256Line(const std::wstring& sha256, const std::wstring& name) {
    return base::WideToUtf8(sha256 + L"  " + name) + "\n";
}

void WriteSha256Sidecar(const std::wstring& file, const std::wstring& sha256) {
    const std::wstring sidecar = file + L".sha256";
    // The process id in the temporary name keeps two processes from sharing one temporary file.
    WriteInPlace(sidecar, sidecar + L"." + std::to_wstring(::GetCurrentProcessId()) + L".tmp",
                 Sha256Line(sha256, NameOf(file)), true, L"Не удалось записать файл хеша " + sidecar);
}

void RemoveSha256Sidecar(const std::wstring& file, const std::wstring& sha256) {
    const std::wstring sidecar = file + L".sha256";
    const std::wstring what = L"Не удалось удалить файл хеша " + sidecar;
    std::optional<std::string> bytes;
    {
        // The scope closes this handle before the delete below; with no sidecar there is nothing
        // to remove.
        base::UniqueFile f = OpenUnlinked(sidecar, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, what, true);
        if (!f) return;
        bytes = ReadOpenFileBytes(f.get(), 4096);
    }
    if (bytes && *bytes == Sha256Line(sha256, NameOf(file))) DeleteUnlinkedOfSize(sidecar, bytes->size(), what);
}

