#pragma once
// The nightly run's lock record as a run of this Windows user leaves it, made by the tests: sealed
// for the base, and bound to the base's 1Cv8.CDN as it is now, or to no marker at all (a run cut
// before its lock took).
#include <windows.h>

#include <cstdio>
#include <string>

#include "Paths.h"
#include "ProtectedPassword.h"
#include "base/Text.h"

namespace e2e {

inline std::string LockRecordText(const std::wstring& base, const std::wstring& line, bool bound) {
    std::wstring fields;
    if (bound) {
        const std::wstring marker = base + L"\\1Cv8.CDN";
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ::GetFileAttributesExW(marker.c_str(), GetFileExInfoStandard, &data);
        std::wstring hex;
        for (unsigned char c : ReadFileBytes(marker)) {
            wchar_t two[3];
            std::swprintf(two, 3, L"%02x", c);
            hex += two;
        }
        const ULONGLONG written = (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                  data.ftLastWriteTime.dwLowDateTime;
        fields = L"\r\nmarker=" + hex + L"\r\nmarker-written=" + std::to_wstring(written);
    }
    return base::WideToUtf8(line) + "\r\nseal=" +
           SealedText(L"bdadmin81 backup-lock", L"record=backup-lock\r\nbase=" + base + L"\r\nline=" + line + fields) +
           "\r\n";
}

} // namespace e2e
