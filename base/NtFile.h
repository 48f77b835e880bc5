#pragma once
// NtCreateFile relative to a folder's handle: the one way to reach an entry without its path being
// looked up again from the root, so a folder renamed or replaced meanwhile cannot redirect it.
#include <windows.h>
#include <winternl.h>

#include <string_view>

#include "base/Handle.h"

// Opens (or with FILE_CREATE makes) `name` inside the folder `root`; an empty name opens the root
// itself again. Synchronous I/O is always asked for; `sd` is the new file's security descriptor.
inline NTSTATUS OpenRelative(base::UniqueFile& file, HANDLE root, std::wstring_view name, ACCESS_MASK access,
                             ULONG share, ULONG disposition, ULONG options, PSECURITY_DESCRIPTOR sd = nullptr) {
    UNICODE_STRING text{static_cast<USHORT>(name.size() * sizeof(wchar_t)),
                        static_cast<USHORT>(name.size() * sizeof(wchar_t)), const_cast<PWSTR>(name.data())};
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, root, sd);
    IO_STATUS_BLOCK io{};
    HANDLE h = nullptr;
    const NTSTATUS status =
        ::NtCreateFile(&h, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, share, disposition,
                       options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT, nullptr, 0);
    file.reset(NT_SUCCESS(status) ? h : INVALID_HANDLE_VALUE);
    return status;
}

inline DWORD Win32Code(NTSTATUS status) { return ::RtlNtStatusToDosError(status); }
