#include "TempBase.h"

#include "ui/Handle.h"
#include "ui/Text.h"

#include <objbase.h>
#include <stdexcept>

namespace connector_test {

std::wstring Quoted(const std::wstring& value) {
    std::wstring out = L"\"";
    for (wchar_t c : value) {
        if (c == L'"') out += L'"';
        out += c;
    }
    return out + L"\"";
}

TempBase::TempBase(const std::wstring& nameSuffix) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    GUID guid{};
    ::CoCreateGuid(&guid);
    wchar_t name[64];
    swprintf(name, 64, L"cntr%08lX%04X", guid.Data1, guid.Data2);
    folder_ = std::wstring(temp) + name + nameSuffix;
    if (!::CreateDirectoryW(folder_.c_str(), nullptr)) throw std::runtime_error("cannot create the base folder");
    standin::Save(folder_, kBase);
}

TempBase::~TempBase() {
    WIN32_FIND_DATAW found;
    ui::UniqueFind find(::FindFirstFileW((folder_ + L"\\*").c_str(), &found));
    if (find) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ::DeleteFileW((folder_ + L"\\" + found.cFileName).c_str());
        } while (::FindNextFileW(find.get(), &found));
    }
    find.reset();
    ::RemoveDirectoryW(folder_.c_str());
}

void TempBase::FailMembers(const std::wstring& members) {
    std::string text;
    size_t start = 0;
    while (start <= members.size()) {
        size_t end = members.find(L',', start);
        if (end == std::wstring::npos) end = members.size();
        text += "Fail=" + ui::WideToUtf8(members.substr(start, end - start)) + "\r\n";
        start = end + 1;
    }
    ui::UniqueFile file(::CreateFileW((folder_ + L"\\1Cv8.standin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        throw std::runtime_error("cannot write the test controls");
}

std::wstring TempBase::ConnectionString(const std::wstring& user, const std::wstring& password) const {
    return L"File=" + Quoted(folder_) + L";Usr=" + Quoted(user) + L";Pwd=" + Quoted(password);
}

} // namespace connector_test
