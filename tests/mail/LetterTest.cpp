// The letter as mail carries it: a reader that decodes it gets back the subject and the text.
#include <gtest/gtest.h>

#include <windows.h>
#include <wincrypt.h>

#include "base/Text.h"
#include "mail/Letter.h"

namespace {

// The first call, with no buffer, only asks for the size; the second decodes and sets size to the
// bytes written, to which the string is then cut. Line breaks in the input are passed over, so a
// body of several lines can be given whole.
std::string FromBase64(const std::string& text) {
    DWORD size = 0;
    ::CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, nullptr, &size, nullptr,
                           nullptr);
    std::string bytes(size, '\0');
    ::CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                           reinterpret_cast<BYTE*>(bytes.data()), &size, nullptr, nullptr);
    bytes.resize(size);
    return bytes;
}

// The header's value, its folded lines joined as a reader joins them.
std::string Header(const std::string& message, const std::string& name) {
    // The name is looked for right after a line end, so text inside another header's value does
    // not match. The message's very first header has no line end before it and cannot be found
    // this way.
    const size_t at = message.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    std::string value;
    // Four is the line end before the name plus the colon and blank after it: for "To" the value
    // starts at at + 6.
    size_t i = at + 4 + name.size();
    for (;;) {
        const size_t end = message.find("\r\n", i);
        value += message.substr(i, end - i);
        // A line that begins with a blank continues the header, and the blank itself stays in the
        // value. Anything else, such as the blank line before the body, ends it.
        if (message[end + 2] != ' ') break;
        i = end + 2;
    }
    return value;
}

// The words of an encoded header decoded and joined (the blanks between encoded words go).
std::wstring DecodedWords(const std::string& value) {
    std::string bytes;
    // The opening mark is 10 characters long, which is where the Base64 starts. Bytes of all words
    // are gathered before decoding, so a character split between two words would go unnoticed
    // here; the EncodedHeaderText test looks for that.
    for (size_t i = 0; (i = value.find("=?UTF-8?B?", i)) != std::string::npos;) {
        const size_t end = value.find("?=", i + 10);
        bytes += FromBase64(value.substr(i + 10, end - i - 10));
        i = end + 2;
    }
    return base::Utf8ToWide(bytes);
}

LetterStamp Stamp() {
    LetterStamp stamp;
    // Year, month, day of the week counted from Sunday as 0, day, then the time: 4 is the Thursday
    // that the Date header must name.
    stamp.local = {2026, 12, 4, 24, 2, 5, 9, 0};
    // 180 minutes make the +0300 of the Date header.
    stamp.minutesEastOfUtc = 180;
    stamp.messageId = L"1.2.3.bdadmin81@server01";
    return stamp;
}

// The subject is non-ASCII and too long for one encoded word, and the text holds both a bare LF
// and a CRLF, so folding and line-end conversion both have work to do.
const Letter kLetter{L"backup@firm.ru",
                     {L"admin@firm.ru", L"boss@firm.ru"},
                     L"Резервное копирование 1С: не выполнено (1 из 3) — SERVER01, и ещё длинный хвост темы письма",
                     L"База «Склад»: не выполнено (код 11)\nстрока два\r\nтри"};

TEST(LetterText, HeadersAreAsciiAndTheSubjectDecodesBack) {
    const std::string message = LetterText(kLetter, Stamp());
    const size_t bodyAt = message.find("\r\n\r\n");
    ASSERT_NE(bodyAt, std::string::npos);
    // Taken as unsigned char: in a signed char a byte from 0x80 up would be negative and pass the
    // comparison.
    for (unsigned char c : message.substr(0, bodyAt)) ASSERT_LT(c, 0x80) << "headers are ASCII";
    // Searching backwards from position 0 asks whether the message starts with this text, so Date
    // must be the first header.
    EXPECT_EQ(message.rfind("Date: Thu, 24 Dec 2026 02:05:09 +0300\r\n", 0), 0u);
    EXPECT_EQ(Header(message, "From"), "backup@firm.ru");
    EXPECT_EQ(Header(message, "To"), "admin@firm.ru, boss@firm.ru");
    EXPECT_EQ(Header(message, "Message-ID"), "<1.2.3.bdadmin81@server01>");
    EXPECT_EQ(Header(message, "Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(DecodedWords(Header(message, "Subject")), kLetter.subject);
    // Mail's limit for a line, headers and body alike.
    for (size_t i = 0, end; (end = message.find("\r\n", i)) != std::string::npos; i = end + 2)
        EXPECT_LE(end - i, 76u) << message.substr(i, end - i);
}

TEST(LetterText, TextIsUtf8WithCrLfInBase64) {
    const std::string message = LetterText(kLetter, Stamp());
    // Four characters for the blank line's two line ends; the rest is the Base64 body.
    const std::string body = message.substr(message.find("\r\n\r\n") + 4);
    EXPECT_EQ(base::Utf8ToWide(FromBase64(body)), L"База «Склад»: не выполнено (код 11)\r\nстрока два\r\nтри");
}

TEST(EncodedHeaderText, AsciiStaysAndNoCharacterIsSplitBetweenWords) {
    EXPECT_EQ(EncodedHeaderText(L"Backup: OK"), "Backup: OK");
    // The marks take 12 of a word's 75 characters, which leaves room for 60 of Base64, or 45
    // bytes. That is an odd number, so cutting by bytes alone would halve a letter; 22 letters, 44
    // bytes, is the most that fits whole.
    const std::wstring long_(100, L'ж'); // two bytes each: a split would show up as a broken character
    const std::string encoded = EncodedHeaderText(long_);
    for (size_t i = 0; (i = encoded.find("=?UTF-8?B?", i)) != std::string::npos; i += 10) {
        const size_t end = encoded.find("?=", i + 10);
        EXPECT_LE(end + 2 - i, 75u) << "a word of at most 75";
        // Half a character does not survive the way to UTF-16 and back, so each word is decoded by
        // itself and must return the same bytes.
        EXPECT_EQ(base::WideToUtf8(base::Utf8ToWide(FromBase64(encoded.substr(i + 10, end - i - 10)))),
                  FromBase64(encoded.substr(i + 10, end - i - 10)));
    }
    EXPECT_EQ(DecodedWords(encoded), long_);
}

// The refused ones include a domain without a dot, a blank, a display name and non-ASCII letters.
// The line break case matters most: put into a header as it stands, it would start a Bcc header of
// its own.
TEST(IsMailAddress, TakesPlainAddressesOnly) {
    struct Case {
        const wchar_t* address;
        bool ok;
    } cases[] = {
        {L"admin@firm.ru", true},        {L"first.last+backup@mail.firm.ru", true},
        {L"admin@localhost", false},     {L"admin", false},
        {L"@firm.ru", false},            {L"admin@", false},
        {L"a b@firm.ru", false},         {L"admin@firm.ru\r\nBcc: x@y.ru", false},
        {L"Admin <admin@firm.ru>", false}, {L"админ@фирма.рф", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsMailAddress(c.address), c.ok) << base::WideToUtf8(c.address);
}

} // namespace
