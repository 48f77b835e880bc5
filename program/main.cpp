// Program start: formats, COM and title for both front ends, then a command or the window.
#include <windows.h>

#include "CommandLine.h"
#include "Commands.h"
#include "app/Unit1.h"
#include "app/WindowRun.h"
#include "base/DateTimeText.h"
#include "ui/Application.h"
#include "base/Com.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ReloadFormatSettings();
    base::ComApartment com;
    ui::App().SetTitle(kAppTitle);
    if (const std::optional<int> exitCode = RunCommand(ProgramArguments())) return *exitCode;
    return RunWindow();
}
