#include "ScratchBase.h"

#include <windows.h>
#include <objbase.h>
#include <stdexcept>

#include "standins/infobase/Infobase.h"
#include "ui/Handle.h"
#include "ui/Text.h"

namespace bench {
namespace {

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    ui::UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (find) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(find.get(), &found));
    }
    find.reset();
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    ui::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        throw std::runtime_error("cannot write " + ui::WideToUtf8(path));
}

ScratchBase::ScratchBase(const std::wstring& permissionCode) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    GUID guid{};
    ::CoCreateGuid(&guid);
    wchar_t name[64];
    swprintf(name, 64, L"bench%08lX", guid.Data1);
    root_ = std::wstring(temp) + name;
    folder_ = root_ + L"\\База данных 1С";
    archive_ = root_ + L"\\Архив";
    if (!::CreateDirectoryW(root_.c_str(), nullptr) || !::CreateDirectoryW(folder_.c_str(), nullptr) ||
        !::CreateDirectoryW(archive_.c_str(), nullptr))
        throw std::runtime_error("cannot create the scratch base");
    standin::Save(folder_, standin::Infobase{L"Бухгалтерия предприятия, редакция 1.6", L"1.6.25.7", permissionCode,
                                             {{kUser, kPassword}, {L"Петров", L""}}});
}

ScratchBase::~ScratchBase() { RemoveTree(root_); }

void ScratchBase::WriteSessions(int count) const {
    static const wchar_t* const users[] = {L"Иванов", L"Петров", L"Сидорова", L"Кузнецов"};
    static const wchar_t* const apps[] = {standin::kAppClient, standin::kAppDesigner, standin::kAppComConnection};
    std::wstring text;
    for (int i = 1; i <= count; ++i) {
        wchar_t stamp[32];
        swprintf(stamp, 32, L"2024-12-21 %02d:%02d:%02d", (i / 3600) % 24, (i / 60) % 60, i % 60);
        text += std::to_wstring(i) + L"\t" + users[i % 4] + std::to_wstring(i) + L"\t" + apps[i % 3] + L"\t" + stamp +
                L"\t0\r\n";
    }
    WriteBytes(standin::SessionsFile(folder_), ui::WideToUtf8(text));
}

std::vector<std::wstring> DumpLogLines(int count) {
    static const wchar_t* const kinds[] = {
        L"Выгрузка информационной базы: обработано объектов ",
        L"Справочник.Номенклатура: записей ",
        L"Документ.РеализацияТоваровУслуг: записей ",
        L"РегистрНакопления.ТоварыНаСкладах: движений ",
    };
    std::vector<std::wstring> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) lines.push_back(std::wstring(kinds[i % 4]) + std::to_wstring(i * 37 + 11));
    return lines;
}

void ScratchBase::WriteControls(const std::wstring& lines) const {
    WriteBytes(standin::ControlsFile(folder_), ui::WideToUtf8(lines));
}

} // namespace bench
