#pragma once
// The two client settings, read once at start from bdadmin81.ini beside the program:
//   [Client]
//   ClientExe=C:\Program Files\1Cv81\bin\1cv8.exe
//   PermissionCode=ШифрДопускаБД
// UTF-8 with or without a BOM; blank lines and ;/# comments allowed; keys case-insensitive.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr wchar_t kDefaultClientExe[] = L"C:\\Program Files\\1Cv81\\bin\\1cv8.exe";
inline constexpr wchar_t kDefaultPermissionCode[] = L"ШифрДопускаБД";
inline constexpr wchar_t kSettingsFileName[] = L"bdadmin81.ini";
inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

struct ClientSettings {
    std::wstring clientExe = kDefaultClientExe;
    std::wstring permissionCode = kDefaultPermissionCode;
};

// The values the file names; a key it leaves out stays empty.
struct SettingsFileValues {
    std::optional<std::wstring> clientExe;
    std::optional<std::wstring> permissionCode;
};

// Throws ui::Exception naming the file and the line for a malformed line, an unknown
// section or key, a key given twice, a ClientExe holding a quote, or text that is not UTF-8;
// only the beginning of a long name is quoted. An empty ClientExe means the default.
SettingsFileValues ParseSettingsValues(std::string_view utf8Text, const std::wstring& fileNameForMessages);
ClientSettings ParseSettings(std::string_view utf8Text, const std::wstring& fileNameForMessages);

// The client path to use: the file's when it names one; else the default when it exists;
// else the 8.1 client under the 32-bit Program Files folder when that exists; else the default.
using FileExistsFn = std::function<bool(const std::wstring&)>;
std::wstring ChooseClientExe(const std::optional<std::wstring>& fromFile, const std::wstring& programFilesX86,
                             const FileExistsFn& fileExists);

// bdadmin81.ini beside the running program; a missing file gives the defaults.
std::wstring SettingsFilePath();
ClientSettings LoadSettings();
// The defaults, with the client path chosen as for a file that names none.
ClientSettings DefaultSettings();
