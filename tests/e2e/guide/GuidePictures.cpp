// The guide's pictures: an administrator's round on the demo base (chosen and authorized, locked,
// dumped, unlocked, connected with the users back in), the /set-password window and the settings
// error box of the program unpacked into C:\Tools\bdadmin81 as the guide has it; each window
// pictured alone when it shows what the guide tells of it. scripts/screenshots.sh runs this with
// GUIDE_BASE (a base made by mkinfobase), GUIDE_ARCHIVE and E2E_SCREENSHOTS set, in a prefix of its
// own; it is no CTest test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BdAdminRun.h"
#include "Journal.h"
#include "ScreenWatch.h"
#include "standins/infobase/Infobase.h"
#include "base/Handle.h"
#include "base/Text.h"

using namespace e2e;

namespace {

constexpr wchar_t kUser[] = L"Администратор";
constexpr wchar_t kPassword[] = L"Пароль 1"; // the demo base's, as mkinfobase makes it
// The client's runs and their pauses take seconds; a cold prefix takes longer.
constexpr DWORD kRoundTimeoutMs = 20000;

std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH] = L"";
    DWORD n = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) throw DriverError(base::WideToUtf8(name) + " is not set");
    return value;
}

LaunchOptions StandinClient() {
    LaunchOptions options;
    options.ini = "[Client]\r\nClientExe=" + base::WideToUtf8(WindowsPathOfUnix(STANDIN_CLIENT_UNIX)) + "\r\n";
    return options;
}

std::wstring LastMessage(const BdAdminRun& run) {
    const std::vector<std::wstring> messages = JournalMessages(run);
    return messages.empty() ? std::wstring() : messages.back();
}

// The handler may still wait for the client, and then the journal does not answer.
void WaitLastMessage(const BdAdminRun& run, const std::wstring& message) {
    std::wstring seen;
    const bool came = WaitUntil(
        [&] {
            try {
                seen = LastMessage(run);
            } catch (const DriverError&) {
                return false;
            }
            return seen == message;
        },
        kRoundTimeoutMs);
    if (!came) throw DriverError("the journal ends with \"" + base::WideToUtf8(seen) + "\", not \"" +
                                 base::WideToUtf8(message) + "\"");
}

// The program as the guide installs it: C:\Tools\bdadmin81\bdadmin81.exe with its settings file
// beside it, started there; so the pictures show the guide's own paths.
class Installed {
public:
    Installed(const std::string& ini, const std::wstring& arguments) {
        for (const wchar_t* folder : {L"C:\\Tools", kFolder}) ::CreateDirectoryW(folder, nullptr);
        const std::wstring exe = std::wstring(kFolder) + L"\\bdadmin81.exe";
        if (!::CopyFileW(BdAdminExe().c_str(), exe.c_str(), FALSE)) throw DriverError(L"cannot copy to " + exe);
        WriteFileUtf8(Settings(), ini);
        std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        base::UniqueProcessInformation pi;
        if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, kFolder, &si,
                              pi.put()))
            throw DriverError(L"cannot start " + exe);
        pid_ = pi.get().dwProcessId;
        HANDLE own = nullptr;
        ::DuplicateHandle(::GetCurrentProcess(), pi.get().hProcess, ::GetCurrentProcess(), &own, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
        process_.reset(own);
    }
    ~Installed() {
        ::TerminateProcess(process_.get(), 99);
        ::WaitForSingleObject(process_.get(), 5000);
    }
    static std::wstring Settings() { return std::wstring(kFolder) + L"\\bdadmin81.ini"; }
    DWORD Pid() const { return pid_; }

private:
    static constexpr wchar_t kFolder[] = L"C:\\Tools\\bdadmin81";
    base::UniqueHandle process_;
    DWORD pid_ = 0;
};

std::wstring AlertText(HWND alert) {
    wchar_t caption[512] = L"";
    ::GetWindowTextW(alert, caption, 512);
    return caption;
}

TEST(GuidePictures, AdministratorsRound) {
    const std::wstring base = Environment(L"GUIDE_BASE");
    const std::wstring archive = Environment(L"GUIDE_ARCHIVE");
    BdAdminRun run(StandinClient());

    // The authorization window with the user typed in, before it is confirmed.
    run.ChooseFolderWith(ids::SelectPath, base);
    ASSERT_TRUE(run.WaitAuthVisible(true));
    SetText(run.GetAuth(ids::UserName), kUser);
    SetText(run.GetAuth(ids::Pswrd), kPassword);
    // The caret after the name, as typing leaves it, not in front of it.
    const WPARAM end = std::wstring(kUser).size();
    SendChecked(run.GetAuth(ids::UserName), EM_SETSEL, end, static_cast<LPARAM>(end));
    Screenshot(L"авторизация", run.Auth());
    Click(run.GetAuth(ids::bConfimUsPwd));
    ASSERT_TRUE(run.WaitAuthVisible(false));
    ASSERT_TRUE(WaitUntil([&] { return Enabled(run.Main()); }));
    run.ChooseFolderWith(ids::bArhTo, archive);
    ASSERT_TRUE(WaitUntil([&] { return run.IsEnabled(ids::bArh); }));

    // Lock, dump, unlock: the order the guide recommends.
    Click(run.Get(ids::bBlock));
    WaitLastMessage(run, L" Блокировка БД завершена");
    Click(run.Get(ids::bArh));
    WaitLastMessage(run, L" Выгрузка информационной базы успешно завершена");
    const HWND alert = FindAlertWindow(run.Pid());
    ASSERT_TRUE(alert);
    ASSERT_TRUE(WaitUntil([&] { return Visible(alert) && AlertText(alert) == L"Архивирование базы данных завершено"; },
                          kRoundTimeoutMs));
    Screenshot(L"оповещение", alert);
    Click(run.Get(ids::bDeBlock));
    WaitLastMessage(run, L" Разблокировка БД завершена");

    // The users are back; the lamp shows who works in the base.
    standin::AddSession(base, L"Бухгалтер", standin::kAppClient, 0);
    ::Sleep(1000); // their starts a second apart, as people come in
    standin::AddSession(base, L"Кладовщик", standin::kAppClient, 0);
    Click(run.Get(ids::RzBitBtn3));
    WaitLastMessage(run, L" Со\x65динение с БД установлено.");
    ASSERT_EQ(run.TextOf(ids::RzLabel2), L"Бухгалтерия предприятия, редакция 1.6");
    // Two users and the tool's own connection; the list is filled after the journal line.
    ASSERT_TRUE(WaitUntil([&] { return ReadListView(run.Get(ids::StringGrid1)).rows.size() == 3; }));
    Screenshot(L"главное-окно", run.Main());
}

// The guide's example of a settings fault: a mistyped key on line 3.
TEST(GuidePictures, SettingsErrorBox) {
    Installed program("[Client]\r\nPermissionCode=ШифрДопускаБД\r\nClientPath=D:\\1C\\1cv81\\bin\\1cv8.exe\r\n", L"");
    const HWND box = WaitDialog(program.Pid(), kMainTitle, kRoundTimeoutMs);
    const std::wstring text = MessageBoxText(box);
    ASSERT_EQ(text, L"Ошибка в файле настроек \"" + Installed::Settings() +
                        L"\", строка 3: неизвестный ключ ClientPath. Используются значения по умолчанию.");
    Screenshot(L"ошибка-настроек", box);
    PressDialogButton(box, IDOK);
}

// /set-password as the guide runs it, both fields typed (the window shows only asterisks).
TEST(GuidePictures, SetPasswordWindow) {
    Installed program("[Backup]\r\nInfobase=C:\\Базы 1С\\Бухгалтерия\r\nArchiveFolder=C:\\Архив 1С\\Бухгалтерия\r\n"
                      "User=Администратор\r\n",
                      L"/set-password \"" + Installed::Settings() + L"\"");
    const HWND window = WaitTopWindow(program.Pid(), AllOf({TitleIs(L"Пароль для резервного копирования"), IsShown()}),
                                      kRoundTimeoutMs, "password window");
    SetText(Control(window, ids::PasswordValue), kPassword);
    SetText(Control(window, ids::PasswordAgain), kPassword);
    const WPARAM end = std::wstring(kPassword).size();
    SendChecked(Control(window, ids::PasswordAgain), EM_SETSEL, end, static_cast<LPARAM>(end));
    ::SetFocus(Control(window, ids::PasswordAgain));
    ::Sleep(300); // the edits repaint with their asterisks
    Screenshot(L"пароль", window);
    Click(Control(window, ids::PasswordCancel));
}

} // namespace
