/*
 * Checks that a label's window takes the width of its caption, at creation and after SetCaption,
 * and that the caption can be read by control id. The expected width comes from measuring the same
 * text with the application's font, so the numbers follow font and DPI.
 */
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Controls.h"

namespace {

SIZE TextSize(const std::wstring& text) {
    ui::WindowDC dc(nullptr);
    // Without the application's font the measuring would use the context's default one and the
    // widths would differ.
    ui::SelectObjectScope font(dc.get(), ui::App().Font());
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

SIZE WindowSize(HWND hwnd) {
    RECT r;
    ::GetWindowRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

std::wstring TextById(HWND parent, int id) {
    wchar_t buf[128] = L"";
    ::SendMessageW(::GetDlgItem(parent, id), WM_GETTEXT, 128, reinterpret_cast<LPARAM>(buf));
    return buf;
}

} // namespace

TEST(Label, IsSizedToItsTextAndReadableById) {
    ui::Form form;
    form.CreateForm({.caption = L"label host", .clientWidth = 400, .clientHeight = 200, .style = WS_OVERLAPPEDWINDOW});
    ui::Label label(form, {.at = {47, 24}, .id = 132, .caption = L"Конфигурация:", .background = ui::Rgb(0xFFDB01)});

    SIZE text = TextSize(L"Конфигурация:");
    EXPECT_EQ(WindowSize(label.Handle()).cx, text.cx);
    // The height may exceed the text's; only the width must match exactly.
    EXPECT_GE(WindowSize(label.Handle()).cy, text.cy);
    EXPECT_EQ(TextById(form.Handle(), 132), L"Конфигурация:");
    EXPECT_FALSE(::GetWindowLongW(label.Handle(), GWL_STYLE) & WS_TABSTOP);

    label.SetCaption(L"Конфигурация бухгалтерии предприятия, редакция 1.6");
    EXPECT_EQ(WindowSize(label.Handle()).cx, TextSize(L"Конфигурация бухгалтерии предприятия, редакция 1.6").cx);
    EXPECT_EQ(TextById(form.Handle(), 132), L"Конфигурация бухгалтерии предприятия, редакция 1.6");
    label.SetCaption(L"");
    EXPECT_EQ(WindowSize(label.Handle()).cx, 0);
}
