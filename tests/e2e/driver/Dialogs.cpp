/*
 * Finds a shown dialog by process and caption and works it by control ID; a button press is only
 * posted, so ChooseFolder and CancelDialog also wait for the dialog to go, while PressDialogButton
 * returns at once.
 */
#include "Dialogs.h"

#include "DriverError.h"
#include "Input.h"
#include "WindowQuery.h"
#include "base/Text.h"

namespace e2e {

HWND WaitDialog(DWORD pid, const std::wstring& caption, DWORD timeoutMs) {
    return WaitTopWindow(pid, AllOf({ClassIs(L"#32770"), TitleIs(caption), IsShown()}), timeoutMs,
                         "dialog \"" + base::WideToUtf8(caption) + "\"");
}

std::wstring MessageBoxText(HWND box) {
    constexpr int kMessageTextId = 0xFFFF;
    if (HWND text = FindControl(box, kMessageTextId)) return Text(text);
    // Without a control of that ID, the first static with text is taken; one without text, such as
    // an icon, is passed over.
    for (HWND child : Descendants(box)) {
        if (ClassName(child) == L"Static" && !Text(child).empty()) return Text(child);
    }
    throw DriverError("message box without text");
}

void PressDialogButton(HWND dialog, int id) { Click(Control(dialog, id)); }

namespace {

// A closed dialog may still be listed for a moment; the next one must not be mistaken for it.
void WaitClosed(HWND dialog, const char* what) {
    // A hidden dialog counts as closed even while its window still exists.
    if (!WaitUntil([&] { return !::IsWindow(dialog) || !Visible(dialog); })) {
        throw DriverError(std::string("the dialog stays open after ") + what);
    }
}

} // namespace

void ChooseFolder(HWND dialog, const std::wstring& path) {
    SetText(Control(dialog, kFileNameEditId), path);
    PressDialogButton(dialog, IDOK);
    WaitClosed(dialog, "OK");
}

void CancelDialog(HWND dialog) {
    PressDialogButton(dialog, IDCANCEL);
    WaitClosed(dialog, "Cancel");
}

} // namespace e2e
