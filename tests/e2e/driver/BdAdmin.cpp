#include "BdAdmin.h"

#include "Error.h"
#include "Paths.h"
#include "Windows.h"

namespace e2e {

std::wstring BdAdminExe() {
#ifdef BDADMIN_EXE_UNIX
    return WindowsPathOfUnix(BDADMIN_EXE_UNIX);
#else
    throw DriverError("this build has no bdadmin81");
#endif
}

int ImageIndex(HWND imageButton) { return static_cast<int>(SendChecked(imageButton, ids::GetImageIndex)); }

void TrayMouse(HWND mainWindow, UINT mouseMessage) {
    if (!::PostMessageW(mainWindow, ids::TrayCallback, ids::TrayIconId, mouseMessage)) {
        throw DriverError("cannot post the tray callback");
    }
}

} // namespace e2e
