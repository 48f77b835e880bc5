#include "settings/SettingsText.h"

#include "base/Lines.h"
#include "settings/SettingsError.h"
#include "base/Text.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF", kUtf16LeBom = "\xFF\xFE", kUtf16BeBom = "\xFE\xFF";

bool IsValidIn(std::string_view bytes, UINT codePage) {
    return bytes.empty() || ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                                  static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

// The first line valid in no page that could be meant. A line end is never part of a character in
// these pages, so a line is checked alone.
[[noreturn]] void FailAtInvalidLine(std::string_view bytes, const std::wstring& file, UINT codePage,
                                    const std::wstring& what) {
    size_t lineNo = 0;
    for (std::string_view line : SplitLines(bytes)) {
        ++lineNo;
        if (!IsValidIn(line, codePage)) throw SettingsLineError(file, lineNo, what);
    }
    throw SettingsLineError(file, lineNo ? lineNo : 1, what);
}

std::wstring Utf16(std::string_view bytes, bool bigEndian) {
    std::wstring text(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto hi = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
        text[i] = static_cast<wchar_t>(hi << 8 | lo);
    }
    return text;
}

std::string Utf16Bytes(std::wstring_view text, bool bigEndian) {
    std::string bytes(2 * text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned>(text[i]);
        bytes[2 * i + (bigEndian ? 0 : 1)] = static_cast<char>(c >> 8);
        bytes[2 * i + (bigEndian ? 1 : 0)] = static_cast<char>(c & 0xFF);
    }
    return bytes;
}

std::string AnsiBytes(std::wstring_view text, UINT codePage) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    BOOL lost = FALSE;
    const int n = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr, &lost);
    if (n <= 0 || lost)
        throw base::Exception(L"Текст файла настроек не помещается в кодовую страницу " + std::to_wstring(codePage) +
                              L"; сохраните файл в кодировке UTF-8");
    std::string bytes(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

} // namespace

SettingsText DecodeSettingsText(std::string_view bytes, const std::wstring& file, UINT ansiCodePage) {
    for (const bool bigEndian : {false, true}) {
        if (!bytes.starts_with(bigEndian ? kUtf16BeBom : kUtf16LeBom)) continue;
        const std::string_view body = bytes.substr(2);
        SettingsText t{Utf16(body, bigEndian), bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le};
        if (body.size() % 2) { // the line the odd byte would begin
            const size_t line = SplitLines(std::wstring_view(t.text + L'.')).size();
            throw SettingsLineError(file, line, L"текст в кодировке UTF-16 обрывается на половине знака");
        }
        return t;
    }
    if (bytes.starts_with(kUtf8Bom)) {
        const std::string_view body = bytes.substr(kUtf8Bom.size());
        // The BOM says UTF-8: another page is not guessed at.
        if (!IsValidIn(body, CP_UTF8)) FailAtInvalidLine(body, file, CP_UTF8, L"текст не в кодировке UTF-8");
        return {base::Utf8ToWide(body), TextEncoding::Utf8Bom};
    }
    if (IsValidIn(bytes, CP_UTF8)) return {base::Utf8ToWide(bytes), TextEncoding::Utf8};
    const UINT page = ansiCodePage == CP_ACP ? ::GetACP() : ansiCodePage;
    if (!IsValidIn(bytes, page))
        FailAtInvalidLine(bytes, file, page,
                          L"текст не в кодировке UTF-8 и не в кодовой странице Windows " + std::to_wstring(page));
    return {base::CodePageToWide(bytes, page), TextEncoding::Ansi, page};
}

std::string EncodeSettingsText(const SettingsText& t) {
    switch (t.encoding) {
    case TextEncoding::Utf8: return base::WideToUtf8(t.text);
    case TextEncoding::Utf8Bom: return std::string(kUtf8Bom) + base::WideToUtf8(t.text);
    case TextEncoding::Utf16Le: return std::string(kUtf16LeBom) + Utf16Bytes(t.text, false);
    case TextEncoding::Utf16Be: return std::string(kUtf16BeBom) + Utf16Bytes(t.text, true);
    case TextEncoding::Ansi: break;
    }
    return AnsiBytes(t.text, t.ansiCodePage == CP_ACP ? ::GetACP() : t.ansiCodePage);
}
