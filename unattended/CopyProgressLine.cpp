/*
 * Draws one copy's progress at a time: Starts sets the name and clock and decides whether to draw
 * at all, Copied redraws, and Ends leaves the line.
 */
#include "CopyProgressLine.h"

#include <cwchar>

namespace {

// A small dump is copied before a line could say anything.
constexpr ULONGLONG kShownFrom = 64ull << 20;
constexpr ULONGLONG kEveryMs = 500;

} // namespace

void CopyProgressLine::Starts(const std::wstring& file, const std::wstring& where, ULONGLONG size) {
    name_ = file.substr(file.find_last_of(L"\\/") + 1) + L" → " + where;
    startTick_ = lastTick_ = ::GetTickCount64();
    shown_ = false;
    large_ = console_.Interactive() && size >= kShownFrom;
}

void CopyProgressLine::Copied(ULONGLONG done, ULONGLONG total) {
    if (!large_ || total == 0) return;
    const ULONGLONG now = ::GetTickCount64();
    // The final call passes the throttle, so a drawn line finishes at 100%.
    if (now - lastTick_ < kEveryMs && done != total) return;
    lastTick_ = now;
    const double seconds = (now - startTick_) / 1000.0;
    wchar_t text[64];
    // 128 of 256 MB after 2 seconds gives 50% and 64 МБ/с; the trailing blanks cover a longer
    // previous text.
    std::swprintf(text, 64, L": %3u%% (%.0f МБ/с)   ", static_cast<unsigned>(done * 100 / total),
                  seconds > 0 ? done / 1048576.0 / seconds : 0.0);
    console_.Over(L"Копирование " + name_ + text);
    shown_ = true;
}

void CopyProgressLine::Ends() {
    if (shown_) console_.Line(L"");
    shown_ = large_ = false;
}
