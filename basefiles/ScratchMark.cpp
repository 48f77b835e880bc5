#include "basefiles/ScratchMark.h"

#include <cwchar>

#include "basefiles/ClientPath.h"
#include "base/FullPath.h"
#include "base/NtFile.h"
#include "base/Seal.h"
#include "base/UnlinkedFile.h"
#include "base/Error.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

constexpr wchar_t kPurpose[] = L"bdadmin81 scratch-base";

std::optional<ULONGLONG> StartedAt(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
    return (ULONGLONG{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

} // namespace

void WriteScratchMark(HANDLE folder, const std::wstring& folderPath, const std::wstring& base) {
    const std::wstring what = L"Не удалось записать файл " + InFolder(folderPath, kScratchMarkName);
    const std::wstring text = L"record=scratch-base\r\nbase=" + FolderWithoutTrailingSeparators(base) +
                              L"\r\npid=" + std::to_wstring(::GetCurrentProcessId()) + L"\r\nstarted=" +
                              std::to_wstring(StartedAt(::GetCurrentProcess()).value_or(0));
    const std::string bytes = base::WideToUtf8(L"seal=" + Seal(kPurpose, text) + L"\r\n");
    base::UniqueFile file;
    const NTSTATUS status = OpenRelative(file, folder, kScratchMarkName, FILE_WRITE_DATA | FILE_READ_ATTRIBUTES, 0,
                                         FILE_CREATE, FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
    if (!NT_SUCCESS(status)) throw base::SystemError(Win32Code(status), what);
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !::FlushFileBuffers(file.get()))
        base::ThrowLastError(what);
}

std::optional<ScratchMark> ReadScratchMark(HANDLE folder) {
    base::UniqueFile file;
    const NTSTATUS status = OpenRelative(file, folder, kScratchMarkName, FILE_READ_DATA | FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ, FILE_OPEN, FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
    if (!NT_SUCCESS(status)) return std::nullopt;
    try {
        CheckPlainFile(file.get(), kScratchMarkName);
    } catch (const base::Exception&) {
        return std::nullopt;
    }
    char bytes[4096];
    DWORD read = 0;
    if (!::ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr)) return std::nullopt;
    const std::optional<std::wstring> sealed = ValueOf(base::Utf8ToWide(std::string_view(bytes, read)), L"seal");
    const std::optional<std::wstring> text = sealed ? Unseal(kPurpose, *sealed) : std::nullopt;
    if (!text || ValueOf(*text, L"record") != L"scratch-base") return std::nullopt;
    ScratchMark mark{ValueOf(*text, L"base").value_or(L"")};
    mark.pid = static_cast<DWORD>(std::wcstoul(ValueOf(*text, L"pid").value_or(L"0").c_str(), nullptr, 10));
    mark.startedAt = std::wcstoull(ValueOf(*text, L"started").value_or(L"0").c_str(), nullptr, 10);
    return mark;
}

bool RunAlive(const ScratchMark& mark) {
    base::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, mark.pid));
    if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER; // no such process
    DWORD code = 0;
    if (::GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE) return false;
    const std::optional<ULONGLONG> started = StartedAt(process.get());
    // The same number, another process: the run that made the mark is gone.
    return !started || *started == mark.startedAt;
}
