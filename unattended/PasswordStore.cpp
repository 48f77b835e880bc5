#include "PasswordStore.h"

#include "client/FileBytes.h"
#include "client/Protect.h"
#include "client/Settings.h"
#include "client/SettingsEdit.h"

void SaveBackupPassword(const std::wstring& file, const std::wstring& password) {
    const std::string text = ReadFileBytes(file, kMaxSettingsBytes).value_or(std::string());
    ParseSettingsValues(text, file);
    const std::string written = WithBackupPassword(text, ProtectPassword(password));
    ParseSettingsValues(written, file);
    ReplaceFileText(file, written);
}
