#pragma once
// What the user sees of the program over time: whether the main window and the alert popup are
// shown, and what the alert says. Sampled on a thread of its own, since the program under test
// does not answer messages while it waits for the client; captions are read without a message.
#include <windows.h>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The alert popup of the program: its one layered top-level window.
HWND FindAlertWindow(DWORD pid);

class ScreenWatch {
public:
    struct State {
        bool mainShown = false;
        bool alertShown = false;
        std::wstring alert;
        bool operator==(const State&) const = default;
    };
    // Each change with the time it was seen (after it happened), on the stand-in record's clock.
    struct Change {
        std::uint64_t ms = 0;
        State state;
    };

    ScreenWatch(HWND main, HWND alert);
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;
    ~ScreenWatch();

    std::vector<Change> Changes() const;

    // The first time from `from` on at which the main window was seen shown (or hidden).
    std::optional<std::uint64_t> MainFirstSeen(bool shown, std::uint64_t from = 0) const;
    // The alert texts shown since the watch began, in order, each once for as long as it stays.
    std::vector<std::wstring> AlertsShown() const;

private:
    State Sample() const;
    void Loop();

    HWND main_, alert_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Change> changes_;
    std::thread thread_;
};
