// Program start: formats, COM, title, the two windows, the launcher's show state, the loop.
#include <windows.h>

#include <memory>

#include "ClientSettings.h"
#include "Unit1.h"
#include "Unit2.h"
#include "client/DateTimeText.h"
#include "unattended/Commands.h"
#include "ui/Application.h"
#include "base/Com.h"
#include "base/Error.h"

namespace {

void ApplyLauncherShowState(HWND main) {
    STARTUPINFOW si{sizeof(si)};
    ::GetStartupInfoW(&si);
    if (!(si.dwFlags & STARTF_USESHOWWINDOW)) return;
    if (si.wShowWindow == SW_SHOWMAXIMIZED) ::ShowWindow(main, SW_MAXIMIZE);
    else if (si.wShowWindow == SW_SHOWMINNOACTIVE) ::ShowWindow(main, SW_SHOWMINNOACTIVE);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ReloadFormatSettings();
    base::ComApartment com;
    auto& app = ui::App();
    app.SetTitle(kAppTitle);
    // The unattended backup's commands run without the window.
    if (const std::optional<int> exitCode = RunCommand(ProgramArguments())) return *exitCode;
    LoadClientSettingsOrReport();

    std::unique_ptr<TForm1> form1;
    try {
        form1 = std::make_unique<TForm1>();
    } catch (...) {
        app.HandleCurrentException();
        return 1;
    }
    auto form2 = std::make_unique<TForm2>();
    ApplyLauncherShowState(form1->Handle());

    app.Run();

    form2.reset();
    form1.reset();
    // A held connection goes before COM does, with no disconnect step and no journal line.
    Connection.put();
    return 0;
}
