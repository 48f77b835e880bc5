#pragma once
// A password kept in the settings file, protected with the Windows data protection API for the
// current Windows user on this computer: "dpapi:" and the protected bytes in base64. Only that
// user, on that computer, gets it back.
#include <string>
#include <string_view>

inline constexpr wchar_t kProtectedPrefix[] = L"dpapi:";

bool IsProtected(std::wstring_view value);
// Raise base::SystemError with the system's code.
std::wstring ProtectPassword(const std::wstring& password);
std::wstring UnprotectPassword(std::wstring_view value);
