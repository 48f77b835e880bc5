/*
 * Holds an infobase for one operation through an exclusively opened file that deletes itself on
 * close. Take opens the file, writes GuardLine into it and moves the handle into the returned
 * BaseGuard, so the claim lasts exactly as long as that handle stays open. When another handle
 * blocks the open, ReadHolder opens the same path with full sharing and its text goes back in
 * Busy. Other failures to open are thrown.
 */
#include "BaseGuard.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "ClientPath.h"
#include "base/Error.h"
#include "base/Text.h"

namespace {

std::wstring ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    // On success size is the length without the terminating null, so it is used as it is.
    return ::GetComputerNameW(name, &size) ? std::wstring(name, size) : L"?";
}

std::wstring UserName() {
    wchar_t name[256 + 1] = {};
    DWORD size = 256 + 1;
    // Unlike GetComputerNameW, this call counts the terminating null in size, hence size - 1.
    return ::GetUserNameW(name, &size) && size > 0 ? std::wstring(name, size - 1) : L"?";
}

std::wstring ReadHolder(const std::wstring& path) {
    // Read past the holder's sharing: it allows readers, and goes on deleting the file at its end.
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    char bytes[1024];
    DWORD read = 0;
    // The holder may have closed its file since the failed open, or not have written its line yet;
    // both end in the general text.
    if (!file || !::ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr) || read == 0)
        return L"другая операция, которая не назвала себя";
    std::wstring line = base::Utf8ToWide(std::string_view(bytes, read));
    // When nothing but line ends was read, npos + 1 wraps to 0 and the whole text goes.
    line.erase(line.find_last_not_of(L"\r\n") + 1);
    return line;
}

} // namespace

std::wstring GuardLine(const std::wstring& what) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t time[32];
    std::swprintf(time, 32, L"%02u.%02u.%04u %02u:%02u:%02u", now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute,
                  now.wSecond);
    return what + L" (процесс " + std::to_wstring(::GetCurrentProcessId()) + L" на компьютере " + ComputerName() +
           L", пользователь " + UserName() + L", с " + time + L")";
}

std::variant<BaseGuard, BaseGuard::Busy> BaseGuard::Take(const std::wstring& folder, const std::wstring& what) {
    const std::wstring path = InFolder(folder, kBaseGuardName);
    // Readers may look in; no other writer may open it, so the second side learns it is busy.
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file) {
        // Kept at once, since ReadHolder makes system calls that can change the last error.
        const DWORD code = ::GetLastError();
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return Busy{ReadHolder(path)};
        throw base::SystemError(code, L"Не удалось занять базу " + folder + L" для операции");
    }
    // UTF-8, because ReadHolder decodes the bytes as UTF-8.
    const std::string line = base::WideToUtf8(GuardLine(what)) + "\r\n";
    DWORD written = 0;
    ::SetEndOfFile(file.get());
    ::WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return BaseGuard(std::move(file));
}
