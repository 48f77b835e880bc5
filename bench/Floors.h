#pragma once
// The platform floors measured beside the tool in the same process: a plain edit control fed
// with raw EM_REPLACESEL, and a plain report list view filled item by item.
#include <windows.h>
#include <string>
#include <vector>

#include "ui/Handle.h"

namespace bench {

// A shown top-level window holding one control of the given class, style and client size
// (96-DPI pixels), in the program's font.
class FloorWindow {
public:
    FloorWindow(const wchar_t* controlClass, DWORD style, int width, int height);
    HWND Control() const noexcept { return control_; }

private:
    ui::UniqueHwnd frame_;
    HWND control_ = nullptr;
};

// The journal's memo as a bare edit: same style, size and font, no subclass, no time stamps.
class RawEdit {
public:
    RawEdit();
    HWND Handle() const noexcept { return window_.Control(); }
    // The raw loop's step: caret to the known end, then the text.
    void Append(const std::wstring& text);

private:
    FloorWindow window_;
    LRESULT length_ = 0;
};

// The sessions grid as a bare report list view of three columns, filled as the platform's
// documentation advises for many items: the count announced, redrawing off until the end.
class RawListView {
public:
    RawListView();
    HWND Handle() const noexcept { return window_.Control(); }
    void BeginFill(int rows);
    void AddRow(int row, const std::wstring& c0, const std::wstring& c1, const std::wstring& c2);
    // Redrawing on again and the list painted.
    void EndFill();

private:
    FloorWindow window_;
};

} // namespace bench
