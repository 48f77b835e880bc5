#include "ClientSettings.h"

#include "settings/Settings.h"
#include "ui/Application.h"
#include "base/Error.h"

std::wstring ClientExe = kDefaultClientExe;
std::wstring PermissionCode = kDefaultPermissionCode;

void LoadClientSettingsOrReport() {
    ClientSettings s;
    try {
        s = LoadSettings();
    } catch (...) {
        ui::App().ShowError(base::CurrentExceptionMessage() + L". Используются значения по умолчанию");
        // Both values are replaced together, so a failed load never leaves a mix.
        s = DefaultSettings();
    }
    ClientExe = s.clientExe;
    PermissionCode = s.permissionCode;
}

ClientSetup CurrentClient() { return ClientSetupOf({.clientExe = ClientExe, .permissionCode = PermissionCode}); }
