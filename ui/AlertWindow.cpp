/*
 * Implements a small topmost notice that appears without taking the focus, in the lower right
 * corner of the work area or where the user last dragged it. ShowText redraws it if it is visible,
 * and otherwise places and shows it. Mouse messages make it opaque while the pointer is over it,
 * and its top strip is reported as a caption so that the system does the dragging. Painting goes
 * through a bitmap in memory, and CloseBox gives the painted cross and the press test the same
 * rectangle.
 */
#include "Components.h"
#include "Application.h"
#include "Paint.h"
#include "WorkArea.h"

#include <algorithm>
#include <windowsx.h>

namespace ui {
namespace {

// The lengths are unscaled and pass through App().Scale where they are used.
constexpr int kWidth = 300, kHeight = 50;
constexpr int kStrip = 6;             // the drag strip along the top edge
constexpr int kCloseSize = 9;
constexpr int kRightInset = 2;        // from the work area's right edge
// Out of 255: about 70 % opaque at rest, solid under the pointer.
constexpr BYTE kAlpha = 180, kHoverAlpha = 255;

// The cross is small; its press area is a little larger.
bool InCloseArea(RECT box, POINT p) {
    ::InflateRect(&box, App().Scale(2), App().Scale(2));
    // box is a copy, so the caller's rectangle stays as it was. At scale 1 the 9-pixel cross takes
    // presses in 13 × 13 pixels.
    return ::PtInRect(&box, p) != FALSE;
}

} // namespace

AlertWindow::AlertWindow(const Options& options) : look_(options) {
    auto& app = App();
    CreateOwn(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED, WS_POPUP, L"",
              Bounds{0, 0, app.Scale(kWidth), app.Scale(kHeight)}, nullptr, nullptr, true);
    // A layered window stays invisible until its attributes are set, even after it is shown.
    SetAlpha(kAlpha);
}

void AlertWindow::ShowText(const std::wstring& text) {
    text_ = text;
    SetText(text);
    ::InvalidateRect(Handle(), nullptr, FALSE);
    // Already on screen: only the text is redrawn, and the place, opacity and hover state stay.
    if (Visible()) {
        ::UpdateWindow(Handle());
        return;
    }
    auto& app = App();
    POINT at = place_;
    if (!moved_) {
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // At scale 1 with a work area ending at 1920 × 1040: left is 1920 - 2 - 300 = 1618, top is
        // 1040 - 50 = 990.
        at = {work.right - app.Scale(kRightInset) - app.Scale(kWidth), work.bottom - app.Scale(kHeight)};
    } else {
        // Where the user left it, unless the screen has changed under it since.
        RECT r = InsideWorkArea(RECT{at.x, at.y, at.x + app.Scale(kWidth), at.y + app.Scale(kHeight)});
        at = {r.left, r.top};
    }
    // TrackHover raises the opacity only when hover_ is false, so a stale true would leave the
    // window faint under the pointer.
    hover_ = false;
    SetAlpha(0);
    ::SetWindowPos(Handle(), HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ::ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A fade in steps of 1 with no delay between them ends at its opacity at once.
    SetAlpha(kAlpha);
    ::UpdateWindow(Handle());
}

void AlertWindow::SetAlpha(BYTE alpha) { ::SetLayeredWindowAttributes(Handle(), 0, alpha, LWA_ALPHA); }

RECT AlertWindow::CloseBox() const {
    auto& app = App();
    RECT client;
    ::GetClientRect(Handle(), &client);
    int size = app.Scale(kCloseSize);
    // At scale 1 the client is 300 wide, so the box runs from 287 to 296 across and from 9 to 18
    // down.
    int right = client.right - app.Scale(4), top = app.Scale(kStrip) + app.Scale(3);
    return RECT{right - size, top, right, top + size};
}

void AlertWindow::TrackHover(bool nonClient) {
    // The system drops a leave request once it has reported the leave, so each move asks again,
    // separately for the client and non-client areas.
    TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE | (nonClient ? TME_NONCLIENT : 0u), Handle(), 0};
    ::TrackMouseEvent(&t);
    if (!hover_) {
        hover_ = true;
        SetAlpha(kHoverAlpha);
    }
}

void AlertWindow::EndHoverIfLeft() {
    // Crossing between the strip (non-client) and the body reports a leave as well.
    POINT p;
    RECT r;
    ::GetCursorPos(&p);
    ::GetWindowRect(Handle(), &r);
    // The cursor's real position decides: while it is inside the window, the leave was only a
    // crossing and the next move asks for tracking again.
    if (!hover_ || ::PtInRect(&r, p)) return;
    hover_ = false;
    SetAlpha(kAlpha);
}

void AlertWindow::RememberPlace() {
    RECT r;
    ::GetWindowRect(Handle(), &r);
    place_ = {r.left, r.top};
    // From here on ShowText starts from place_ and no longer from the corner.
    moved_ = true;
}

void AlertWindow::Paint(HDC dc, const RECT& client) const {
    auto& app = App();
    const COLORREF frame = look_.frame;
    FillGradient(dc, client, look_.bodyTop, look_.bodyBottom, true);
    RECT strip{client.left, client.top, client.right, client.top + app.Scale(kStrip)};
    FillGradient(dc, strip, look_.stripTop, look_.stripBottom, true);

    // Nine grip dots, centred, each a light pixel pair over a dark shadow.
    int dot = std::max(1, app.Scale(2)), step = app.Scale(4);
    // Nine dots have eight steps between them: at scale 1 that is 8 × 4 + 2 = 34 pixels, so x0 is
    // (300 - 34) / 2 = 133.
    int rowWidth = 8 * step + dot;
    int x0 = (client.right - rowWidth) / 2, y0 = (strip.bottom - dot) / 2;
    for (int i = 0; i < 9; ++i) {
        int x = x0 + i * step;
        // The shadow lies one pixel lower and to the right and is drawn first, so the light dot
        // covers most of it.
        FillSolid(dc, RECT{x + 1, y0 + 1, x + dot + 1, y0 + dot + 1}, frame);
        FillSolid(dc, RECT{x, y0, x + dot, y0 + dot}, RGB(255, 255, 255));
    }

    UniqueBrush frameBrush(::CreateSolidBrush(frame));
    ::FrameRect(dc, &client, frameBrush.get());

    RECT box = CloseBox();
    UniquePen pen(::CreatePen(PS_SOLID, app.Scale(2), frame));
    {
        // The inner block puts the old pen back before pen is destroyed, since a GDI object must
        // not be deleted while selected.
        SelectObjectScope keepPen(dc, pen.get());
        ::MoveToEx(dc, box.left, box.top, nullptr);
        ::LineTo(dc, box.right, box.bottom);
        ::MoveToEx(dc, box.right - 1, box.top, nullptr);
        ::LineTo(dc, box.left - 1, box.bottom);
    }

    // Text keeps clear of the strip and the cross: at scale 1 it gets 8 to 283 across and 10 to 47
    // down.
    RECT textArea{client.left + app.Scale(8), strip.bottom + app.Scale(4), box.left - app.Scale(4),
                  client.bottom - app.Scale(3)};
    SelectObjectScope keepFont(dc, app.Font());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &textArea,
                DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS);
}

LRESULT AlertWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Paint fills the whole client area, so erasing it first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PaintScope ps(Handle());
        RECT client;
        ::GetClientRect(Handle(), &client);
        UniqueDC mem(::CreateCompatibleDC(ps.dc()));
        UniqueBitmap bmp(::CreateCompatibleBitmap(ps.dc(), client.right, client.bottom));
        // Declared last, so it goes first and takes the bitmap out of the memory DC before both
        // are destroyed.
        SelectObjectScope keep(mem.get(), bmp.get());
        Paint(mem.get(), client);
        ::BitBlt(ps.dc(), 0, 0, client.right, client.bottom, mem.get(), 0, 0, SRCCOPY);
        return 0;
    }
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: {
        // The signed macros matter here: screen coordinates are negative on a monitor left of or
        // above the primary one.
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ::ScreenToClient(Handle(), &p);
        return p.y < App().Scale(kStrip) ? HTCAPTION : HTCLIENT;
    }
    case WM_EXITSIZEMOVE: RememberPlace(); return 0;
    case WM_MOUSEMOVE: TrackHover(false); return 0;
    case WM_NCMOUSEMOVE: TrackHover(true); break;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE: EndHoverIfLeft(); return 0;
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        closePressed_ = InCloseArea(CloseBox(), p);
        // With the capture, the release arrives here even when the pointer has left the window,
        // and the press can be dropped.
        if (closePressed_) ::SetCapture(Handle());
        return 0;
    }
    case WM_LBUTTONUP: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // Decided before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so clears
        // closePressed_.
        bool close = closePressed_ && InCloseArea(CloseBox(), p);
        closePressed_ = false;
        if (::GetCapture() == Handle()) ::ReleaseCapture();
        if (close) {
            hover_ = false;
            Hide();
        }
        return 0;
    }
    case WM_CAPTURECHANGED: closePressed_ = false; return 0;
    default: break;
    }
    return DefaultProc(msg, wp, lp);
}

} // namespace ui
