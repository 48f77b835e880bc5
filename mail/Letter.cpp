/*
 * Builds the bytes of a plain-text mail message and checks the addresses it may carry. StampNow
 * takes the time, the zone offset and the message ID from the system; LetterText only formats, so
 * the same letter and stamp give the same bytes. A subject outside printable ASCII goes through
 * EncodedHeaderText, while addresses are written as they stand and so must have passed
 * IsMailAddress beforehand.
 */
#include "Letter.h"

#include <wincrypt.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "base/Error.h"
#include "base/Text.h"

namespace {

std::string Base64(const std::string& bytes, DWORD flags) {
    if (bytes.empty()) return {};
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    DWORD size = 0;
    if (!::CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64 | flags, nullptr, &size))
        throw base::SystemError(::GetLastError(), L"Кодирование письма");
    // The measured size includes the terminating zero. The second call sets size to the length
    // without it, which is why the text is resized afterwards.
    std::string text(size, '\0');
    if (!::CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64 | flags, text.data(), &size))
        throw base::SystemError(::GetLastError(), L"Кодирование письма");
    text.resize(size);
    return text;
}

bool IsAscii(const std::wstring& text) {
    for (wchar_t c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The text's lines with CRLF, whatever they ended with.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The \r of a pair is skipped because the \n after it writes the whole CRLF. Without this,
        // "a\r\nb" would come out with two line ends; a lone \r still gets its own.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') out += "\r\n";
        else out += text[i];
    }
    return out;
}

std::string Ascii(const std::wstring& text) { return base::WideToUtf8(text); }

} // namespace

bool IsMailAddress(const std::wstring& address) {
    const size_t at = address.rfind(L'@');
    if (at == std::wstring::npos || at == 0 || at + 1 == address.size()) return false;
    if (address.size() > 254) return false;
    for (wchar_t c : address)
        if (c <= 0x20 || c >= 0x7F || c == L'<' || c == L'>' || c == L'"' || c == L',' || c == L';' || c == L'(' ||
            c == L')' || c == L'\\' || c == L'[' || c == L']')
            return false;
    // The dot is searched for from the @ on, so one in the local part does not count and a bare
    // host name as the domain is refused.
    return address.find(L'.', at) != std::wstring::npos;
}

std::string EncodedHeaderText(const std::wstring& text) {
    if (IsAscii(text)) return Ascii(text);
    // 36 bytes are 48 base64 characters: with "=?UTF-8?B?", "?=" and "Subject: " a line of 69.
    constexpr size_t kChunk = 36;
    const std::string utf8 = base::WideToUtf8(text);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        // Example: one Latin letter and twenty two-byte Cyrillic ones make 41 bytes. Byte 36 is
        // then a continuation byte, so the first word takes 35 bytes and the second the remaining
        // 6.
        size_t n = std::min(kChunk, utf8.size() - i);
        // A character is never split between two words.
        while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) --n;
        // A line starting with a space continues the header, and mail readers drop the blank
        // between two adjacent encoded words, so the text joins up without a gap.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(utf8.substr(i, n), CRYPT_STRING_NOCRLF) + "?=";
        i += n;
    }
    return out;
}

LetterStamp StampNow(const std::wstring& host) {
    LetterStamp stamp;
    ::GetLocalTime(&stamp.local);
    TIME_ZONE_INFORMATION zone;
    const DWORD kind = ::GetTimeZoneInformation(&zone);
    // Windows' bias is what must be added to local time to get UTC, so its sign is turned below: a
    // zone three hours east has a bias of -180 and gives 180 minutes.
    long bias = zone.Bias;
    if (kind == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
    else if (kind == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
    stamp.minutesEastOfUtc = kind == TIME_ZONE_ID_INVALID ? 0 : static_cast<int>(-bias);
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    std::wstring domain;
    // Anything but ASCII letters, digits, dots and hyphens becomes a hyphen, so my_pc turns into
    // my-pc and the message ID stays plain ASCII.
    for (wchar_t c : host) domain += (iswalnum(c) && c < 0x80) || c == L'.' || c == L'-' ? c : L'-';
    stamp.messageId = std::to_wstring(now.dwHighDateTime) + L"." + std::to_wstring(now.dwLowDateTime) + L"." +
                      std::to_wstring(::GetCurrentProcessId()) + L".bdadmin81@" + (domain.empty() ? L"localhost" : domain);
    return stamp;
}

std::string LetterText(const Letter& letter, const LetterStamp& stamp) {
    // Mail dates use English names whatever the user's locale, hence fixed tables instead of the
    // system's date formatting.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const SYSTEMTIME& t = stamp.local;
    // The sign is printed separately, because dividing a negative offset would put a minus on both
    // parts: -210 gives '-', 03 and 30, that is -0330.
    const int offset = stamp.minutesEastOfUtc < 0 ? -stamp.minutesEastOfUtc : stamp.minutesEastOfUtc;
    char date[64];
    std::snprintf(date, sizeof date, "%s, %d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[t.wDayOfWeek % 7], t.wDay,
                  kMonths[(t.wMonth + 11) % 12], t.wYear, t.wHour, t.wMinute, t.wSecond,
                  stamp.minutesEastOfUtc < 0 ? '-' : '+', offset / 60, offset % 60);
    std::string to;
    for (const std::wstring& address : letter.to) to += (to.empty() ? "" : ", ") + Ascii(address);
    std::string text = "Date: " + std::string(date) + "\r\n";
    text += "From: " + Ascii(letter.from) + "\r\n";
    text += "To: " + to + "\r\n";
    text += "Subject: " + EncodedHeaderText(letter.subject) + "\r\n";
    text += "Message-ID: <" + Ascii(stamp.messageId) + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    // The second line end makes the blank line that separates the headers from the body.
    text += "Content-Transfer-Encoding: base64\r\n\r\n";
    // The system breaks base64 into lines of 64 with CRLF: within mail's 76.
    text += Base64(WithCrLf(base::WideToUtf8(letter.text)), 0);
    return text;
}
