// A plain Win32 window for testing the acceptance driver: a few controls of each kind the
// driver reads or works, and a log line telling what the window received.
#include <windows.h>
#include <commctrl.h>
#include <shobjidl.h>
#include <shlobj.h>

#include <memory>
#include <string>

#include "ProbeIds.h"
#include "base/Com.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace {

// Filled in as the last step of CreateControls, so Log has a label to write to only once WM_CREATE
// has been handled.
HWND g_log = nullptr;
// Built by wWinMain before the window exists and shown by the kTrayMessage branch of WndProc; its
// choices come back to that window as WM_COMMAND.
HMENU g_trayMenu = nullptr;

// The label's own text is the whole log: the present text is read back, the event added after a
// '|' and the result written again. On an empty label no bar is put in front, so the two start-up
// entries read env=none|ini=none.
void Log(const std::wstring& event) {
    int n = ::GetWindowTextLengthW(g_log);
    // One more place than the text needs, for the NUL that GetWindowTextW writes. The resize
    // afterwards drops it; left in, it would end the string for SetWindowTextW before the new
    // event.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(g_log, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    if (!text.empty()) text += L'|';
    text += event;
    ::SetWindowTextW(g_log, text.c_str());
}

// For a child window the menu argument of CreateWindowExW carries the control's id. That id comes
// back in the low word of WM_COMMAND and is what GetDlgItem looks for.
HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x, int y, int w, int h) {
    return ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void FillList(HWND list) {
    const wchar_t* headers[] = {L"Пользователь", L"Интерфейс", L"Время"};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = 100;
        col.pszText = const_cast<wchar_t*>(headers[c]);
        ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    // The second row has an empty first and last cell, so a reader of the list meets blanks at
    // both ends beside a filled cell.
    const wchar_t* cells[2][3] = {{L"Иванов", L"Конфигуратор", L"10:00"}, {L"", L"Тонкий клиент", L""}};
    for (int r = 0; r < 2; ++r) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = r;
        item.pszText = const_cast<wchar_t*>(cells[r][0]);
        ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // Column 0 is the item itself, inserted just above with its text; the other cells are
        // subitems, hence the start at 1. For LVM_SETITEMTEXTW the row travels in wParam and the
        // struct gives only the column and the text.
        for (int c = 1; c < 3; ++c) {
            item.iSubItem = c;
            item.pszText = const_cast<wchar_t*>(cells[r][c]);
            ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
        }
    }
}

// The item dialog in folder mode, opening on the folder chosen the time before, as the program
// under test uses it. Wine's dialog cannot be confirmed again when it opens on the very item its
// GetResult gave (a simple ID list): the item is made afresh from the path.
std::wstring g_rememberedPath;

// Runs the dialog modally and logs how it ended. Only a confirmed folder with a file system path
// replaces g_rememberedPath, so after a cancel the next dialog still opens on the earlier choice.
void PickFolder(HWND owner) {
    base::ComPtr<IFileOpenDialog> dialog;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(dialog.put())))) {
        Log(L"folder dialog failed");
        return;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // The dialog's default options are kept and two added: choose folders instead of files, and
    // leave the process's current directory as it was.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_NOCHANGEDIR);
    dialog->SetTitle(L"Выбор папки");
    // Nothing is remembered before the first choice. If the remembered folder has since gone, no
    // item is made and the dialog opens where it would by default.
    if (!g_rememberedPath.empty()) {
        base::ComPtr<IShellItem> remembered;
        ::SHCreateItemFromParsingName(g_rememberedPath.c_str(), nullptr, IID_PPV_ARGS(remembered.put()));
        if (remembered) dialog->SetFolder(remembered.get());
    }
    if (FAILED(dialog->Show(owner))) {
        Log(L"folder cancelled");
        return;
    }
    base::ComPtr<IShellItem> item;
    base::UniqueCoTaskString path;
    // An item that has no file system path fails in GetDisplayName; then nothing is logged and the
    // remembered path stays.
    if (SUCCEEDED(dialog->GetResult(item.put())) && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, path.put()))) {
        Log(std::wstring(L"folder=") + path.get());
        g_rememberedPath = path.get();
    }
}

// Appending with MF_POPUP hands the submenu to the bar, and the window takes the bar when it is
// created with it. Both go when the window is destroyed, so no one else may destroy them.
HMENU MakeMenuBar() {
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuW(sub, MF_STRING, probe::kMenuExit, L"Выход");
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Меню");
    return bar;
}

void CreateControls(HWND hwnd) {
    Child(hwnd, L"BUTTON", L"Нажать", BS_PUSHBUTTON, probe::kButton, 10, 10, 100, 25);
    // Disabled, it takes no mouse click, yet WndProc has a log entry for its id: a command sent
    // straight to the window would show up as "click disabled".
    HWND off = Child(hwnd, L"BUTTON", L"Нельзя", BS_PUSHBUTTON, probe::kDisabledButton, 120, 10, 100, 25);
    ::EnableWindow(off, FALSE);
    Child(hwnd, L"BUTTON", L"Окно", BS_PUSHBUTTON, probe::kBoxButton, 230, 10, 100, 25);
    Child(hwnd, L"BUTTON", L"Папка", BS_PUSHBUTTON, probe::kFolderButton, 340, 40, 100, 25);
    // Child gives every control WS_VISIBLE, so this one has to be hidden after it is created.
    Child(hwnd, L"BUTTON", L"Скрытая", BS_PUSHBUTTON, probe::kHiddenButton, 340, 10, 100, 25);
    ::ShowWindow(::GetDlgItem(hwnd, probe::kHiddenButton), SW_HIDE);
    Child(hwnd, L"EDIT", L"", WS_BORDER | ES_AUTOHSCROLL, probe::kEdit, 10, 45, 200, 21);
    HWND list = Child(hwnd, WC_LISTVIEWW, L"", WS_BORDER | LVS_REPORT, probe::kList, 10, 75, 400, 100);
    FillList(list);
    // The height of 100 covers the drop-down list as well as the edit line. Choosing the first
    // entry by CB_SETCURSEL sends no CBN_SELCHANGE, so filling the combo logs no selection.
    HWND combo = Child(hwnd, L"COMBOBOX", L"", CBS_DROPDOWN | WS_VSCROLL, probe::kCombo, 220, 45, 200, 100);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Первый"));
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Второй"));
    ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    // SS_NOPREFIX shows an ampersand in a logged text, such as a folder name, as it is instead of
    // turning it into an underline.
    g_log = Child(hwnd, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, probe::kLog, 10, 185, 400, 40);
}

// Buttons, the menu bar and the tray menu all report through WM_COMMAND and meet in one switch, so
// their ids must differ. Closing only hides the window; the menu's exit command destroys it and so
// ends the program.
LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        CreateControls(hwnd);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case probe::kButton: Log(L"click"); return 0;
        case probe::kDisabledButton: Log(L"click disabled"); return 0;
        // MessageBoxW returns only when the box is dismissed, so "box closed" marks that moment
        // and not the click that opened it.
        case probe::kBoxButton:
            ::MessageBoxW(hwnd, L"Текст сообщения", L"Проба", MB_OK);
            Log(L"box closed");
            return 0;
        // The combo sends all its notifications under one id and tells them apart in the high
        // word. A choice from the list and typing are logged; the rest, such as focus changes, are
        // dropped.
        case probe::kCombo:
            if (HIWORD(wp) == CBN_SELCHANGE) Log(L"combo select");
            if (HIWORD(wp) == CBN_EDITCHANGE) Log(L"combo edit");
            return 0;
        case probe::kFolderButton: PickFolder(hwnd); return 0;
        case probe::kMenuExit: ::DestroyWindow(hwnd); return 0;
        case probe::kTrayOne: Log(L"menu one"); return 0;
        case probe::kTrayTwo: Log(L"menu two"); return 0;
        case probe::kTrayGrey: Log(L"menu grey"); return 0;
        default: break;
        }
        break;
    // Keys go to the window that has the focus, so this logs those pressed while the frame has it
    // and not a control. The number is the virtual key code: Enter gives "key 13".
    case WM_KEYDOWN: Log(L"key " + std::to_wstring(wp)); return 0;
    // The mouse message comes in lp, the way a notification icon's callback delivers it.
    case probe::kTrayMessage:
        if (lp == WM_LBUTTONDBLCLK) {
            ::ShowWindow(hwnd, SW_SHOW);
            Log(L"restored");
        } else if (lp == WM_RBUTTONDOWN) {
            ::SetForegroundWindow(hwnd);
            // A fixed point on the screen, whatever the mouse position. Without the foreground
            // call before it the menu would stay open when the user clicks elsewhere; the empty
            // message posted afterwards finishes the switch, so that the next menu does not vanish
            // at once. The choice arrives as WM_COMMAND.
            POINT at{500, 500};
            ::TrackPopupMenu(g_trayMenu, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr);
            ::PostMessageW(hwnd, WM_NULL, 0, 0);
        }
        return 0;
    // A fixed non-zero result, which a sender can tell from the zero an unhandled message gets.
    case probe::kImageQuery: return 7;
    case WM_CLOSE:
        ::ShowWindow(hwnd, SW_HIDE);
        Log(L"closed");
        return 0;
    // PostQuitMessage puts this code into the wParam of WM_QUIT, which wWinMain returns as the
    // process's exit code.
    case WM_DESTROY: ::PostQuitMessage(probe::kExitCode); return 0;
    default: break;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// Looks beside the executable, not in the current directory. A file that cannot be opened gives
// "none", and at most the first 255 bytes are considered.
std::wstring FirstIniLine() {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring ini = path;
    // Cuts just after the last backslash: C:\dir\probe.exe has it at index 6, so 7 characters,
    // C:\dir\, stay and the file name is added.
    ini = ini.substr(0, ini.find_last_of(L'\\') + 1) + L"bdadmin81.ini";
    base::UniqueFile file(::CreateFileW(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return L"none";
    char buffer[256] = {};
    DWORD read = 0;
    ::ReadFile(file.get(), buffer, sizeof(buffer) - 1, &read, nullptr);
    std::string line(buffer, read);
    // With no line end in the buffer, find_first_of gives npos and the whole text read counts as
    // the line.
    return base::Utf8ToWide(line.substr(0, line.find_first_of("\r\n")));
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Declared first so that it outlives the message loop: the folder dialog, opened from that
    // loop, needs COM on this thread.
    base::ComApartment com;
    // The list view class must be registered before the window is created, since WM_CREATE already
    // makes the list.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_trayMenu = ::CreatePopupMenu();
    ::AppendMenuW(g_trayMenu, MF_STRING | MF_GRAYED, probe::kTrayGrey, L"Серый");
    ::AppendMenuW(g_trayMenu, MF_STRING, probe::kTrayOne, L"Один");
    ::AppendMenuW(g_trayMenu, MF_STRING, probe::kTrayTwo, L"Два");

    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour used as a class brush has to be given as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"E2EProbe";
    ::RegisterClassW(&wc);
    HWND hwnd = ::CreateWindowExW(0, L"E2EProbe", probe::kTitle, WS_OVERLAPPEDWINDOW, 100, 100, 460, 300, nullptr,
                                  MakeMenuBar(), instance, nullptr);
    // An unset variable leaves "none" to be logged.
    wchar_t env[128] = L"none";
    ::GetEnvironmentVariableW(L"E2E_PROBE", env, 128);
    Log(std::wstring(L"env=") + env);
    Log(L"ini=" + FirstIniLine());
    ::ShowWindow(hwnd, show);

    MSG msg;
    // Zero means WM_QUIT and -1 an error; the comparison ends the loop on either.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
