// Creates a stand-in infobase in a folder; with no options, the demo base.
#include "standins/infobase/Infobase.h"

#include <windows.h>
#include <cstdio>
#include <string>

namespace {

// Serves as the starting values for wmain, whose options replace them one by one. One password
// contains a quote and one is empty, so a base made with no options holds both of these cases.
standin::Infobase DemoBase() {
    standin::Infobase base;
    base.brief = L"Бухгалтерия предприятия, редакция 1.6";
    base.version = L"1.6.12.5";
    base.permissionCode = L"ШифрДопускаБД";
    base.users = {{L"Администратор", L"Пароль 1"}, {L"Бухгалтер", L"buh\"2"}, {L"Кладовщик", L""}};
    return base;
}

// Returns 2 for a bad command line, so that wmain can return it directly; 1 stands for a failure
// while creating the base.
int Usage() {
    fwprintf(stderr, L"usage: mkinfobase <folder> [--brief TEXT] [--version TEXT] [--code TEXT] "
                     L"[--user NAME:PASSWORD]... [--locked]\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    standin::Infobase base = DemoBase();
    std::wstring folder;
    bool locked = false;
    bool usersGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::wstring a = argv[i];
        // An option given last without its value matches no branch below and, as it starts with
        // dashes, ends in Usage.
        bool hasValue = i + 1 < argc;
        if (a == L"--locked") locked = true;
        else if (a == L"--brief" && hasValue) base.brief = argv[++i];
        else if (a == L"--version" && hasValue) base.version = argv[++i];
        else if (a == L"--code" && hasValue) base.permissionCode = argv[++i];
        else if (a == L"--user" && hasValue) {
            std::wstring spec = argv[++i];
            // Splits at the first colon, so a password may contain colons: "Ann:a:b" is user Ann
            // with password "a:b". Without a colon the password is empty.
            size_t colon = spec.find(L':');
            // The first --user discards the demo users; later ones add to the list.
            if (!usersGiven) base.users.clear(), usersGiven = true;
            if (colon == std::wstring::npos) base.users.push_back({spec, L""});
            else base.users.push_back({spec.substr(0, colon), spec.substr(colon + 1)});
        } else if (!a.starts_with(L"--") && folder.empty()) folder = a;
        else return Usage();
    }
    if (folder.empty()) return Usage();
    try {
        // An existing folder is reused.
        if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            throw standin::Error(L"Не удалось создать каталог " + folder);
        standin::Save(folder, base);
        // Without --locked, a lock left in the folder by an earlier run is removed.
        if (locked) standin::Lock(folder, base.permissionCode, L"Выполняется обслуживание информационной базы");
        else standin::Unlock(folder);
    } catch (const standin::Error& e) {
        fwprintf(stderr, L"%ls\n", e.Text().c_str());
        return 1;
    }
    return 0;
}
