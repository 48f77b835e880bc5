/*
 * Loads a command's settings file, turning an absent file into an exception that names it.
 */
#include "CommandSettings.h"

#include <optional>

#include "base/Error.h"

SettingsFileValues CommandSettings(const std::wstring& file) {
    std::optional<SettingsFileValues> values = LoadSettingsFile(file);
    if (!values) throw base::Exception(L"Файл настроек \"" + file + L"\" не найден");
    return std::move(*values);
}
