#pragma once
// The password of /set-password into the settings file: the file read and checked, the password
// protected for the current Windows user, the file written whole or not at all, in the encoding
// and with the line ends it had.
#include <string>

// Raises base::Exception naming the file, its line or the system's reason; a malformed file is
// left as it is, to be mended first.
// Into [Backup], a base's own section (which the file must have), [Mail] or [Copy <name>] (likewise).
struct PasswordPlace {
    std::wstring base; // [Backup <base>]; empty: [Backup]
    bool mail = false; // [Mail]: the mail server's password
    std::wstring copy; // [Copy <copy>]: the share's password for its User
};
// The copy's [Copy] section names a bucket (Target=s3://...): its password is the secret key. False
// when the file cannot be read; the write then says why.
bool CopyIsBucket(const std::wstring& settingsFile, const std::wstring& copy);
void SavePassword(const std::wstring& settingsFile, const std::wstring& password, const PasswordPlace& place = {});
