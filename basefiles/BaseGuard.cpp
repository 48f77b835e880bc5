#include "basefiles/BaseGuard.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "basefiles/ClientPath.h"
#include "base/UnlinkedFile.h"
#include "base/VisibleText.h"
#include "base/Error.h"
#include "base/Text.h"

namespace {

std::wstring ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return ::GetComputerNameW(name, &size) ? std::wstring(name, size) : L"?";
}

std::wstring UserName() {
    wchar_t name[256 + 1] = {};
    DWORD size = 256 + 1;
    return ::GetUserNameW(name, &size) && size > 0 ? std::wstring(name, size - 1) : L"?";
}

// Said in place of the holder's line when it cannot be read.
constexpr wchar_t kUnnamedHolder[] = L"другая операция, которая не назвала себя";

[[noreturn]] void NotAGuard(const std::wstring& path, const ForeignFile& e) {
    throw ForeignFile(L"Файл " + path + L" — не отметка занятости базы, которую ставит bdadmin81 (" + e.Why() +
                          L"): база не занята и ничего с ней не делается, пока этот файл не удалён или не переименован",
                      e.Why());
}

std::wstring ReadHolder(const std::wstring& path) {
    // Read past the holder's sharing: it allows readers, and goes on deleting the file at its end.
    base::UniqueFile file;
    try {
        file = OpenUnlinked(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, path, true);
    } catch (const ForeignFile& e) {
        NotAGuard(path, e);
    } catch (const base::Exception&) {
        return kUnnamedHolder;
    }
    char bytes[1024];
    DWORD read = 0;
    if (!file || !::ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr) || read == 0) return kUnnamedHolder;
    std::wstring line = base::Utf8ToWide(std::string_view(bytes, read));
    line.erase(line.find_last_not_of(L"\r\n") + 1);
    // Anyone who can write the base's folder writes this line: it must not pass for lines of ours.
    return VisibleText(line);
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
    const std::wstring failed = L"Не удалось занять базу " + folder + L" для операции";
    // Deleted with its handle, also when the process dies. Only a file this call creates gets
    // delete-on-close: given to a name opened as it is, the flag would delete a planted folder or
    // link the moment the handle closes, before any check could refuse it.
    // Readers may look in; no other writer may open it, so the second side learns it is busy.
    DWORD denied = ERROR_SUCCESS; // a folder we may not write, or a name still being deleted
    for (int attempt = 0; attempt < 3; ++attempt) {
        base::UniqueFile file;
        try {
            file = OpenUnlinked(path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, failed);
        } catch (const ForeignFile& e) {
            NotAGuard(path, e);
        } catch (const base::SystemError& e) {
            if (e.Code() != ERROR_FILE_EXISTS && e.Code() != ERROR_ALREADY_EXISTS && e.Code() != ERROR_ACCESS_DENIED)
                throw;
            denied = e.Code() == ERROR_ACCESS_DENIED ? e.Code() : ERROR_SUCCESS;
        }
        if (file) {
            const std::string line = base::WideToUtf8(GuardLine(what)) + "\r\n";
            DWORD written = 0;
            ::WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            return BaseGuard(std::move(file));
        }
        // The name is there: a holder's guard, one a dead process's reboot left, or something planted.
        base::UniqueFile there;
        try {
            there = OpenUnlinked(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, OPEN_EXISTING, 0, failed, true);
        } catch (const ForeignFile& e) {
            NotAGuard(path, e);
        } catch (const base::SystemError& e) {
            if (e.Code() == ERROR_SHARING_VIOLATION || e.Code() == ERROR_LOCK_VIOLATION) return Busy{ReadHolder(path)};
            if (e.Code() != ERROR_ACCESS_DENIED) throw;
            denied = e.Code();
            continue;
        }
        if (!there) continue; // its holder has just ended, or we may not create it
        // A plain file of one name that nobody holds: left by a process that ended unseen.
        FILE_DISPOSITION_INFO remove{TRUE};
        if (!::SetFileInformationByHandle(there.get(), FileDispositionInfo, &remove, sizeof remove))
            base::ThrowLastError(failed);
    }
    if (denied != ERROR_SUCCESS) throw base::SystemError(denied, failed);
    // Taken and let go again under our hands each time: another side is at work on it.
    return Busy{ReadHolder(path)};
}
