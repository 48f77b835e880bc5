#include "ClientPath.h"

namespace {

// The folder dialog reports a drive root with its separator ("C:\"), any other folder without.
std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && folder.back() == L'\\') return folder + name;
    return folder + L'\\' + name;
}

} // namespace

std::wstring DumpFileName(const std::wstring& arhFolder, const std::wstring& dateText) {
    std::wstring name = dateText;
    for (wchar_t& c : name)
        if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) c = L'-';
    return InFolder(arhFolder, name + L".dt");
}

std::wstring LogFileName(const std::wstring& arhFolder) { return InFolder(arhFolder, L"log.txt"); }
