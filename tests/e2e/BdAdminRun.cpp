#include "BdAdminRun.h"

#include <optional>

#include "WindowPicture.h"

using namespace e2e;

namespace {

// A cold Wine prefix takes a while for the first start.
constexpr DWORD kStartTimeoutMs = 15000;
constexpr wchar_t kFolderDialogTitle[] = L"Browse for Folder";

} // namespace

WindowTest BdAdminRun::IsMainWindow() {
    return [](HWND hwnd) { return TitleIs(kMainTitle)(hwnd) && ClassName(hwnd) != L"#32770"; };
}

BdAdminRun::BdAdminRun(const LaunchOptions& options) : program_(BdAdminExe(), options) {
    main_ = WaitTopWindow(program_.Pid(), AllOf({IsMainWindow(), IsShown()}), kStartTimeoutMs, "main window");
    // Created hidden after the main window: once it exists, the start is complete.
    auth_ = WaitTopWindow(program_.Pid(), TitleIs(kAuthTitle), kStartTimeoutMs, "authorization window");
}

std::wstring BdAdminRun::NewFolder(const std::wstring& label) {
    folders_.push_back(std::make_unique<TempFolder>(label));
    return folders_.back()->Path();
}

bool BdAdminRun::WaitMainVisible(bool visible) const {
    return WaitUntil([&] { return Visible(main_) == visible; });
}

bool BdAdminRun::WaitAuthVisible(bool visible) const {
    return WaitUntil([&] { return Visible(auth_) == visible; });
}

HWND BdAdminRun::WaitBox() const { return WaitDialog(program_.Pid(), kMainTitle); }

std::wstring BdAdminRun::AcceptBox() const {
    HWND box = WaitBox();
    std::wstring text = MessageBoxText(box);
    PressDialogButton(box, IDOK);
    if (!WaitUntil([&] { return !::IsWindow(box) || !Visible(box); })) throw DriverError("the box stays open");
    return text;
}

void BdAdminRun::ChooseFolderWith(int button, const std::wstring& path, const wchar_t* screenshot) const {
    Click(Get(button));
    HWND dialog = WaitDialog(Pid(), kFolderDialogTitle);
    if (screenshot) Screenshot(screenshot);
    ChooseFolder(dialog, path);
}

void BdAdminRun::CancelFolderWith(int button) const {
    Click(Get(button));
    CancelDialog(WaitDialog(Pid(), kFolderDialogTitle));
}

void BdAdminRun::Authorize(const std::wstring& user, const std::wstring& password) const {
    if (!WaitAuthVisible(true)) throw DriverError("no authorization window");
    SetText(GetAuth(ids::UserName), user);
    SetText(GetAuth(ids::Pswrd), password);
    Click(GetAuth(ids::bConfimUsPwd));
    if (!WaitAuthVisible(false)) throw DriverError("the authorization window stays open");
    // The modal loop goes on handling posted messages after the hide, before the typed texts are
    // taken: a click posted now would run with the old ones. The owner is enabled once it is over.
    if (!WaitUntil([&] { return Enabled(main_); })) throw DriverError("the main window stays disabled");
}

namespace {

// The picture's path when pictures are asked for, after the last paint has reached the screen.
std::optional<std::wstring> ScreenshotPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    DWORD n = ::GetEnvironmentVariableW(L"E2E_SCREENSHOTS", folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::nullopt;
    ::Sleep(300);
    return std::wstring(folder) + L"\\" + name + L".bmp";
}

} // namespace

void Screenshot(const wchar_t* name) {
    if (auto path = ScreenshotPath(name)) SaveScreenshot(*path);
}

void Screenshot(const wchar_t* name, HWND window) {
    if (auto path = ScreenshotPath(name)) SaveWindowPicture(window, *path);
}
