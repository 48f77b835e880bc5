#pragma once
// A plain-text letter as mail carries it: headers in ASCII (the subject encoded when it is not),
// the text in UTF-8, base64 in lines of 76.
#include <windows.h>

#include <string>
#include <vector>

struct Letter {
    std::wstring from;
    std::vector<std::wstring> to;
    std::wstring subject;
    std::wstring text; // lines end with \n or \r\n
};

// When and where the letter was written: its Date and Message-ID headers.
struct LetterStamp {
    SYSTEMTIME local{};
    int minutesEastOfUtc = 0;
    std::wstring messageId; // without the angle brackets
};
LetterStamp StampNow(const std::wstring& host);

// The message bytes, lines ending with CRLF.
std::string LetterText(const Letter& letter, const LetterStamp& stamp);

// "=?UTF-8?B?...?=" words of at most 75 characters, folded onto lines of their own; ASCII as it is.
std::string EncodedHeaderText(const std::wstring& text);

// An address the letter may carry: local@domain, no blanks, angle brackets, quotes or control
// characters (a line break in it would write headers of its own).
bool IsMailAddress(const std::wstring& address);
