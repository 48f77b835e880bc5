#include "PasswordStore.h"

#include "base/Error.h"
#include "client/FileBytes.h"
#include "client/Protect.h"
#include "client/Settings.h"
#include "client/SettingsEdit.h"
#include "client/SettingsFileWrite.h"
#include "client/SettingsText.h"

void SaveBackupPassword(const std::wstring& file, const std::wstring& password) {
    const std::string bytes = ReadFileBytes(file, kMaxSettingsBytes).value_or(std::string());
    SettingsText text = DecodeSettingsText(bytes, file);
    ParseSettingsText(text.text, file);
    text.text = WithBackupPassword(text.text, ProtectPassword(password));
    ParseSettingsText(text.text, file);
    // Written back in the encoding it came in, and read back the same or not written at all (the
    // encoding read back may differ: an ANSI file whose only Cyrillic was a clear password is ASCII).
    const std::string written = EncodeSettingsText(text);
    if (DecodeSettingsText(written, file).text != text.text)
        throw base::Exception(L"Файл настроек \"" + file + L"\" после записи пароля читался бы иначе; сохраните его "
                              L"в кодировке UTF-8 и повторите");
    WriteSettingsFile(file, written);
}
