/*
 * Puts a protected password into one section of a settings file. SavePassword does its work on the
 * text in memory and calls WriteSettingsFile last, so a failed check leaves the file as it was.
 * CopyIsBucket only reads; PasswordWindow uses it to choose its wording.
 */
#include "PasswordStore.h"

#include <windows.h>

#include <algorithm>

#include "base/Error.h"
#include "base/FileBytes.h"
#include "settings/Protect.h"
#include "settings/Settings.h"
#include "settings/SettingsEdit.h"
#include "settings/SettingsFileWrite.h"
#include "settings/SettingsText.h"

bool CopyIsBucket(const std::wstring& file, const std::wstring& copy) {
    try {
        const std::string bytes = ReadFileBytes(file, kMaxSettingsBytes).value_or(std::string());
        const SettingsFileValues values = ParseSettingsText(DecodeSettingsText(bytes, file).text, file);
        for (const NamedCopyValues& c : values.copies)
            if (::CompareStringOrdinal(c.name.c_str(), -1, copy.c_str(), -1, TRUE) == CSTR_EQUAL)
                return c.values.target && ::CompareStringOrdinal(c.values.target->text.substr(0, 5).c_str(), -1,
                                                                 L"s3://", -1, TRUE) == CSTR_EQUAL;
    } catch (const base::Exception&) {
    }
    // Reached when no section has the name, or when reading or parsing raised an exception.
    return false;
}

void SavePassword(const std::wstring& file, const std::wstring& password, const PasswordPlace& place) {
    const std::wstring& baseName = place.base;
    // When the read yields no value, the file is treated as empty.
    const std::string bytes = ReadFileBytes(file, kMaxSettingsBytes).value_or(std::string());
    SettingsText text = DecodeSettingsText(bytes, file);
    const SettingsFileValues values = ParseSettingsText(text.text, file);
    // The section must exist before the edit, so a mistyped base name is reported to the user.
    // Names match regardless of case, as "sales" does for [Backup Sales].
    if (!baseName.empty() && std::none_of(values.bases.begin(), values.bases.end(), [&](const NamedBackupValues& b) {
            return ::CompareStringOrdinal(b.name.c_str(), -1, baseName.c_str(), -1, TRUE) == CSTR_EQUAL;
        }))
        throw base::Exception(L"В файле настроек \"" + file + L"\" нет раздела [Backup " + baseName + L"]");
    if (place.mail && !values.mail.line)
        throw base::Exception(L"В файле настроек \"" + file + L"\" нет раздела [Mail]: сначала задайте в нём Server, From, To и User");
    if (!place.copy.empty() && std::none_of(values.copies.begin(), values.copies.end(), [&](const NamedCopyValues& c) {
            return ::CompareStringOrdinal(c.name.c_str(), -1, place.copy.c_str(), -1, TRUE) == CSTR_EQUAL;
        }))
        throw base::Exception(L"В файле настроек \"" + file + L"\" нет раздела [Copy " + place.copy +
                              L"]: сначала задайте в нём Target и User");
    // The mail flag is looked at first, then the copy's name, then the base's, so a place with
    // several of them set changes one section only. Each edit receives the protected form, never
    // the clear password.
    text.text = place.mail            ? WithMailPassword(text.text, ProtectPassword(password))
                : !place.copy.empty() ? WithCopyPassword(text.text, ProtectPassword(password), place.copy)
                                      : WithBackupPassword(text.text, ProtectPassword(password), baseName);
    // The result is dropped on purpose: the edited text is parsed for the exception it raises if
    // it no longer reads as settings.
    ParseSettingsText(text.text, file);
    // Written back in the encoding it came in, and read back the same or not written at all (the
    // encoding read back may differ: an ANSI file whose only Cyrillic was a clear password is ASCII).
    const std::string written = EncodeSettingsText(text);
    if (DecodeSettingsText(written, file).text != text.text)
        throw base::Exception(L"Файл настроек \"" + file + L"\" после записи пароля читался бы иначе; сохраните его "
                              L"в кодировке UTF-8 и повторите");
    WriteSettingsFile(file, written);
}
