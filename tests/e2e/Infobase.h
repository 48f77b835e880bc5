#pragma once
// Folders the program takes for an infobase, or not: made fresh for each test, with Cyrillic
// and blanks in their paths as an administrator's folders have.
#include <string>

#include "BdAdminRun.h"
#include "Driver.h"

enum class Entry { None, File, Folder };

// A new folder of the run holding the infobase file and the lock marker as asked.
inline std::wstring NewInfobase(BdAdminRun& run, Entry infobase = Entry::File, Entry lockMarker = Entry::None) {
    const std::wstring folder = run.NewFolder(L"База данных 1С");
    auto put = [&](const wchar_t* name, Entry entry) {
        if (entry == Entry::File) e2e::WriteFileUtf8(folder + L"\\" + name, "stand-in\r\n");
        if (entry == Entry::Folder) e2e::MakeFolder(folder + L"\\" + name);
    };
    put(L"1Cv8.1CD", infobase);
    put(L"1Cv8.CDN", lockMarker);
    return folder;
}

inline constexpr wchar_t kNotFound[] = L"База данных не найдена.Повторите пожалуйста поиск.";
