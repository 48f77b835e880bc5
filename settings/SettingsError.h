#pragma once
// The one form of a fault at a line of the settings file, for its reader and its decoding alike.
#include <string>

#include "base/Error.h"

inline base::Exception SettingsLineError(const std::wstring& file, size_t line, const std::wstring& what) {
    return base::Exception(L"Ошибка в файле настроек \"" + file + L"\", строка " + std::to_wstring(line) + L": " +
                           what);
}
