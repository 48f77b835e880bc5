/*
 * Turns the client's log file into lines of text. ReadLogLines chains three steps: the whole file
 * is read as bytes, the bytes are decoded, the text is split. Decoding comes before splitting
 * because in UTF-16 a line end takes two bytes. Nothing is kept between calls.
 */
#include "ClientLog.h"

#include "ui/Error.h"
#include "ui/Handle.h"
#include "ui/Text.h"

namespace {

// Bytes are paired by hand: 41 04 gives 0x0441 in little-endian order, 0x4104 in big-endian. An
// odd last byte, as in a log cut short, becomes U+FFFD.
std::wstring Utf16Text(std::string_view bytes, bool bigEndian) {
    std::wstring out;
    out.reserve(bytes.size() / 2 + 1);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        out += static_cast<wchar_t>((hi << 8) | lo);
    }
    if (bytes.size() % 2) out += L'\xFFFD';
    return out;
}

// All sharing modes are allowed, so a program still holding the log open for writing does not
// block the read.
std::string ReadAll(const std::wstring& file) {
    ui::UniqueFile h(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) throw ui::InOutError(::GetLastError());
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h.get(), chunk, sizeof chunk, &got, nullptr)) throw ui::InOutError(::GetLastError());
        if (got == 0) return bytes;
        bytes.append(chunk, got);
    }
}

} // namespace

std::wstring DecodeLogText(std::string_view bytes, UINT ansiCodePage) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return ui::Utf8ToWide(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16Text(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16Text(bytes.substr(2), true);
    return ui::CodePageToWide(bytes, ansiCodePage);
}

// CRLF is skipped as one end: "a\r\n\nb" gives "a", "" and "b".
std::vector<std::wstring> SplitLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n') continue;
        lines.emplace_back(text.substr(begin, i - begin));
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        begin = i + 1;
    }
    if (begin < text.size()) lines.emplace_back(text.substr(begin));
    return lines;
}

std::vector<std::wstring> ReadLogLines(const std::wstring& file, UINT ansiCodePage) {
    return SplitLines(DecodeLogText(ReadAll(file), ansiCodePage));
}
