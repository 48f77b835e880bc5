// The window's run: the settings, the two windows, the launcher's show state, the loop.
#include "WindowRun.h"

#include <windows.h>

#include <memory>

#include "ClientSettings.h"
#include "Unit1.h"
#include "Unit2.h"
#include "ui/Application.h"

namespace {

void ApplyLauncherShowState(HWND main) {
    STARTUPINFOW si{sizeof(si)};
    ::GetStartupInfoW(&si);
    if (!(si.dwFlags & STARTF_USESHOWWINDOW)) return;
    if (si.wShowWindow == SW_SHOWMAXIMIZED) ::ShowWindow(main, SW_MAXIMIZE);
    else if (si.wShowWindow == SW_SHOWMINNOACTIVE) ::ShowWindow(main, SW_SHOWMINNOACTIVE);
}

} // namespace

int RunWindow() {
    auto& app = ui::App();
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
