#pragma once
#include <string>

// File="...";Usr="...";Pwd="..." with every double quote inside a value doubled.
// It holds the password: built anew for each attempt, passed to Connect, never stored or logged.
std::wstring ConnectionString(const std::wstring& folder, const std::wstring& user, const std::wstring& password);
