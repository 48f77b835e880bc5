#pragma once
// The client's /Out log as the journal takes it. Read in pieces, so that a log of any size costs
// the same memory; decoded by its BOM (UTF-8, UTF-16 LE or BE), as UTF-16 by its zero bytes when it
// has no BOM, otherwise in the ANSI code page, which is what the 8.1 client writes. Nothing the log
// holds vanishes: a character the journal cannot show becomes U+FFFD, a very long line goes in cut
// with a mark, and past the limits the middle of the log is left out with a line that says how
// much and where the whole log is. The file itself is never touched.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Lines.h"

// A wrapped line costs the journal's edit control time in the square of its length, and every
// line costs it time: these keep the copy of any log within a few seconds.
struct LogLimits {
    size_t lineChars = 2000;
    size_t headLines = 10000, headChars = 200000;
    size_t tailLines = 10000, tailChars = 200000;
};

// Turns the log's bytes, piece by piece, into text; a character split between two pieces is
// carried over to the next.
class LogDecoder {
public:
    explicit LogDecoder(UINT ansiCodePage = CP_ACP) : ansiCodePage_(ansiCodePage) {}
    // The first piece decides the encoding: give it the beginning of the file, not a few bytes.
    std::wstring Decode(std::string_view bytes, bool last);

private:
    enum class Encoding { Unknown, Utf8, Utf16Le, Utf16Be, Ansi };
    void Detect(std::string_view& bytes);
    size_t CompleteLength(std::string_view bytes) const;

    UINT ansiCodePage_;
    Encoding encoding_ = Encoding::Unknown;
    std::string carry_;
};

// Splits text given piece by piece into lines (CRLF, LF and a lone CR end one; a line end at the
// very end adds no empty line), makes each fit for the journal and hands the journal its head and
// its tail within the limits.
class LogLines {
public:
    using Sink = std::function<void(const std::wstring&)>;
    // logFile: named in the marks, where the whole text is.
    LogLines(Sink sink, std::wstring logFile, const LogLimits& limits = {});
    void Add(std::wstring_view text);
    // Ends the last line and hands over what is held back: the left-out line and the tail.
    void Finish();

private:
    void Append(std::wstring_view piece);
    void EndLine();
    void KeepInTail();

    Sink sink_;
    std::wstring file_;
    LogLimits limits_;
    LineSplitter<wchar_t> splitter_;
    std::wstring line_;
    size_t lineLength_ = 0; // the whole line's length, beyond what line_ keeps
    bool inHead_ = true;
    size_t headLines_ = 0, headChars_ = 0, tailChars_ = 0, leftOut_ = 0;
    // The tail as a ring of strings that keep their memory: a huge log passes millions of lines
    // through it.
    std::vector<std::wstring> tail_;
    size_t tailFirst_ = 0, tailCount_ = 0;
};

// Reads the log into the sink. Throws base::InOutError with the system's code when the file cannot
// be opened or read; the lines read before a read error reach the sink first.
void ReadLogForJournal(const std::wstring& file, const LogLines::Sink& sink, UINT ansiCodePage = CP_ACP,
                       const LogLimits& limits = {});

// Whether the log holds a phrase: in its own encoding first; then, for a log that only the ANSI
// page decodes, as CP1251, which a Russian client writes whatever the page of the Windows it runs
// on. CannotHold: read under a page that has none of the phrase's letters, the log shows letters
// lost ('?' or U+FFFD) where they would be, so the phrase's absence proves nothing. Throws as
// ReadLogForJournal.
enum class LogPhrase { Found, Missing, CannotHold };
LogPhrase FindInLog(const std::wstring& file, std::wstring_view phrase, UINT ansiCodePage = CP_ACP);
