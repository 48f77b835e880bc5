#pragma once
// A stand-in infobase in a fresh temporary folder, removed with everything in it.
#include "Paths.h"
#include "standins/infobase/Infobase.h"

#include <string>

namespace connector_test {

class TempBase {
public:
    // nameSuffix goes into the folder's name (to try characters that need quoting).
    explicit TempBase(const std::wstring& nameSuffix = L"");
    TempBase(const TempBase&) = delete;
    TempBase& operator=(const TempBase&) = delete;

    const std::wstring& Folder() const noexcept { return folder_; }
    // Makes the connector fail these members: "Fail=<member>" lines of the test controls.
    void FailMembers(const std::wstring& members);
    // File="...";Usr="...";Pwd="..." with quotes doubled.
    std::wstring ConnectionString(const std::wstring& user, const std::wstring& password) const;

private:
    e2e::TempFolder scratch_;
    std::wstring folder_;
};

// Its users: "Иванов" with "секрет", "Петров" with an empty password.
inline const standin::Infobase kBase{L"Бухгалтерия предприятия, редакция 1.6", L"1.6.25.7", L"123", {
    {L"Иванов", L"секрет"}, {L"Петров", L""}}};

std::wstring Quoted(const std::wstring& value);

} // namespace connector_test
