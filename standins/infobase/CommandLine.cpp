/*
 * Cuts a command line into tokens in one forward pass; ArgumentsOf first steps over the program
 * name by a simpler quote rule and hands the rest to SplitTokens.
 */
#include "CommandLine.h"

namespace standin {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

} // namespace

std::vector<std::wstring> SplitTokens(std::wstring_view text) {
    std::vector<std::wstring> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        // Trailing blanks end here and add no empty token.
        if (i == text.size()) break;
        std::wstring token;
        bool quoted = false;
        // Quotes may open and close inside a token: a"b c"d gives the single token ab cd. An
        // unclosed quote runs to the end of the text.
        for (; i < text.size() && (quoted || !IsBlank(text[i])); ++i) {
            wchar_t c = text[i];
            if (c != L'"') token += c;
            else if (!quoted) quoted = true;
            else if (i + 1 < text.size() && text[i + 1] == L'"') token += text[++i];
            else quoted = false;
        }
        // Pushed even when empty, so a bare pair of quotes counts as an argument.
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::vector<std::wstring> ArgumentsOf(std::wstring_view commandLine) {
    size_t i = 0;
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    if (i < commandLine.size() && commandLine[i] == L'"') {
        size_t close = commandLine.find(L'"', i + 1);
        // Like the system's own rule for the program name: it ends at the closing quote.
        i = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
    }
    return SplitTokens(commandLine.substr(i));
}

} // namespace standin
