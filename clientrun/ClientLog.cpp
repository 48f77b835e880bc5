#include "clientrun/ClientLog.h"

#include <algorithm>

#include "base/VisibleText.h"
#include "base/Error.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

constexpr wchar_t kReplacement = L'\xFFFD';
constexpr size_t kReadBytes = 1 << 20;

std::wstring Utf16Text(std::string_view bytes, bool bigEndian) {
    std::wstring out;
    out.reserve(bytes.size() / 2 + 1);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        out += static_cast<wchar_t>((hi << 8) | lo);
    }
    if (bytes.size() % 2) out += kReplacement;
    return out;
}

} // namespace

void LogDecoder::Detect(std::string_view& bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding_ = Encoding::Utf8;
        bytes.remove_prefix(3);
    } else if (bytes.substr(0, 2) == "\xFF\xFE") {
        encoding_ = Encoding::Utf16Le;
        bytes.remove_prefix(2);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        encoding_ = Encoding::Utf16Be;
        bytes.remove_prefix(2);
    } else {
        // No ANSI or UTF-8 text has zero bytes; UTF-16 of Latin letters, digits and blanks has one in
        // every other place.
        const size_t pairs = std::min<size_t>(bytes.size(), 1 << 16) / 2;
        size_t zeroEven = 0, zeroOdd = 0;
        for (size_t i = 0; i < pairs; ++i) {
            zeroEven += bytes[2 * i] == '\0';
            zeroOdd += bytes[2 * i + 1] == '\0';
        }
        encoding_ = Encoding::Ansi;
        const auto mostly = [&](size_t zeros, size_t others) {
            return zeros >= 2 && zeros * 4 >= pairs && others * 16 < zeros;
        };
        if (mostly(zeroOdd, zeroEven)) encoding_ = Encoding::Utf16Le;
        else if (mostly(zeroEven, zeroOdd)) encoding_ = Encoding::Utf16Be;
    }
}

size_t LogDecoder::CompleteLength(std::string_view bytes) const {
    switch (encoding_) {
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: return bytes.size() & ~size_t{1};
    case Encoding::Utf8:
        for (size_t back = 1; back <= std::min<size_t>(4, bytes.size()); ++back) {
            const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((b & 0xC0) == 0x80) continue;
            const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            return length > back ? bytes.size() - back : bytes.size();
        }
        return bytes.size();
    default: {
        CPINFO info{};
        if (!::GetCPInfo(ansiCodePage_, &info) || info.MaxCharSize < 2) return bytes.size();
        // A double-byte page: only a walk from the start tells a lead byte from a trail byte.
        size_t i = 0;
        while (i < bytes.size()) i += ::IsDBCSLeadByteEx(ansiCodePage_, static_cast<BYTE>(bytes[i])) ? 2 : 1;
        return i > bytes.size() ? bytes.size() - 1 : bytes.size();
    }
    }
}

std::wstring LogDecoder::Decode(std::string_view bytes, bool last) {
    if (encoding_ == Encoding::Unknown) Detect(bytes);
    std::string joined;
    if (!carry_.empty()) {
        joined = std::move(carry_) + std::string(bytes);
        carry_.clear();
        bytes = joined;
    }
    const size_t complete = last ? bytes.size() : CompleteLength(bytes);
    carry_.assign(bytes.substr(complete));
    bytes = bytes.substr(0, complete);
    switch (encoding_) {
    case Encoding::Utf16Le: return Utf16Text(bytes, false);
    case Encoding::Utf16Be: return Utf16Text(bytes, true);
    case Encoding::Utf8: return base::Utf8ToWide(bytes);
    default: return base::CodePageToWide(bytes, ansiCodePage_);
    }
}

LogLines::LogLines(Sink sink, std::wstring logFile, const LogLimits& limits)
    : sink_(std::move(sink)), file_(std::move(logFile)), limits_(limits) {}

void LogLines::Add(std::wstring_view text) {
    splitter_.Add(text, [this](std::wstring_view part) { Append(part); }, [this] { EndLine(); });
}

void LogLines::Append(std::wstring_view piece) {
    lineLength_ += piece.size();
    const size_t from = line_.size();
    const size_t room = limits_.lineChars > from ? limits_.lineChars - from : 0;
    line_.append(piece.substr(0, room));
    for (size_t k = from; k < line_.size(); ++k) line_[k] = VisibleChar(line_[k]);
}

void LogLines::EndLine() {
    ReplaceLoneSurrogates(line_);
    if (lineLength_ > line_.size()) {
        line_ += L" \x2026 [строка обрезана: в ней " + std::to_wstring(lineLength_) +
                 L" знаков, полностью она в файле " + file_ + L"]";
    }
    lineLength_ = 0;
    if (inHead_ && headLines_ < limits_.headLines && headChars_ + line_.size() <= limits_.headChars) {
        ++headLines_;
        headChars_ += line_.size();
        sink_(line_);
    } else {
        inHead_ = false;
        KeepInTail();
    }
    line_.clear();
}

void LogLines::KeepInTail() {
    if (tail_.size() < limits_.tailLines + 1) tail_.resize(limits_.tailLines + 1);
    const size_t slot = (tailFirst_ + tailCount_) % tail_.size();
    tailChars_ += line_.size();
    std::swap(tail_[slot], line_); // line_ takes over the old string's memory
    ++tailCount_;
    while (tailCount_ > limits_.tailLines || tailChars_ > limits_.tailChars) {
        tailChars_ -= tail_[tailFirst_].size();
        tail_[tailFirst_].clear();
        tailFirst_ = (tailFirst_ + 1) % tail_.size();
        --tailCount_;
        ++leftOut_;
    }
}

void LogLines::Finish() {
    splitter_.Finish([this] { EndLine(); });
    if (leftOut_ > 0) {
        sink_(L"Пропущено строк журнала клиента: " + std::to_wstring(leftOut_) + L"; весь журнал в файле " + file_);
        leftOut_ = 0;
    }
    for (; tailCount_ > 0; --tailCount_) {
        sink_(tail_[tailFirst_]);
        tail_[tailFirst_].clear();
        tailFirst_ = (tailFirst_ + 1) % tail_.size();
    }
    tailChars_ = 0;
}

void ReadLogForJournal(const std::wstring& file, const LogLines::Sink& sink, UINT ansiCodePage,
                       const LogLimits& limits) {
    base::UniqueFile h(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h) throw base::InOutError(::GetLastError());
    LogDecoder decoder(ansiCodePage);
    LogLines lines(sink, file, limits);
    std::string chunk(kReadBytes, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
            const DWORD code = ::GetLastError();
            lines.Add(decoder.Decode({}, true));
            lines.Finish();
            throw base::InOutError(code);
        }
        lines.Add(decoder.Decode(std::string_view(chunk.data(), got), got == 0));
        if (got == 0) break;
    }
    lines.Finish();
}

namespace {

struct Scan {
    bool found = false, lost = false;
};

Scan ScanLog(const std::wstring& file, std::wstring_view phrase, UINT codePage) {
    Scan scan;
    ReadLogForJournal(file, [&](const std::wstring& line) {
        scan.found = scan.found || line.find(phrase) != std::wstring::npos;
        scan.lost = scan.lost || line.find_first_of(L"?\xFFFD") != std::wstring::npos;
    }, codePage);
    return scan;
}

// A BOM or zero bytes: the log says its own encoding, and no code page changes what it reads.
bool EncodedByItself(const std::wstring& file) {
    base::UniqueFile h(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    if (!h) throw base::InOutError(::GetLastError());
    char bytes[4096];
    DWORD got = 0;
    if (!::ReadFile(h.get(), bytes, sizeof bytes, &got, nullptr)) throw base::InOutError(::GetLastError());
    const std::string_view head(bytes, got);
    return head.substr(0, 3) == "\xEF\xBB\xBF" || head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF" ||
           head.find('\0') != std::string_view::npos;
}

bool PageHolds(UINT codePage, std::wstring_view text) {
    if (codePage == CP_UTF8) return true;
    BOOL lost = FALSE;
    const int n = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, &lost);
    return n > 0 && !lost;
}

} // namespace

LogPhrase FindInLog(const std::wstring& file, std::wstring_view phrase, UINT ansiCodePage) {
    const UINT page = ansiCodePage == CP_ACP ? ::GetACP() : ansiCodePage;
    const Scan scan = ScanLog(file, phrase, page);
    if (scan.found) return LogPhrase::Found;
    if (EncodedByItself(file)) return LogPhrase::Missing;
    if (page != 1251 && ScanLog(file, phrase, 1251).found) return LogPhrase::Found;
    return scan.lost && !PageHolds(page, phrase) ? LogPhrase::CannotHold : LogPhrase::Missing;
}
