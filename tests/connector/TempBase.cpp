#include "TempBase.h"

#include "base/Handle.h"
#include "base/Text.h"

#include <stdexcept>

namespace connector_test {

std::wstring Quoted(const std::wstring& value) {
    std::wstring out = L"\"";
    for (wchar_t c : value) {
        // An inner quote is doubled, so a"b comes out as "a""b".
        if (c == L'"') out += L'"';
        out += c;
    }
    return out + L"\"";
}

TempBase::TempBase(const std::wstring& nameSuffix) : scratch_(L"cntr"), folder_(scratch_ / (L"base" + nameSuffix)) {
    if (!::CreateDirectoryW(folder_.c_str(), nullptr)) throw std::runtime_error("cannot create the base folder");
    standin::Save(folder_, kBase);
}

void TempBase::FailMembers(const std::wstring& members) {
    std::string text;
    size_t start = 0;
    // For "A,B" the parts start at 0 and 2, and start = 4 ends the loop. An empty string still
    // gives one "Fail=" line with no name.
    while (start <= members.size()) {
        size_t end = members.find(L',', start);
        if (end == std::wstring::npos) end = members.size();
        text += "Fail=" + base::WideToUtf8(members.substr(start, end - start)) + "\r\n";
        start = end + 1;
    }
    // CREATE_ALWAYS empties the file, so each call replaces the earlier list.
    base::UniqueFile file(::CreateFileW((folder_ + L"\\1Cv8.standin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        throw std::runtime_error("cannot write the test controls");
}

std::wstring TempBase::ConnectionString(const std::wstring& user, const std::wstring& password) const {
    return L"File=" + Quoted(folder_) + L";Usr=" + Quoted(user) + L";Pwd=" + Quoted(password);
}

} // namespace connector_test
