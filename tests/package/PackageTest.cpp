// The release as unpacked by package.zip: the program carries the build's version in its file
// properties, and runs from the folder it was unpacked into with a copy of the example settings
// file, as the guide says to start; every key of the example, uncommented, is a valid value.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Driver.h"
#include "standins/infobase/Infobase.h"
#include "base/Handle.h"
#include "base/Text.h"

using namespace e2e;

namespace {

const std::wstring kFolder = WindowsPathOfUnix(PACKAGE_FOLDER_UNIX);
const std::wstring kExe = kFolder + L"\\bdadmin81.exe";
const std::wstring kExample = kFolder + L"\\bdadmin81.ini.пример";

class VersionInfo {
public:
    explicit VersionInfo(const std::wstring& file) {
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
        if (size == 0) throw DriverError(L"no version resource in " + file);
        data_.resize(size);
        if (!::GetFileVersionInfoW(file.c_str(), 0, size, data_.data()))
            throw DriverError(L"cannot read the version resource of " + file);
    }

    template <typename T>
    const T* Value(const std::wstring& path) const {
        void* value = nullptr;
        UINT length = 0;
        if (!::VerQueryValueW(data_.data(), path.c_str(), &value, &length) || length < sizeof(T) / sizeof(wchar_t))
            return nullptr;
        return static_cast<const T*>(value);
    }

    std::wstring String(const std::wstring& name) const {
        const wchar_t* text = Value<wchar_t>(L"\\StringFileInfo\\041904B0\\" + name);
        return text ? text : L"(none)";
    }

private:
    std::vector<BYTE> data_;
};

TEST(Release, FilePropertiesCarryTheBuildsVersion) {
    const VersionInfo info(kExe);
    const auto* fixed = info.Value<VS_FIXEDFILEINFO>(L"\\");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD ms = MAKELONG(BDADMIN_VERSION_MINOR, BDADMIN_VERSION_MAJOR), ls = MAKELONG(0, BDADMIN_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // Explorer picks the string table by the translation it finds first.
    const auto* translation = info.Value<WORD>(L"\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    EXPECT_EQ(translation[0], 0x0419);
    EXPECT_EQ(translation[1], 1200);

    const struct {
        const wchar_t* name;
        std::wstring value;
    } strings[] = {
        {L"FileVersion", BDADMIN_VERSION_TEXT},
        {L"ProductVersion", BDADMIN_VERSION_TEXT},
        {L"FileDescription", L"Управление БД 1С8.1"},
        {L"CompanyName", L"Разработчики bdadmin81"},
        {L"ProductName", L"bdadmin81"},
        {L"LegalCopyright", L"© 2026 Разработчики bdadmin81. Лицензия MIT"},
        {L"OriginalFilename", L"bdadmin81.exe"},
        {L"InternalName", L"bdadmin81"},
    };
    for (const auto& s : strings)
        EXPECT_EQ(base::WideToUtf8(info.String(s.name)), base::WideToUtf8(s.value)) << base::WideToUtf8(s.name);
}

// The example's ClientExe line, commented out as shipped, made to name another client.
std::string WithClientExe(const std::string& ini, const std::wstring& client) {
    std::string out;
    size_t found = 0;
    for (size_t start = 0; start < ini.size();) {
        size_t end = ini.find('\n', start);
        end = end == std::string::npos ? ini.size() : end + 1;
        std::string line = ini.substr(start, end - start);
        if (line.starts_with(";ClientExe=") || line.starts_with("ClientExe=")) {
            line = "ClientExe=" + base::WideToUtf8(client) + "\r\n";
            ++found;
        }
        out += line;
        start = end;
    }
    if (found != 1) throw DriverError("the example settings file has " + std::to_string(found) + " ClientExe lines");
    return out;
}

// The program as the administrator starts it: from its own folder, not a copy.
class InPlace {
public:
    InPlace() {
        std::wstring commandLine = L"\"" + kExe + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        base::UniqueProcessInformation pi;
        if (!::CreateProcessW(kExe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, kFolder.c_str(),
                              &si, pi.put()))
            throw DriverError(L"cannot start " + kExe + L", error " + std::to_wstring(::GetLastError()));
        pid_ = pi.get().dwProcessId;
        HANDLE own = nullptr;
        ::DuplicateHandle(::GetCurrentProcess(), pi.get().hProcess, ::GetCurrentProcess(), &own, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
        process_.reset(own);
        ::WaitForInputIdle(process_.get(), 10000);
    }
    ~InPlace() {
        ::TerminateProcess(process_.get(), 99);
        ::WaitForSingleObject(process_.get(), 5000);
    }
    DWORD Pid() const { return pid_; }

private:
    base::UniqueHandle process_;
    DWORD pid_ = 0;
};

TEST(Release, RunsFromTheUnpackedFolderWithTheExampleSettings) {
    // copy bdadmin81.ini.пример bdadmin81.ini, then the client's path set.
    const std::wstring ini = kFolder + L"\\bdadmin81.ini";
    WriteFileUtf8(ini, WithClientExe(ReadFileBytes(kExample), WindowsPathOfUnix(STANDIN_CLIENT_UNIX)));
    TempFolder base(L"База данных 1С");
    // A name of its own: the client window it opens is found by its title.
    const std::wstring brief = L"Бухгалтерия (проверка выпуска)";
    standin::Save(base.Path(), {brief, L"1.6.12.5", L"ШифрДопускаБД", {{L"Администратор", L"Пароль 1"}}});

    InPlace program;
    // A settings error box would come before the main window, with the same title.
    const HWND main = WaitTopWindow(program.Pid(), AllOf({TitleIs(kMainTitle), IsShown()}), 15000, "main window");
    ASSERT_NE(ClassName(main), L"#32770") << base::WideToUtf8(MessageBoxText(main));

    // The base opened and started in the client the settings file names.
    Click(Control(main, ids::SelectPath));
    ChooseFolder(WaitDialog(program.Pid(), L"Browse for Folder"), base.Path());
    const HWND auth = WaitTopWindow(program.Pid(), AllOf({TitleIs(kAuthTitle), IsShown()}), 5000, "authorization");
    SetText(Control(auth, ids::UserName), L"Администратор");
    SetText(Control(auth, ids::Pswrd), L"Пароль 1");
    Click(Control(auth, ids::bConfimUsPwd));
    ASSERT_TRUE(WaitUntil([&] { return Enabled(Control(main, ids::bLaunch)); }));
    Click(Control(main, ids::bLaunch));
    const std::wstring clientTitle = L"1С:Предприятие - " + brief;
    HWND client = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (client = ::FindWindowW(L"BdStandinClient", clientTitle.c_str())) != nullptr; },
                          10000))
        << "the stand-in client did not open the base";
    ::PostMessageW(client, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return Visible(main); }, 10000)) << "the window did not come back";
}

// Each ";Key=value" line of [Client] and the shared [Backup] without its ';'; the sections of
// several bases after them are another layout, not more keys.
std::string EveryKeyUncommented(const std::string& ini) {
    std::string out;
    for (size_t start = 0; start < ini.size();) {
        size_t end = ini.find('\n', start);
        end = end == std::string::npos ? ini.size() : end + 1;
        std::string line = ini.substr(start, end - start);
        start = end;
        if (line.starts_with(";[Backup ")) break;
        const size_t eq = line.find('=');
        const bool key = line.size() > 2 && line[0] == ';' && eq != std::string::npos && eq > 1 &&
                         std::all_of(line.begin() + 1, line.begin() + eq, [](char c) { return std::isalpha(
                             static_cast<unsigned char>(c)) != 0; });
        out += key ? line.substr(1) : line;
    }
    return out;
}

DWORD RunToExit(const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + kExe + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    base::UniqueProcessInformation pi;
    if (!::CreateProcessW(kExe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          kFolder.c_str(), &si, pi.put()))
        throw DriverError(L"cannot start " + kExe + L", error " + std::to_wstring(::GetLastError()));
    if (::WaitForSingleObject(pi.get().hProcess, 60000) != WAIT_OBJECT_0) {
        ::TerminateProcess(pi.get().hProcess, 99);
        throw DriverError(L"bdadmin81.exe " + arguments + L" did not end within a minute");
    }
    DWORD code = 0;
    ::GetExitCodeProcess(pi.get().hProcess, &code);
    return code;
}

// Uncommented as it stands, every line keeps its word: a default stays a default, an example is a
// value the program takes. The password is checked last, after every other value of the file,
// and the example holds none (/set-password writes it): so a valid file ends at code 3.
TEST(Release, ExampleWithEveryKeyUncommentedIsValidUpToThePassword) {
    const std::string uncommented = EveryKeyUncommented(ReadFileBytes(kExample));
    for (const char* key : {"\nClientExe=", "\nPermissionCode=", "\nInfobase=", "\nArchiveFolder=", "\nUser=",
                            "\nLock=", "\nKeep=", "\nTimeout=", "\nLog=", "\nVerify=", "\nVerifyFolder=", "\nMaxAge="})
        EXPECT_NE(uncommented.find(key), std::string::npos) << "the example has no line " << key + 1;
    EXPECT_EQ(uncommented.find("\nPassword="), std::string::npos) << "a placeholder password is a trap";
    TempFolder folder(L"Образец настроек");
    const std::wstring settings = folder.Path() + L"\\bdadmin81.ini";
    WriteFileUtf8(settings, uncommented);
    EXPECT_EQ(RunToExit(L"/backup \"" + settings + L"\""), 3u);
    const std::string log = ReadFileBytes(folder.Path() + L"\\bdadmin81-backup.log");
    EXPECT_NE(log.find(base::WideToUtf8(L"пароль (Password) не задан")), std::string::npos) << log;
}

} // namespace
