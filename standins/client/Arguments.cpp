/*
 * Turns the client's already split command line into an Arguments value. An optional leading word
 * sets the mode, then one pass over the remaining tokens fills the fields, ignoring letter case.
 * Unknown tokens are skipped, and a repeated option overwrites the earlier value.
 */
#include "Arguments.h"

#include <windows.h>

namespace client {
namespace {

bool StartsNoCase(const std::wstring& s, const std::wstring& prefix) {
    // The length test comes first, so a token shorter than the prefix is never compared.
    return s.size() >= prefix.size() && EqualNoCase(s.substr(0, prefix.size()), prefix);
}

} // namespace

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

Arguments ParseArguments(const std::vector<std::wstring>& tokens) {
    Arguments args;
    size_t i = 0;
    // Without a mode word i stays 0, and the first token is read as an option like the others.
    if (!tokens.empty()) {
        if (EqualNoCase(tokens[0], L"ENTERPRISE")) args.mode = Mode::Enterprise, i = 1;
        else if (EqualNoCase(tokens[0], L"CONFIG")) args.mode = Mode::Config, i = 1;
        else if (EqualNoCase(tokens[0], L"CREATEINFOBASE")) args.mode = Mode::CreateInfobase, i = 1;
    }
    for (; i < tokens.size(); ++i) {
        const std::wstring& t = tokens[i];
        bool hasNext = i + 1 < tokens.size();
        // An option at the very end gets an empty value.
        const std::wstring next = hasNext ? tokens[i + 1] : std::wstring();
        if (EqualNoCase(t, L"/F")) args.folder = next;
        else if (EqualNoCase(t, L"/N")) args.user = next;
        else if (EqualNoCase(t, L"/P")) args.password = next;
        else if (EqualNoCase(t, L"/C")) args.parameter = next;
        else if (EqualNoCase(t, L"/DumpIB")) args.dumpFile = next;
        else if (EqualNoCase(t, L"/RestoreIB")) args.restoreFile = next;
        else if (args.mode == Mode::CreateInfobase && StartsNoCase(t, L"File=")) {
            // File=<folder>, the quotes dropped by the tokens' rule; a ";" may end it.
            std::wstring folder = t.substr(5);
            if (!folder.empty() && folder.back() == L';') folder.pop_back();
            args.createFolder = folder;
            continue;
        }
        else if (StartsNoCase(t, L"/UC")) { args.permissionCode = t.substr(3); continue; }
        else if (StartsNoCase(t, L"/Out")) { args.outFile = t.substr(4); continue; }
        else continue;
        // Reached only by options whose value is the next token: for "/N", "Anna" it steps over
        // "Anna". Values joined to their option, as in "/UCabc", continue earlier and consume one
        // token.
        if (hasNext) ++i;
    }
    return args;
}

} // namespace client
