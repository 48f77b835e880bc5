#include "Controls.h"
#include "Application.h"

namespace ui {

namespace {

// The caption's width and the font's line height. A memory DC: measuring needs no window's DC,
// which costs milliseconds a label under Wine.
SIZE CaptionSize(const std::wstring& caption) {
    UniqueDC dc(::CreateCompatibleDC(nullptr));
    SelectObjectScope font(dc.get(), App().Font());
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &size);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc.get(), &tm);
    return {size.cx, tm.tmHeight};
}

} // namespace

Label::Label(Container& parent, const Options& o) : background_(o.background) {
    CreateSystem(L"STATIC", 0, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, o.caption,
                 Bounds{static_cast<int>(o.at.x), static_cast<int>(o.at.y), 0, 0}, parent.Handle(), o.id);
    FitTo(o.caption);
}

void Label::SetCaption(const std::wstring& caption) {
    SetText(caption);
    FitTo(caption);
}

void Label::FitTo(const std::wstring& caption) {
    const SIZE size = CaptionSize(caption);
    ::SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<LRESULT> Label::Reflect(UINT msg, WPARAM wp, LPARAM) {
    if (msg != WM_CTLCOLORSTATIC) return std::nullopt;
    return background_.Answer(wp);
}

} // namespace ui
