#include "clientrun/RunLogFolder.h"

#include <windows.h>

#include <atomic>

#include "basefiles/FolderTree.h"

#include "base/Error.h"
#include "base/Handle.h"

namespace {

std::atomic<unsigned> folders{0};

std::wstring TempFolder() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH)
        throw base::SystemError(length ? ERROR_FILENAME_EXCED_RANGE : ::GetLastError(),
                                L"Не удалось найти временную папку пользователя для журнала клиента 1С");
    return path;
}

// Never a folder that is there already: whatever holds the name was not made by this run. Made
// with a DACL of its own: a task run as SYSTEM has C:\Windows\Temp, where users create entries.
OwnFolder MakeFolder() {
    const std::wstring temp = TempFolder();
    for (int attempt = 0;; ++attempt) {
        const std::wstring name = L"bdadmin81-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(++folders) + L"-" + std::to_wstring(::GetTickCount64());
        try {
            return MakeOwnFolder(temp, name);
        } catch (const base::SystemError& e) {
            if ((e.Code() != ERROR_ALREADY_EXISTS && e.Code() != ERROR_FILE_EXISTS) || attempt == 100)
                throw base::SystemError(e.Code(), L"Не удалось создать папку для журнала клиента 1С " + temp + name);
        }
    }
}

} // namespace

RunLogFolder::~RunLogFolder() {
    if (!folder_) return;
    try {
        RemoveFolderTree(std::move(*folder_));
    } catch (const base::Exception& e) {
        try {
            if (leftBehind_) leftBehind_(e.Message());
        } catch (...) {
        }
    }
}

std::wstring RunLogFolder::NewLog() {
    if (!folder_) folder_ = MakeFolder();
    const std::wstring log = folder_->path + L"\\log-" + std::to_wstring(++logs_) + L".txt";
    base::UniqueFile file(::CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) base::ThrowLastError(L"Не удалось создать журнал клиента 1С " + log);
    return log;
}
