#pragma once
// A password as the settings file keeps it ("dpapi:" and base64 of CryptProtectData for this
// Windows user), made on the test's side: the format is the file's contract, not the tool's code.
#include <string>

std::string ProtectedPassword(const std::wstring& password);
