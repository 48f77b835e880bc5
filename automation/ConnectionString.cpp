#include "ConnectionString.h"

#include "ui/Text.h"

std::wstring ConnectionString(const std::wstring& folder, const std::wstring& user, const std::wstring& password) {
    return L"File=" + ui::QuotedStr(folder) + L";Usr=" + ui::QuotedStr(user) + L";Pwd=" + ui::QuotedStr(password);
}
