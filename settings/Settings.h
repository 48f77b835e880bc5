#pragma once
// The settings file, bdadmin81.ini beside the program (or the one /backup is given):
//   [Client]                      the two client settings, read once at start
//   ClientExe=C:\Program Files\1Cv81\bin\1cv8.exe
//   PermissionCode=ШифрДопускаБД
//   [Backup]                      the unattended backup (bdadmin81.exe /backup); the window
//   Infobase=... ArchiveFolder=... User=... Password=... Lock=... Keep=... Timeout=... Log=...
//   Verify=... VerifyFolder=... MaxAge=... (hours: /status calls an older dump not safe) CopyTo=...
//   [Copy <name>]                 a place every dump of the bases naming it is copied to
//   Target=... Keep=... User=... Password=...  (a folder or a share)
//   Target=s3://<bucket>/<prefix> Endpoint=... Region=... AccessKey=... Password=... CAFile=...
//   Proof=... PartSize=... Keep=...            (a bucket of S3-compatible storage)
//   [Mail]                        the letter after a night (mail/MailSettings.h)
//   Server=... Port=... Security=... User=... Password=... From=... To=... When=... CAFile=...
// UTF-8 with or without a BOM, UTF-16 with its BOM, or the ANSI code page (SettingsText.h); blank
// lines and ;/# comments allowed; names case-insensitive; each section once.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr wchar_t kDefaultClientExe[] = L"C:\\Program Files\\1Cv81\\bin\\1cv8.exe";
inline constexpr wchar_t kDefaultPermissionCode[] = L"ШифрДопускаБД";
inline constexpr wchar_t kSettingsFileName[] = L"bdadmin81.ini";
inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

struct ClientSettings {
    std::wstring clientExe = kDefaultClientExe;
    std::wstring permissionCode = kDefaultPermissionCode;
};

// A value as the file gives it, with its line for the messages of later checks.
struct SettingValue {
    std::wstring text;
    size_t line = 0;
};

// The [Backup] section as written; what its values must be is the backup's to check.
struct BackupValues {
    size_t line = 0; // of its header; 0 when the file has none
    std::optional<SettingValue> infobase, archiveFolder, user, password, lock, keep, timeout, log, verify,
        verifyFolder, maxAge, copyTo;
};

// A copy destination, [Copy <name>], as written.
struct CopyValues {
    size_t line = 0; // of its header
    std::optional<SettingValue> target, keep, user, password, endpoint, region, accessKey, caFile, proof, partSize;
};

struct NamedCopyValues {
    std::wstring name;
    CopyValues values;
};

// A base of its own, [Backup <name>]: its keys override those of [Backup], which then holds
// what the bases share.
struct NamedBackupValues {
    std::wstring name;
    BackupValues values;
};

// The [Mail] section as written.
struct MailValues {
    size_t line = 0; // of its header; 0 when the file has none
    std::optional<SettingValue> server, port, security, user, password, from, to, when, caFile;
};

// The values the file names; a key it leaves out stays empty.
struct SettingsFileValues {
    std::optional<std::wstring> clientExe;
    std::optional<std::wstring> permissionCode;
    BackupValues backup;
    MailValues mail;
    std::vector<NamedBackupValues> bases; // in file order
    std::vector<NamedCopyValues> copies;  // in file order
};

// Throws base::Exception naming the file and the line for a malformed line, an unknown
// section or key, a section or key given twice, a ClientExe holding a quote, or bytes valid in
// none of the file's encodings; only the beginning of a long name is quoted. An empty ClientExe
// means the default.
SettingsFileValues ParseSettingsValues(std::string_view fileBytes, const std::wstring& fileNameForMessages);
ClientSettings ParseSettings(std::string_view fileBytes, const std::wstring& fileNameForMessages);
// The same over the text already decoded.
SettingsFileValues ParseSettingsText(std::wstring_view text, const std::wstring& fileNameForMessages);

// The client path to use: the file's when it names one; else the default when it exists;
// else the 8.1 client under the 32-bit Program Files folder when that exists; else the default.
using FileExistsFn = std::function<bool(const std::wstring&)>;
std::wstring ChooseClientExe(const std::optional<std::wstring>& fromFile, const std::wstring& programFilesX86,
                             const FileExistsFn& fileExists);

// bdadmin81.ini beside the running program; a missing file gives the defaults.
std::wstring SettingsFilePath();
ClientSettings LoadSettings();
// The whole file; nothing when it is not there. Raises base::Exception naming the file when it
// cannot be read, is too large, or is malformed.
std::optional<SettingsFileValues> LoadSettingsFile(const std::wstring& path);
// The client settings a file names, the rest the defaults (the client path chosen as for none).
ClientSettings ClientSettingsOf(const SettingsFileValues& values);
// The defaults, with the client path chosen as for a file that names none.
ClientSettings DefaultSettings();
