/*
 * Joins the three values into one connection string of quoted fields separated by semicolons.
 */
#include "ConnectionString.h"

namespace {

std::wstring Field(const wchar_t* key, const std::wstring& value) {
    std::wstring field = key;
    field += L"=\"";
    for (wchar_t c : value) {
        // A quote inside a value is doubled: a"b is written as "a""b", so it cannot end the field
        // early.
        if (c == L'"') field += L'"';
        field += c;
    }
    field += L'"';
    return field;
}

} // namespace

std::wstring ConnectionString(const std::wstring& folder, const std::wstring& user, const std::wstring& password) {
    return Field(L"File", folder) + L";" + Field(L"Usr", user) + L";" + Field(L"Pwd", password);
}
