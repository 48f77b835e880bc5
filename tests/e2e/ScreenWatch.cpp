/*
 * Polls two windows from a background thread, sleeping 2 ms between passes, and keeps a history of
 * the states that differ from the one before. The constructor stores a first state before it
 * starts the thread, so the history is never empty and its front and back can be read without a
 * check. The thread appends under the mutex, and the queries search a copy taken under the same
 * mutex. The destructor sets the stop flag and joins, so the thread never outlives the members it
 * uses.
 */
#include "ScreenWatch.h"

#include "Driver.h"
#include "StandinRecord.h"

using namespace e2e;

HWND FindAlertWindow(DWORD pid) {
    return FindTopWindow(pid, [](HWND hwnd) { return (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; });
}

ScreenWatch::ScreenWatch(HWND main, HWND alert) : main_(main), alert_(alert) {
    changes_.push_back({NowMs(), Sample()});
    thread_ = std::thread([this] { Loop(); });
}

ScreenWatch::~ScreenWatch() {
    stop_ = true;
    thread_.join();
}

ScreenWatch::State ScreenWatch::Sample() const {
    State s;
    s.mainShown = Visible(main_);
    s.alertShown = alert_ && Visible(alert_);
    wchar_t caption[512] = {};
    if (alert_) ::GetWindowTextW(alert_, caption, 512);
    s.alert = caption;
    return s;
}

void ScreenWatch::Loop() {
    while (!stop_) {
        State s = Sample();
        const std::uint64_t seen = NowMs(); // after the sample: a change is never dated too early
        {
            std::lock_guard lock(mutex_);
            if (!(s == changes_.back().state)) changes_.push_back({seen, std::move(s)});
        }
        ::Sleep(2);
    }
}

std::vector<ScreenWatch::Change> ScreenWatch::Changes() const {
    std::lock_guard lock(mutex_);
    return changes_;
}

std::optional<std::uint64_t> ScreenWatch::MainFirstSeen(bool shown, std::uint64_t from) const {
    for (const Change& c : Changes())
        if (c.ms >= from && c.state.mainShown == shown) return c.ms;
    return std::nullopt;
}

std::vector<std::wstring> ScreenWatch::AlertsShown() const {
    std::vector<std::wstring> texts;
    const std::vector<Change> changes = Changes();
    bool shown = changes.front().state.alertShown;
    std::wstring last = changes.front().state.alert;
    for (size_t i = 1; i < changes.size(); ++i) {
        const Change& c = changes[i];
        const bool now = c.state.alertShown;
        // A text counts when the popup appears or when its text changes while it is up. From a
        // hidden start, "A", then "B", hidden, then "B" again gives A, B, B.
        if (now && (!shown || last != c.state.alert)) texts.push_back(c.state.alert);
        shown = now;
        last = c.state.alert;
    }
    return texts;
}
