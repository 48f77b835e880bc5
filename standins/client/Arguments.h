#pragma once
// The client's keys, taken from the tokens after the program name.
#include <optional>
#include <string>
#include <vector>

namespace client {

enum class Mode { None, Enterprise, Config, CreateInfobase };

struct Arguments {
    Mode mode = Mode::None;
    std::optional<std::wstring> folder;         // /F
    std::wstring user;                          // /N
    std::wstring password;                      // /P
    std::optional<std::wstring> parameter;      // /C
    std::optional<std::wstring> dumpFile;       // /DumpIB
    std::optional<std::wstring> restoreFile;    // /RestoreIB
    std::optional<std::wstring> createFolder;   // CREATEINFOBASE File=<folder>
    std::optional<std::wstring> permissionCode; // /UC<code>
    std::optional<std::wstring> outFile;        // /Out<file>
};

Arguments ParseArguments(const std::vector<std::wstring>& tokens);
bool EqualNoCase(const std::wstring& a, const std::wstring& b);

} // namespace client
