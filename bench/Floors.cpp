/*
 * Builds bare system controls to measure the tool's own against. FloorWindow shows a frame with
 * one control in it, and RawEdit and RawListView each hold such a window and drive its control
 * with plain messages. Font, scaling and instance come from ui::App(), so that must be usable
 * before one is constructed. A list is filled by BeginFill, then AddRow for each row, then
 * EndFill.
 */
#include "Floors.h"

#include <commctrl.h>

#include "ui/Application.h"

namespace bench {
namespace {

// The static's initialiser registers the class on the first call only; later windows reuse the
// name.
const wchar_t* FrameClass() {
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        // With no procedure of its own, destroying a frame posts no quit message, so the process
        // can go on creating further ones.
        wc.lpfnWndProc = &::DefWindowProcW;
        wc.hInstance = ui::App().Instance();
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = L"BenchFloorFrame";
        ::RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

} // namespace

FloorWindow::FloorWindow(const wchar_t* controlClass, DWORD style, int width, int height) {
    auto& app = ui::App();
    const int w = app.Scale(width), h = app.Scale(height);
    // The extra 20 leaves room for the control's offset of 10 pixels; these margins are not
    // scaled. Only the frame is owned, because destroying it destroys the child control too.
    frame_.reset(::CreateWindowExW(0, FrameClass(), L"Floor", WS_POPUP | WS_VISIBLE | WS_BORDER, 20, 20, w + 20,
                                   h + 20, nullptr, nullptr, app.Instance(), nullptr));
    control_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, controlClass, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h,
                                 frame_.get(), nullptr, app.Instance(), nullptr);
    ::SendMessageW(control_, WM_SETFONT, reinterpret_cast<WPARAM>(app.Font()), FALSE);
    ::UpdateWindow(frame_.get());
}

// A limit of zero asks for the largest one the edit supports, not for an empty field.
RawEdit::RawEdit() : window_(L"EDIT", WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 534, 76) {
    ::SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void RawEdit::Append(const std::wstring& text) {
    ::SendMessageW(Handle(), EM_SETSEL, length_, length_);
    ::SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    // Counts UTF-16 units, so the next caret position needs no query to the control: after texts
    // of 5 and 7 it is 12. This holds only while all text arrives through Append.
    length_ += static_cast<LRESULT>(text.size());
}

RawListView::RawListView() : window_(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER, 521, 169) {
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNW col{};
        col.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        col.cx = ui::App().Scale(171);
        col.pszText = const_cast<wchar_t*>(L"");
        col.iSubItem = c;
        ::SendMessageW(Handle(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
}

// For this list, which stores its items, the count only reserves memory and adds no rows.
void RawListView::BeginFill(int rows) {
    ::SendMessageW(Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
    ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
}

// Turning redraw on does not repaint what was missed, so the list is invalidated and, with
// RDW_UPDATENOW, painted before this returns.
void RawListView::EndFill() {
    ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

// Inserting sets only the first column; the other two need the row to exist. Rows should come in
// ascending order from 0, so that each lands at its own index.
void RawListView::AddRow(int row, const std::wstring& c0, const std::wstring& c1, const std::wstring& c2) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(c0.c_str());
    ::SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    const std::wstring* rest[] = {&c1, &c2};
    for (int c = 0; c < 2; ++c) {
        item.iSubItem = c + 1;
        item.pszText = const_cast<wchar_t*>(rest[c]->c_str());
        ::SendMessageW(Handle(), LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
}

} // namespace bench
