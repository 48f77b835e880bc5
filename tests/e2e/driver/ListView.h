#pragma once
// Reads a SysListView32 of another process: its pointers must point into that process, so the
// item and header structures and their text buffers live in memory allocated there.
#include <windows.h>
#include <string>
#include <vector>

namespace e2e {

struct ListViewContent {
    std::vector<std::wstring> header;            // one text per column
    std::vector<std::vector<std::wstring>> rows;  // rows[item][column]
};

ListViewContent ReadListView(HWND listView);
// The bounds of an item (a row), in the list view's client coordinates.
RECT ListViewItemRect(HWND listView, int item);

} // namespace e2e
