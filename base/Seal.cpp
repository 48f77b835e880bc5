#include "base/Seal.h"

#include <windows.h>

#include <vector>

#include "base/Crypt32.h"
#include "base/Error.h"
#include "base/Text.h"

namespace {

constexpr wchar_t kDescription[] = L"bdadmin81";

// The purpose goes in as the optional entropy: a seal made for another one does not open.
DATA_BLOB Entropy(std::string& bytes) { return {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())}; }

} // namespace

std::wstring Seal(const std::wstring& purpose, const std::wstring& text) {
    std::string bytes = base::WideToUtf8(text), entropyBytes = base::WideToUtf8(purpose);
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    DATA_BLOB entropy = Entropy(entropyBytes);
    DATA_BLOB out{};
    if (!Crypt().protect(&in, kDescription, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        base::ThrowLastError(L"Не удалось запечатать запись программы");
    base::UniqueLocal<BYTE> owned(out.pbData);
    return Base64(out.pbData, out.cbData, L"Не удалось запечатать запись программы");
}

std::optional<std::wstring> Unseal(const std::wstring& purpose, std::wstring_view sealed) {
    if (sealed.empty()) return std::nullopt;
    std::vector<BYTE> bytes;
    try {
        bytes = FromBase64(sealed, L"");
    } catch (const base::Exception&) {
        return std::nullopt;
    }
    std::string entropyBytes = base::WideToUtf8(purpose);
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
    DATA_BLOB entropy = Entropy(entropyBytes);
    DATA_BLOB out{};
    if (!Crypt().unprotect(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    base::UniqueLocal<BYTE> owned(out.pbData);
    return base::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData));
}

std::optional<std::wstring> ValueOf(std::wstring_view text, std::wstring_view key) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == L'=')
            return std::wstring(line.substr(key.size() + 1));
        start = end + 1;
    }
    return std::nullopt;
}
