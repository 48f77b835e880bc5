#pragma once
// A password as the settings file keeps it ("dpapi:" and base64 of CryptProtectData for this
// Windows user), made on the test's side: the format is the file's contract, not the tool's code.
#include <string>

std::string ProtectedPassword(const std::wstring& password);

// Base64 of CryptProtectData over a UTF-8 text with the UTF-8 purpose as its entropy: the seal on
// the tool's own records (its lock record, its ledger of dumps), made on the test's side.
std::string SealedText(const std::wstring& purpose, const std::wstring& text);
