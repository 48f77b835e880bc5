// Second floor of the start figure: the tool's two windows made of the same system controls at
// the same places, with raw CreateWindowEx calls and no code of the tool's. What the tool costs
// beyond this is its own; what this costs beyond the bare window is the controls the window has.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>

#include <iterator>

#include "app/res/ResourceIds.h"

namespace {

// Sent to the top window for mouse events on the tray icon; Proc has no case for it, so it falls
// through to DefWindowProcW.
constexpr UINT kTrayMessage = WM_APP + 1;
// Lets Proc tell the main window from the others, because the sheet, the group box pane and the
// login window share its window class.
HWND gTop = nullptr;

// One control to create. Positions are in pixels relative to the parent chosen by the last field,
// and the entry's index in its table becomes part of the control's identifier.
struct Child {
    const wchar_t* cls;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    int x, y, w, h;
    int parent; // 0 the top-level window, 1 the tab sheet, 2 the group box
};

constexpr DWORD kVis = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kVis | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kReadOnlyEdit = kVis | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY;

// The order matters: entry i gets the identifier 100 + i, and wWinMain looks up the combo box
// (entry 10) as 110 and the list view (entry 15) as 115. Inserting a row above either one means
// changing those numbers too.
const Child kMainChildren[] = {
    {L"STATIC", L"", kVis, 0, 0, 0, 105, 473, 1},
    {L"STATIC", L"", kVis, 0, 104, 0, 9, 473, 1},
    {L"BUTTON", L"Выбрать БД", kButton, 0, 512, 8, 97, 25, 1},
    {L"EDIT", L"", kReadOnlyEdit, WS_EX_CLIENTEDGE, 128, 8, 337, 21, 1},
    {L"BUTTON", L"Заблокировать", kButton | WS_DISABLED, 0, 272, 360, 121, 25, 1},
    {L"BUTTON", L"Архивация", kButton | WS_DISABLED, 0, 400, 360, 121, 25, 1},
    {L"BUTTON", L"Разблокировать", kButton | WS_DISABLED, 0, 528, 360, 121, 25, 1},
    {L"EDIT", L"", kReadOnlyEdit, WS_EX_CLIENTEDGE, 128, 296, 345, 21, 1},
    {L"BUTTON", L"Путь для архива", kButton, 0, 520, 296, 129, 25, 1},
    {L"BUTTON", L"Запустить БД", kButton | WS_DISABLED, 0, 480, 328, 169, 25, 1},
    {L"COMBOBOX", L"", kVis | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 0, 128, 328, 345, 200, 1},
    {L"BUTTON", L"", kButton, 0, 472, 8, 33, 25, 1},
    {L"BUTTON", L"", kButton, 0, 480, 296, 33, 25, 1},
    {L"EDIT", L"", kVis | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, WS_EX_CLIENTEDGE,
     120, 392, 534, 76, 1},
    {L"BUTTON", L"Информация о БД", kVis | BS_GROUPBOX, 0, 128, 40, 521, 249, 1},
    {WC_LISTVIEWW, L"", kVis | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_NOSORTHEADER,
     WS_EX_CLIENTEDGE, 0, 80, 521, 169, 2},
    {L"BUTTON", L"", kButton, 0, 480, 48, 33, 25, 2},
    {L"STATIC", L"Конфигурация:", kVis, 0, 47, 24, 73, 13, 2},
    {L"STATIC", L"Неизвестно", kVis, 0, 128, 24, 60, 13, 2},
    {L"STATIC", L"Версия конфигурации:", kVis, 0, 8, 40, 110, 13, 2},
    {L"STATIC", L"Неизвестно", kVis, 0, 128, 40, 60, 13, 2},
    {L"BUTTON", L"", kButton, 0, 616, 8, 33, 25, 1},
};

// All entries use parent 0, which here is the login window itself, as CreateChildren is given that
// window as top.
const Child kAuthChildren[] = {
    {L"STATIC", L"Пользователь: ", kVis, 0, 8, 16, 78, 13, 0},
    {L"STATIC", L"Пароль: ", kVis, 0, 8, 48, 45, 13, 0},
    {L"EDIT", L"", kVis | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 88, 8, 217, 21, 0},
    {L"EDIT", L"", kVis | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, WS_EX_CLIENTEDGE, 88, 40, 217, 21, 0},
    {L"BUTTON", L"Продолжить", kButton | BS_DEFPUSHBUTTON, 0, 232, 72, 75, 25, 0},
};

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Only the end of the main window stops the message loop. The other windows of this class get
    // WM_DESTROY as well and must not post a quit.
    if (msg == WM_DESTROY && hwnd == gTop) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// Creates the controls in table order, so the parents must already exist. The caller keeps
// ownership of the font, which has to outlive the controls because WM_SETFONT does not copy it.
void CreateChildren(const Child* children, size_t count, HWND top, HWND sheet, HWND box, HFONT font) {
    for (size_t i = 0; i < count; ++i) {
        const Child& c = children[i];
        HWND parent = c.parent == 0 ? top : c.parent == 1 ? sheet : box;
        // For a child window the menu argument carries the control identifier, which is what
        // GetDlgItem searches for later.
        HWND h = ::CreateWindowExW(c.exStyle, c.cls, c.text, c.style, c.x, c.y, c.w, c.h, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), nullptr, nullptr);
        ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // The tab control and list view classes have to be registered before any window of those
    // classes is created.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    // A negative height asks for a character height of 11 pixels, without the internal leading. It
    // is fixed, so nothing here follows the screen's DPI.
    HFONT font = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
    HICON icon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_MAIN));

    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A class background may be a system colour index plus one instead of a real brush; the one
    // keeps index 0 from looking like a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = icon;
    wc.lpszClassName = L"BenchControlsWindow";
    ::RegisterClassW(&wc);

    HMENU bar = ::CreateMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuW(sub, MF_STRING, 1, L"Выход");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Меню");
    // Created without WS_VISIBLE, so that the controls are in place before ShowWindow brings
    // everything up at once. gTop is still null while the creation messages run, which is harmless
    // because Proc compares it only on WM_DESTROY.
    HWND top = gTop = ::CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_APPWINDOW, wc.lpszClassName, L"Controls window",
                                 WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                                     WS_CLIPCHILDREN,
                                 378, 184, 670, 540, nullptr, bar, instance, nullptr);
    HWND tabs = ::CreateWindowExW(WS_EX_CONTROLPARENT, WC_TABCONTROLW, L"", kVis | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0,
                                  0, 665, 497, top, nullptr, instance, nullptr);
    ::SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The classic pane, as the tool draws it: the visual style's pane costs 175 ms a paint here.
    ::SetWindowTheme(tabs, L" ", L" ");
    TCITEMW item{TCIF_TEXT};
    item.pszText = const_cast<wchar_t*>(L"Управление БД");
    ::SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // The sheet is a child of the tab control and fills it below the tab: 4 + 657 leaves 4 of the
    // 665 pixels on the right, and 24 + 473 reaches the full height of 497.
    HWND sheet = ::CreateWindowExW(WS_EX_CONTROLPARENT, wc.lpszClassName, L"", kVis | WS_CLIPCHILDREN, 4, 24, 657, 473,
                                   tabs, nullptr, instance, nullptr);
    // Covers the same rectangle as the BS_GROUPBOX button in kMainChildren. That button only draws
    // the frame and caption; this window is the parent of the controls inside, whose coordinates
    // therefore start at its corner.
    HWND box = ::CreateWindowExW(WS_EX_CONTROLPARENT, wc.lpszClassName, L"", kVis | WS_CLIPCHILDREN, 128, 40, 521, 249,
                                 sheet, nullptr, instance, nullptr);
    CreateChildren(kMainChildren, std::size(kMainChildren), top, sheet, box, font);
    // 110 is 100 plus the combo box's index in kMainChildren.
    HWND combo = ::GetDlgItem(sheet, 110);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Режим платформы"));
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Режим конфигуратора"));
    ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    // 115 is 100 plus the list view's index. The list is LVS_OWNERDATA, so setting the item count
    // to 1 below is enough to give it a row; it stores no text of its own.
    HWND grid = ::GetDlgItem(box, 115);
    for (int col = 0; col < 3; ++col) {
        // The fields are mask, format and width. Three columns of 171 take 513 of the control's
        // 521 pixels.
        LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 171};
        column.pszText = const_cast<wchar_t*>(L"Пользователь");
        ::SendMessageW(grid, LVM_INSERTCOLUMNW, col, reinterpret_cast<LPARAM>(&column));
    }
    ::SendMessageW(grid, LVM_SETITEMCOUNT, 1, 0);

    // The window and uID together identify the icon, so the same structure serves to remove it
    // after the loop.
    NOTIFYICONDATAW tray{sizeof(tray)};
    tray.hWnd = top;
    tray.uID = 1;
    tray.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    tray.uCallbackMessage = kTrayMessage;
    tray.hIcon = icon;
    // The rest of the structure is zeroed, which terminates this one-character tip.
    tray.szTip[0] = L'1';
    ::Shell_NotifyIconW(NIM_ADD, &tray);

    ::ShowWindow(top, show);
    ::UpdateWindow(top);

    // Never shown: it has no WS_VISIBLE and no ShowWindow call, so it adds the cost of creating
    // the window and its controls but not of painting them. Having no owner, it does not go away
    // with the main window and is destroyed explicitly after the loop, before the font its
    // controls use.
    HWND auth = ::CreateWindowExW(WS_EX_CONTROLPARENT, wc.lpszClassName, L"Авторизация",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 423, 232, 315, 131, nullptr,
                                  nullptr, instance, nullptr);
    CreateChildren(kAuthChildren, std::size(kAuthChildren), auth, auth, auth, font);

    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; the comparison ends the loop on both.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ::Shell_NotifyIconW(NIM_DELETE, &tray);
    ::DestroyWindow(auth);
    ::DeleteObject(font);
    return 0;
}
