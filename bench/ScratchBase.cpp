#include "ScratchBase.h"

#include <windows.h>
#include <stdexcept>

#include "standins/infobase/Infobase.h"
#include "base/Text.h"

namespace bench {

// folder_ and archive_ are built from root_, so root_ must be initialised before them.
ScratchBase::ScratchBase(const std::wstring& permissionCode)
    : root_(L"bench"), folder_(root_ / L"База данных 1С"), archive_(root_ / L"Архив") {
    if (!::CreateDirectoryW(folder_.c_str(), nullptr) || !::CreateDirectoryW(archive_.c_str(), nullptr))
        throw std::runtime_error("cannot create the scratch base");
    standin::Save(folder_, standin::Infobase{L"Бухгалтерия предприятия, редакция 1.6", L"1.6.25.7", permissionCode,
                                             {{kUser, kPassword}, {L"Петров", L""}}});
}

void ScratchBase::WriteSessions(int count) const {
    static const wchar_t* const users[] = {L"Иванов", L"Петров", L"Сидорова", L"Кузнецов"};
    static const wchar_t* const apps[] = {standin::kAppClient, standin::kAppDesigner, standin::kAppComConnection};
    std::wstring text;
    // Row 3661 gets users[1] with 3661 appended, apps[1] and the time 01:01:01; the hours wrap
    // after 86400 rows.
    for (int i = 1; i <= count; ++i) {
        wchar_t stamp[32];
        swprintf(stamp, 32, L"2024-12-21 %02d:%02d:%02d", (i / 3600) % 24, (i / 60) % 60, i % 60);
        text += std::to_wstring(i) + L"\t" + users[i % 4] + std::to_wstring(i) + L"\t" + apps[i % 3] + L"\t" + stamp +
                L"\t0\r\n";
    }
    e2e::WriteFileUtf8(standin::SessionsFile(folder_), base::WideToUtf8(text));
}

std::wstring JournalText(const std::vector<std::wstring>& lines, const std::wstring& stamp) {
    std::wstring text;
    // The break goes before each line but the first, so the text has no trailing one.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? L"\r\n" : L"") + stamp + L" " + lines[i];
    return text;
}

std::vector<std::wstring> DumpLogLines(int count) {
    static const wchar_t* const kinds[] = {
        L"Выгрузка информационной базы: обработано объектов ",
        L"Справочник.Номенклатура: записей ",
        L"Документ.РеализацияТоваровУслуг: записей ",
        L"РегистрНакопления.ТоварыНаСкладах: движений ",
    };
    std::vector<std::wstring> lines;
    // A negative count would turn into a huge size here and make reserve throw.
    lines.reserve(static_cast<size_t>(count));
    // The numbers run 11, 48, 85 and so on, while the kinds repeat every four lines.
    for (int i = 0; i < count; ++i) lines.push_back(std::wstring(kinds[i % 4]) + std::to_wstring(i * 37 + 11));
    return lines;
}

// The text is written as given, so the caller supplies the line breaks.
void ScratchBase::WriteControls(const std::wstring& lines) const {
    e2e::WriteFileUtf8(standin::ControlsFile(folder_), base::WideToUtf8(lines));
}

} // namespace bench
