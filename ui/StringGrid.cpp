#include "Controls.h"
#include "Application.h"
#include "base/Error.h"
#include "Paint.h"

#include <algorithm>

namespace ui {
namespace {

constexpr UINT_PTR kHeaderSubclass = 0xBDA2;

UINT ApplyCountMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"BdAdmin81.GridRowCount");
    return message;
}

// The header row is as high as the other rows; the header otherwise sizes itself to its font.
LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR rowHeight) {
    if (msg == WM_NCDESTROY) ::RemoveWindowSubclass(h, &HeaderProc, kHeaderSubclass);
    LRESULT r = ::DefSubclassProc(h, msg, wp, lp);
    if (msg == HDM_LAYOUT && r) {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lp);
        int height = static_cast<int>(rowHeight);
        layout->pwpos->cy = height;
        layout->prc->top = layout->pwpos->y + height;
    }
    return r;
}

} // namespace

StringGrid::StringGrid(Container& parent, const Options& o)
    : cols_(o.cols), rows_(std::max(o.rows, 1)), cells_(static_cast<size_t>(rows_)), cellColor_(o.cellColor),
      fixedColor_(o.fixedColor) {
    for (auto& row : cells_) row.resize(static_cast<size_t>(cols_));
    // Owner data: the list view asks for every text it shows, so a row count change costs nothing
    // and rows hidden by a smaller count keep their texts in our store.
    CreateSystem(WC_LISTVIEWW, WS_EX_CLIENTEDGE,
                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS |
                     LVS_SINGLESEL | LVS_NOSORTHEADER,
                 L"", o.bounds, parent.Handle(), o.id);
    HWND h = Handle();
    auto& app = App();
    // Columns first: inserted after the font and the row height, each one lays the whole view out
    // again (20 ms for three under Wine).
    for (int c = 0; c < cols_; ++c) {
        LVCOLUMNW col{};
        col.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        col.cx = app.Scale(o.colWidth);
        col.pszText = const_cast<wchar_t*>(L"");
        col.iSubItem = c;
        ::SendMessageW(h, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    // No LVS_EX_GRIDLINES: it rules the whole client area, rows or not; PaintRow draws each row's own.
    ListView_SetExtendedListViewStyle(h, LVS_EX_FULLROWSELECT);
    ListView_SetBkColor(h, cellColor_);
    ListView_SetTextBkColor(h, cellColor_);
    ListView_SetTextColor(h, RGB(0, 0, 0));
    // A small image list is what sets the row height of a report view.
    rowHeight_.reset(::ImageList_Create(1, app.Scale(o.rowHeight), ILC_COLOR32, 1, 0));
    ListView_SetImageList(h, rowHeight_.get(), LVSIL_SMALL);
    if (!::SetWindowSubclass(ListView_GetHeader(h), &HeaderProc, kHeaderSubclass,
                             static_cast<DWORD_PTR>(app.Scale(o.rowHeight))))
        base::ThrowLastError(L"Не удалось подключиться к заголовку таблицы");
    ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(app.Font()), FALSE); // lays the header out again
    ListView_SetItemCountEx(h, rows_ - 1, LVSICF_NOINVALIDATEALL);
}

void StringGrid::SetCell(int col, int row, const std::wstring& text) {
    if (col < 0 || col >= cols_ || row < 0) return;
    if (static_cast<size_t>(row) >= cells_.size()) {
        cells_.resize(static_cast<size_t>(row) + 1, std::vector<std::wstring>(static_cast<size_t>(cols_)));
    }
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
    if (row == 0) {
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT;
        c.pszText = const_cast<wchar_t*>(text.c_str());
        ::SendMessageW(Handle(), LVM_SETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c));
        if (HWND header = ListView_GetHeader(Handle())) ::InvalidateRect(header, nullptr, FALSE);
    } else if (row < rows_ && !countPending_) {
        ListView_RedrawItems(Handle(), row - 1, row - 1); // a pending count repaints everything anyway
    }
}

std::wstring StringGrid::Cell(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || static_cast<size_t>(row) >= cells_.size()) return {};
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void StringGrid::SetRowCount(int rows) {
    rows = std::max(rows, 1);
    if (rows == rows_) return;
    rows_ = rows;
    if (static_cast<size_t>(rows_) > cells_.size()) {
        cells_.resize(static_cast<size_t>(rows_), std::vector<std::wstring>(static_cast<size_t>(cols_)));
    }
    // Wine's list view spends milliseconds on its scroll bar at every count change, so a fill that
    // grows the grid row by row hands it the count once, at the next message the list view gets.
    if (!countPending_) {
        countPending_ = true;
        ::PostMessageW(Handle(), ApplyCountMessage(), 0, 0);
    }
}

void StringGrid::ApplyRowCount() {
    countPending_ = false;
    ListView_SetItemCountEx(Handle(), rows_ - 1, LVSICF_NOSCROLL);
}

std::optional<LRESULT> StringGrid::Reflect(UINT msg, WPARAM, LPARAM lp) {
    if (msg != WM_NOTIFY) return std::nullopt;
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (hdr->code == NM_CUSTOMDRAW) return PaintRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lp));
    if (hdr->code != LVN_GETDISPINFOW) return std::nullopt;
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lp)->item;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        // Copied into the caller's buffer: LVM_GETITEMTEXT from another process reads it from there.
        std::wstring text = Cell(item.iSubItem, item.iItem + 1);
        size_t n = std::min(text.size(), static_cast<size_t>(item.cchTextMax) - 1);
        std::copy_n(text.data(), n, item.pszText);
        item.pszText[n] = L'\0';
    }
    return 0;
}

LRESULT StringGrid::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (countPending_) {
        // Whoever asks the list view anything (a paint, LVM_GETITEMCOUNT from another process) sees
        // the current row count.
        if (msg == WM_DESTROY || msg == WM_NCDESTROY) countPending_ = false;
        else ApplyRowCount();
    }
    if (msg == ApplyCountMessage()) return 0;
    switch (msg) {
    case WM_NOTIFY: {
        // The header reports to the list view, which is this window.
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr->hwndFrom == ListView_GetHeader(Handle()) && hdr->code == NM_CUSTOMDRAW) {
            return PaintHeader(*reinterpret_cast<NMCUSTOMDRAW*>(lp));
        }
        break;
    }
    case WM_NCCALCSIZE: {
        // Vertical scroll bar only: the list view turns the horizontal one on whenever the columns
        // are wider than the client area, so its style bit is dropped before the frame is measured.
        LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
        if (style & WS_HSCROLL) ::SetWindowLongPtrW(Handle(), GWL_STYLE, style & ~WS_HSCROLL);
        break;
    }
    default: break;
    }
    return Window::HandleMessage(msg, wp, lp);
}

LRESULT StringGrid::PaintRow(NMLVCUSTOMDRAW& cd) {
    switch (cd.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPOSTPAINT: {
        // The lines of this row: below it, and at the right edge of every column.
        const int item = static_cast<int>(cd.nmcd.dwItemSpec);
        RECT row{};
        if (!ListView_GetItemRect(Handle(), item, &row, LVIR_BOUNDS)) return CDRF_DODEFAULT;
        const COLORREF line = ::GetSysColor(COLOR_BTNFACE);
        FillSolid(cd.nmcd.hdc, RECT{row.left, row.bottom - 1, row.right, row.bottom}, line);
        for (int c = 0; c < cols_; ++c) {
            RECT cell{};
            if (!ListView_GetSubItemRect(Handle(), item, c, LVIR_BOUNDS, &cell)) continue;
            // Sub-item 0 reports the whole row; its own right edge is its column's width.
            const int right = c == 0 ? row.left + ListView_GetColumnWidth(Handle(), 0) : cell.right;
            FillSolid(cd.nmcd.hdc, RECT{right - 1, row.top, right, row.bottom}, line);
        }
        return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
    }
}

LRESULT StringGrid::PaintHeader(NMCUSTOMDRAW& cd) {
    switch (cd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_POSTPAINT: {
        // The header fills the part right of the last column in the system colour.
        RECT rest, last{};
        ::GetClientRect(cd.hdr.hwndFrom, &rest);
        if (Header_GetItemRect(cd.hdr.hwndFrom, cols_ - 1, &last)) rest.left = last.right;
        UniqueBrush brush(::CreateSolidBrush(fixedColor_));
        if (rest.left < rest.right) ::FillRect(cd.hdc, &rest, brush.get());
        return CDRF_DODEFAULT;
    }
    case CDDS_ITEMPREPAINT: {
        RECT r = cd.rc;
        UniqueBrush brush(::CreateSolidBrush(fixedColor_));
        ::FillRect(cd.hdc, &r, brush.get());
        ::DrawEdge(cd.hdc, &r, BDR_RAISEDINNER, BF_RECT);
        SelectObjectScope font(cd.hdc, App().Font());
        ::SetBkMode(cd.hdc, TRANSPARENT);
        ::SetTextColor(cd.hdc, RGB(0, 0, 0));
        r.left += App().Scale(4);
        r.right -= App().Scale(2);
        std::wstring text = Cell(static_cast<int>(cd.dwItemSpec), 0);
        ::DrawTextW(cd.hdc, text.c_str(), static_cast<int>(text.size()), &r,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        return CDRF_SKIPDEFAULT;
    }
    default: return CDRF_DODEFAULT;
    }
}

} // namespace ui
