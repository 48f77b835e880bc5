/*
 * Reads the texts and row bounds of a list view through a RemoteBuffer in its process. Each query
 * writes a structure there, sends the message with the structure's remote address and copies the
 * answer back. ReadListView shares one buffer between the header and all cells, so each text must
 * be copied out before the next query.
 */
#include "ListView.h"

#include <commctrl.h>

#include "DriverError.h"
#include "RemoteBuffer.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

constexpr int kTextChars = 1024;
// In bytes, not characters: the text takes bytes 512 to 2559 of the 2560 that ReadListView
// allocates, and the structure must fit in the first 512.
constexpr size_t kTextOffset = 512; // the structure first, the text buffer after it

std::wstring RemoteText(const RemoteBuffer& buffer) {
    wchar_t text[kTextChars];
    buffer.Read(kTextOffset, text, sizeof(text));
    text[kTextChars - 1] = L'\0';
    return text;
}

std::wstring HeaderText(HWND header, RemoteBuffer& buffer, int column) {
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = static_cast<wchar_t*>(buffer.Address(kTextOffset));
    item.cchTextMax = kTextChars;
    buffer.Write(0, &item, sizeof(item));
    wchar_t empty = L'\0';
    buffer.Write(kTextOffset, &empty, sizeof(empty));
    if (!SendChecked(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(buffer.Address()))) {
        throw DriverError("HDM_GETITEMW failed for column " + std::to_string(column));
    }
    return RemoteText(buffer);
}

std::wstring ItemText(HWND listView, RemoteBuffer& buffer, int row, int column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = static_cast<wchar_t*>(buffer.Address(kTextOffset));
    item.cchTextMax = kTextChars;
    buffer.Write(0, &item, sizeof(item));
    // Clears the text of the previous cell: the message's result is not checked here, so a cell
    // that writes nothing reads as empty.
    wchar_t empty = L'\0';
    buffer.Write(kTextOffset, &empty, sizeof(empty));
    SendChecked(listView, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address()));
    return RemoteText(buffer);
}

} // namespace

ListViewContent ReadListView(HWND listView) {
    if (ClassName(listView) != WC_LISTVIEWW) throw DriverError(L"not a list view: " + ClassName(listView));
    RemoteBuffer buffer(ProcessOf(listView), kTextOffset + kTextChars * sizeof(wchar_t));
    ListViewContent content;
    auto header = reinterpret_cast<HWND>(SendChecked(listView, LVM_GETHEADER));
    // Without a header there are no columns, and each row comes back empty.
    int columns = header ? static_cast<int>(SendChecked(header, HDM_GETITEMCOUNT)) : 0;
    for (int c = 0; c < columns; ++c) content.header.push_back(HeaderText(header, buffer, c));
    int rows = static_cast<int>(SendChecked(listView, LVM_GETITEMCOUNT));
    for (int r = 0; r < rows; ++r) {
        auto& row = content.rows.emplace_back();
        for (int c = 0; c < columns; ++c) row.push_back(ItemText(listView, buffer, r, c));
    }
    return content;
}

RECT ListViewItemRect(HWND listView, int item) {
    RemoteBuffer buffer(ProcessOf(listView), sizeof(RECT));
    // LVM_GETITEMRECT takes the wanted part in the left field, then overwrites the structure with
    // the bounds.
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    buffer.Write(0, &r, sizeof(r));
    if (!SendChecked(listView, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(buffer.Address())))
        throw DriverError("no such list view item");
    buffer.Read(0, &r, sizeof(r));
    return r;
}

} // namespace e2e
