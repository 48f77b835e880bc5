/*
 * Ties the driver to one program: the image index is asked for and awaited, while tray mouse
 * messages are only queued, so TrayMouse returns before the window reacts.
 */
#include "BdAdmin.h"

#include "DriverError.h"
#include "Paths.h"
#include "WindowQuery.h"

namespace e2e {

std::wstring BdAdminExe() { return WindowsPathOfUnix(BDADMIN_EXE_UNIX); }

int ImageIndex(HWND imageButton) { return static_cast<int>(SendChecked(imageButton, ids::GetImageIndex)); }

void TrayMouse(HWND mainWindow, UINT mouseMessage) {
    if (!::PostMessageW(mainWindow, ids::TrayCallback, ids::TrayIconId, mouseMessage)) {
        throw DriverError("cannot post the tray callback");
    }
}

} // namespace e2e
