#include "Controls.h"
#include "Paint.h"

namespace ui {
namespace {

void TrackLeave(HWND hwnd, bool nonClient) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | (nonClient ? TME_NONCLIENT : 0u), hwnd, 0};
    ::TrackMouseEvent(&tme);
}

} // namespace

Memo::Memo(Container& parent, const Options& o) : background_(o.color), look_(o) {
    // The client edge reserves the two pixels of the frame that WM_NCPAINT draws over.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
    CreateSystem(L"EDIT", WS_EX_CLIENTEDGE, style, L"", o.bounds, parent.Handle(), o.id);
    ::SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void Memo::AppendLine(const std::wstring& line) {
    const std::wstring piece = lines_ == 0 ? line : L"\r\n" + line;
    if (batches_) pending_ += piece;
    else Insert(piece);
    ++lines_;
}

void Memo::Insert(const std::wstring& piece) {
    // Replacing the empty selection at the end keeps each append independent of the text so far.
    LRESULT end = ::SendMessageW(Handle(), WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(Handle(), EM_SETSEL, end, end);
    ::SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
    ::SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

Memo::Batch::Batch(Memo& memo) : memo_(memo) { ++memo_.batches_; }

Memo::Batch::~Batch() {
    if (--memo_.batches_ != 0 || memo_.pending_.empty()) return;
    memo_.Insert(memo_.pending_);
    memo_.pending_ = std::wstring(); // its memory too: the edit holds its own copy
}

std::optional<LRESULT> Memo::Reflect(UINT msg, WPARAM wp, LPARAM) {
    if (msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLOREDIT) return std::nullopt;
    return background_.Answer(wp);
}

void Memo::DrawFrame() {
    WindowDC dc(Handle(), true);
    RECT r;
    ::GetWindowRect(Handle(), &r);
    ::OffsetRect(&r, -r.left, -r.top);
    RECT inner = r;
    ::InflateRect(&inner, -1, -1);
    if (hot_ || ::GetFocus() == Handle()) {
        Frame3D(dc.get(), r, look_.hotLight, look_.hotShadow);
        Frame3D(dc.get(), inner, look_.hotInnerLight, look_.hotInnerShadow);
    } else {
        Frame3D(dc.get(), r, look_.frame, look_.frame);
        Frame3D(dc.get(), inner, look_.color, look_.color);
    }
}

void Memo::SetHot(bool hot) {
    if (hot_ == hot) return;
    hot_ = hot;
    DrawFrame();
}

LRESULT Memo::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCPAINT: {
        LRESULT r = DefaultProc(msg, wp, lp);
        DrawFrame();
        return r;
    }
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        TrackLeave(Handle(), msg == WM_NCMOUSEMOVE);
        SetHot(true);
        break;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE: {
        // Moving between the text and the scroll bar leaves one area for the other.
        POINT pt;
        RECT r;
        ::GetCursorPos(&pt);
        ::GetWindowRect(Handle(), &r);
        if (!::PtInRect(&r, pt)) SetHot(false);
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        LRESULT r = DefaultProc(msg, wp, lp);
        DrawFrame();
        return r;
    }
    case WM_GETDLGCODE:
        // A multi-line edit asks for every key, Tab and Enter too; read-only it has no use for
        // them, and outside a dialog box it could not pass Tab on, so they stay with the window.
        return DefaultProc(msg, wp, lp) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    default: break;
    }
    return Window::HandleMessage(msg, wp, lp);
}

} // namespace ui
