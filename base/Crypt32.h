#pragma once
// crypt32.dll, loaded from the system folder the first time it is needed: the window's start,
// which never needs it, does not pay for mapping it (tens of milliseconds under Wine).
#include <windows.h>
#include <wincrypt.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/Handle.h"

struct Crypt32 {
    base::UniqueModule module;
    decltype(&::CryptProtectData) protect = nullptr;
    decltype(&::CryptUnprotectData) unprotect = nullptr;
    decltype(&::CryptBinaryToStringW) toText = nullptr;
    decltype(&::CryptStringToBinaryW) fromText = nullptr;
};

// Raises base::SystemError when the library or one of its functions cannot be loaded.
const Crypt32& Crypt();

// Base64 on one line; raises base::SystemError with `what`.
std::wstring Base64(const BYTE* data, DWORD size, const std::wstring& what);
std::vector<BYTE> FromBase64(std::wstring_view text, const std::wstring& what);
