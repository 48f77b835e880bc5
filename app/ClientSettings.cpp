#include "ClientSettings.h"

#include "Unit1.h"
#include "client/Settings.h"
#include "ui/Application.h"
#include "ui/Error.h"

std::wstring ClientExe = kDefaultClientExe;
std::wstring PermissionCode = kDefaultPermissionCode;

void LoadClientSettingsOrReport() {
    ClientSettings s;
    try {
        s = LoadSettings();
    } catch (...) {
        ui::App().ShowError(ui::CurrentExceptionMessage() + L". Используются значения по умолчанию");
        s = DefaultSettings();
    }
    ClientExe = s.clientExe;
    PermissionCode = s.permissionCode;
}

ClientSetup CurrentClient() { return {ClientExe, PermissionCode}; }
Login CurrentLogin() { return {BDFolder, UsrName, UsrPwd}; }
