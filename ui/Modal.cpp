#include "Modal.h"
#include "Application.h"
#include "Window.h"

namespace ui {

void ShowModal(Window& window, HWND owner, HWND focus) {
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    ::ShowWindow(window.Handle(), SW_SHOW);
    ::SetForegroundWindow(window.Handle());
    if (focus) ::SetFocus(focus);
    auto& app = App();
    // A request to end the program is remembered by the application and ends this loop too.
    while (::IsWindowVisible(window.Handle()) && !app.Terminated()) {
        ::WaitMessage();
        app.ProcessMessages();
    }
    // Enable the owner before the window goes, or Windows activates another program.
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    ::ShowWindow(window.Handle(), SW_HIDE);
    if (owner && ::IsWindowVisible(owner)) ::SetForegroundWindow(owner);
}

} // namespace ui
