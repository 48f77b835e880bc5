#pragma once
// The one rule for lines, for the client's log and the settings file alike: CRLF, LF and a lone CR
// end a line, and a line end at the very end of the text adds no empty line.
#include <string_view>
#include <vector>

// Text given piece by piece (a CRLF may be split between two pieces): each line's text as it
// comes, in parts, then its end.
template <class Char>
class LineSplitter {
public:
    // onText(std::basic_string_view<Char> part) for the text of the current line; onEnd() at its end.
    template <class OnText, class OnEnd>
    void Add(std::basic_string_view<Char> text, OnText&& onText, OnEnd&& onEnd) {
        size_t i = 0;
        while (i < text.size()) {
            if (afterCr_) {
                afterCr_ = false;
                if (text[i] == Char('\n')) { // the second half of a CRLF
                    ++i;
                    continue;
                }
            }
            const size_t end = text.find_first_of(kEnds, i);
            const auto part = text.substr(i, end == text.npos ? text.npos : end - i);
            if (!part.empty()) {
                onText(part);
                open_ = true;
            }
            if (end == text.npos) return;
            afterCr_ = text[end] == Char('\r');
            open_ = false;
            onEnd();
            i = end + 1;
        }
    }
    // Ends the last line, when it holds any text.
    template <class OnEnd>
    void Finish(OnEnd&& onEnd) {
        if (open_) onEnd();
        open_ = afterCr_ = false;
    }

private:
    static constexpr Char kEnds[] = {Char('\r'), Char('\n'), Char(0)};
    bool afterCr_ = false;
    bool open_ = false;
};

// The lines of a whole text, as views into it.
template <class Char>
std::vector<std::basic_string_view<Char>> SplitLines(std::basic_string_view<Char> text) {
    std::vector<std::basic_string_view<Char>> lines;
    const Char* begin = nullptr;
    size_t length = 0;
    LineSplitter<Char> splitter;
    const auto onText = [&](std::basic_string_view<Char> part) {
        if (!begin) begin = part.data();
        length = static_cast<size_t>(part.data() + part.size() - begin);
    };
    const auto onEnd = [&] {
        lines.emplace_back(begin ? begin : text.data(), begin ? length : 0);
        begin = nullptr;
        length = 0;
    };
    splitter.Add(text, onText, onEnd);
    splitter.Finish(onEnd);
    return lines;
}
