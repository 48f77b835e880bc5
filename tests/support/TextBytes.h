#pragma once
// A text's bytes as Notepad saves it: "Unicode" with its byte order mark, or the system's ANSI
// code page (1251 under the tests' Russian locale).
#include <windows.h>

#include <string>
#include <string_view>

namespace e2e {

inline std::string Utf16(std::wstring_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

inline std::string Ansi(std::wstring_view text) {
    std::string bytes(text.size() * 2, '\0');
    bytes.resize(static_cast<size_t>(::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                           bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                                           nullptr)));
    return bytes;
}

} // namespace e2e
