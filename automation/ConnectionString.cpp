/*
 * Joins three quoted values, so a semicolon inside one doesn't end it.
 */
#include "ConnectionString.h"

#include "base/Text.h"

std::wstring ConnectionString(const std::wstring& folder, const std::wstring& user, const std::wstring& password) {
    return L"File=" + base::QuotedStr(folder) + L";Usr=" + base::QuotedStr(user) + L";Pwd=" + base::QuotedStr(password);
}
