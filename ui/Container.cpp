/*
 * Paints a window's background and its windowless controls off screen, then copies the result over
 * in one go. A GraphicControl joins its container's list when constructed and leaves it when
 * destroyed, so the container must outlive it. The list holds plain pointers and owns nothing.
 */
#include "Container.h"
#include "Application.h"

#include <algorithm>

namespace ui {

GraphicControl::GraphicControl(Container& parent, const Bounds& b) : parent_(parent), bounds_(b) {
    // Only the pointer is stored here, as the derived part that implements Paint is not yet
    // constructed.
    parent_.Add(this);
}

GraphicControl::~GraphicControl() { parent_.Remove(this); }

RECT GraphicControl::DeviceRect() const {
    auto& app = App();
    int x = app.Scale(bounds_.x), y = app.Scale(bounds_.y);
    // Size is scaled apart from position, so equal widths stay equal: at 144 DPI, x = 1 and w = 1
    // give edges 2 and 4.
    return RECT{x, y, x + app.Scale(bounds_.w), y + app.Scale(bounds_.h)};
}

void Container::SetColor(COLORREF color) {
    color_ = color;
    brush_.reset(::CreateSolidBrush(color));
    if (Handle()) Invalidate();
}

void Container::CreateChild(HWND parent, const Bounds& b, int id, DWORD extraStyle) {
    CreateOwn(WS_EX_CONTROLPARENT, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | extraStyle, L"", b,
              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void Container::Remove(GraphicControl* g) { std::erase(graphics_, g); }

void Container::PaintBackground(HDC dc, const RECT& client) { ::FillRect(dc, &client, brush_.get()); }

void Container::Paint(HDC dc, const RECT& area) {
    RECT client;
    ::GetClientRect(Handle(), &client);
    // Paint into memory first so that backgrounds under labels do not flicker.
    UniqueDC mem(::CreateCompatibleDC(dc));
    // Made from dc because a fresh memory DC would give a monochrome bitmap; covering the whole
    // client area lets controls draw at unshifted coordinates.
    UniqueBitmap bmp(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    {
        // This inner block ends the selections before bmp is deleted, since a bitmap still
        // selected into a DC cannot be.
        SelectObjectScope keepBmp(mem.get(), bmp.get());
        SelectObjectScope keepFont(mem.get(), App().Font());
        PaintBackground(mem.get(), client);
        for (GraphicControl* g : graphics_) {
            RECT r = g->DeviceRect(), hit;
            if (::IntersectRect(&hit, &r, &area)) g->Paint(mem.get(), r);
        }
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem.get(), area.left,
                 area.top, SRCCOPY);
    }
}

LRESULT Container::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Claims the erasing as done, because Paint fills the background itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PaintScope ps(Handle());
        Paint(ps.dc(), ps.area());
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(Handle(), &client);
        Paint(reinterpret_cast<HDC>(wp), client);
        return 0;
    }
    default: break;
    }
    return Window::HandleMessage(msg, wp, lp);
}

} // namespace ui
