/*
 * Ties window handles to C++ objects and brings their messages to one virtual handler. CreateOwn
 * makes windows of a shared class, and OwnProc attaches the object during WM_NCCREATE;
 * CreateSystem attaches only after the control exists, so messages sent during its creation miss
 * the object. Both thunks go through Dispatch to HandleMessage, which first offers a child's
 * notification back to that child and then falls to DefaultProc. The handle stays in hwnd_ until
 * WM_NCDESTROY releases it or the destructor destroys the window.
 */
#include "Window.h"
#include "Application.h"
#include "base/Error.h"

#include <commctrl.h>

namespace ui {
namespace {

constexpr wchar_t kClassName[] = L"BdAdmin81Window";
constexpr wchar_t kObjectProp[] = L"BdAdmin81.Object";
constexpr wchar_t kDialogKeysProp[] = L"BdAdmin81.DialogKeys";
constexpr UINT_PTR kSubclassId = 0xBDA1;


// Carries the object through CreateWindowExW to OwnProc. It lives on the stack of CreateOwn, so
// the pointer is good only while creation runs.
struct CreateParams {
    Window* self;
};

} // namespace

Window::~Window() {
    // The links to the object go before the window does: messages sent while hwnd_ destroys it
    // must not reach an object whose derived part is gone.
    if (HWND h = hwnd_.get()) {
        if (subclassed_) ::RemoveWindowSubclass(h, &Window::SubclassProc, kSubclassId);
        ::RemovePropW(h, kObjectProp);
        ::RemovePropW(h, kDialogKeysProp);
    }
    // hwnd_ destroys the window; children of ours are members of a derived class and already gone.
}

Window* Window::FromHandle(HWND hwnd) noexcept {
    return hwnd ? static_cast<Window*>(::GetPropW(hwnd, kObjectProp)) : nullptr;
}

bool Window::WantsDialogKeys(HWND root) noexcept { return ::GetPropW(root, kDialogKeysProp) != nullptr; }

// Only the presence of the property counts; 1 is just a value that is not null.
void Window::EnableDialogKeys() { ::SetPropW(Handle(), kDialogKeysProp, reinterpret_cast<HANDLE>(1)); }

int Window::Id() const noexcept { return ::GetDlgCtrlID(Handle()); }

void Window::Attach(HWND hwnd) {
    hwnd_.reset(hwnd);
    ::SetPropW(hwnd, kObjectProp, this);
}

void Window::CreateOwn(DWORD exStyle, DWORD style, const std::wstring& text, const Bounds& b, HWND parent,
                       HMENU menuOrId, bool topLevel) {
    auto& app = App();
    // Registered once, by the first call; a failure is kept as zero, so later calls throw as well.
    static const ATOM cls = [&] {
        WNDCLASSEXW wc{sizeof(wc)};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &Window::OwnProc;
        wc.hInstance = app.Instance();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc);
    }();
    if (!cls) base::ThrowLastError(L"Не удалось зарегистрировать класс окна");
    int x = topLevel ? b.x : app.Scale(b.x), y = topLevel ? b.y : app.Scale(b.y);
    int w = topLevel ? b.w : app.Scale(b.w), h = topLevel ? b.h : app.Scale(b.h);
    CreateParams params{this};
    HWND hwnd = ::CreateWindowExW(exStyle, kClassName, text.c_str(), style, x, y, w, h, parent, menuOrId,
                                  app.Instance(), &params);
    if (!hwnd) base::ThrowLastError(L"Не удалось создать окно " + text);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(app.Font()), FALSE);
}

void Window::CreateSystem(const wchar_t* className, DWORD exStyle, DWORD style, const std::wstring& text,
                          const Bounds& b, HWND parent, int id) {
    auto& app = App();
    HWND hwnd = ::CreateWindowExW(exStyle, className, text.c_str(), style, app.Scale(b.x), app.Scale(b.y),
                                  app.Scale(b.w), app.Scale(b.h), parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), app.Instance(), nullptr);
    if (!hwnd) base::ThrowLastError(std::wstring(L"Не удалось создать элемент окна ") + className);
    // Owned before the next step can throw: if subclassing fails, the base destructor still
    // destroys the control.
    Attach(hwnd);
    if (!::SetWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        base::ThrowLastError(std::wstring(L"Не удалось подключиться к элементу окна ") + className);
    subclassed_ = true;
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(app.Font()), FALSE);
}

LRESULT CALLBACK Window::OwnProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* params = static_cast<CreateParams*>(cs->lpCreateParams);
        if (params) params->self->Attach(hwnd);
    }
    Window* self = FromHandle(hwnd);
    // Messages before WM_NCCREATE, such as WM_GETMINMAXINFO, have no object yet, and those after
    // the destructor removed the property have none any more.
    if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT r = self->Dispatch(msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        ::RemovePropW(hwnd, kObjectProp);
        // The system is already destroying the window, so the handle is given up, not destroyed
        // again. The object is used here after Dispatch, so HandleMessage must not delete it
        // during WM_NCDESTROY.
        self->hwnd_.release();
    }
    return r;
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    auto* self = reinterpret_cast<Window*>(ref);
    // A wrapped control's WM_NCDESTROY ends here: unlike in OwnProc, HandleMessage does not get
    // it.
    if (msg == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId);
        ::RemovePropW(hwnd, kObjectProp);
        self->subclassed_ = false;
        self->hwnd_.release();
        return ::DefSubclassProc(hwnd, msg, wp, lp);
    }
    return self->Dispatch(msg, wp, lp);
}

// An exception must not unwind through the system code that called the window procedure. The
// failed message is answered with 0, which for WM_NCCREATE makes the creation fail.
LRESULT Window::Dispatch(UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        return HandleMessage(msg, wp, lp);
    } catch (...) {
        App().HandleCurrentException();
        return 0;
    }
}

LRESULT Window::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A wrapped control has to fall back to its own class procedure, or it would lose its built-in
    // behaviour.
    return subclassed_ ? ::DefSubclassProc(Handle(), msg, wp, lp) : ::DefWindowProcW(Handle(), msg, wp, lp);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // A value here ends the handling even when it is 0; only an empty result goes on to the
    // default.
    if (auto r = ReflectToChild(msg, wp, lp)) return *r;
    return DefaultProc(msg, wp, lp);
}

std::optional<LRESULT> Window::ReflectToChild(UINT msg, WPARAM wp, LPARAM lp) {
    HWND child = nullptr;
    switch (msg) {
    // Menu and accelerator commands bring a null lp, so the loop below does not run and the
    // default follows.
    case WM_COMMAND: child = reinterpret_cast<HWND>(lp); break;
    case WM_NOTIFY: child = reinterpret_cast<NMHDR*>(lp)->hwndFrom; break;
    case WM_DRAWITEM: child = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem; break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: child = reinterpret_cast<HWND>(lp); break;
    default: return std::nullopt;
    }
    // A combo box's own edit and list report through the combo box.
    for (HWND h = child; h && h != Handle(); h = ::GetParent(h)) {
        // The nearest ancestor with an object gets the notification; if it declines, the search
        // stops and does not climb further.
        if (Window* w = FromHandle(h); w && w != this) {
            if (auto r = w->Reflect(msg, wp, lp)) return r;
            break;
        }
    }
    return std::nullopt;
}

std::optional<LRESULT> Window::Reflect(UINT, WPARAM, LPARAM) { return std::nullopt; }

void Window::SetText(const std::wstring& text) { ::SetWindowTextW(Handle(), text.c_str()); }

std::wstring Window::Text() const {
    int n = ::GetWindowTextLengthW(Handle());
    // One more place for the terminating zero, cut off again below: "abc" gives n = 3, a buffer of
    // 4 and a final size of 3. The second count is the one kept, as the first may be too large.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    n = ::GetWindowTextW(Handle(), s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

void Window::SetEnabled(bool enabled) { ::EnableWindow(Handle(), enabled ? TRUE : FALSE); }
void Window::Show() { ::ShowWindow(Handle(), SW_SHOW); }
void Window::Hide() { ::ShowWindow(Handle(), SW_HIDE); }
bool Window::Visible() const { return ::IsWindowVisible(Handle()) != FALSE; }

void Window::Invalidate() { ::InvalidateRect(Handle(), nullptr, TRUE); }

} // namespace ui
