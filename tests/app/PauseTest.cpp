#include <gtest/gtest.h>

#include "app/Pause.h"

namespace {

// A tick counter that moves on by a fixed step at every sleep.
struct FakeClock {
    DWORD now;
    DWORD step;
    int pumps = 0;
    int sleeps = 0;
    PauseHooks Hooks() {
        return PauseHooks{[this] { return now; }, [this] { ++pumps; }, [this] { ++sleeps; now += step; }};
    }
};

} // namespace

TEST(Pause, LastsPastTheGivenTimeAcrossTheCounterWrap) {
    struct Case { DWORD start; DWORD step; DWORD ms; } cases[] = {
        {1000, 1, 2000},
        {0xFFFFFFFFu - 500, 1, 2000},  // wraps a third of the way in
        {0xFFFFFFFFu, 1, 1000},        // wraps at the first step
        {0xFFFFFFFFu - 3, 16, 2000},   // coarse timer tick across the wrap
        {5, 16, 0},
    };
    for (const auto& c : cases) {
        FakeClock clock{c.start, c.step};
        Pause(c.ms, clock.Hooks());
        const DWORD elapsed = clock.now - c.start;
        EXPECT_GT(elapsed, c.ms) << "start " << c.start;
        EXPECT_LE(elapsed, c.ms + c.step) << "start " << c.start;
        // Messages are handled before every sleep.
        EXPECT_EQ(clock.pumps, clock.sleeps);
        EXPECT_GT(clock.pumps, 0);
    }
}

TEST(Pause, AnInnerHandlerThatTakesLongerEndsTheOuterPauseAtOnce) {
    FakeClock clock{0xFFFFFF00u, 1};
    PauseHooks hooks = clock.Hooks();
    bool ranInner = false;
    hooks.pumpMessages = [&] {
        if (!ranInner) {
            ranInner = true;
            clock.now += 5000;  // a nested operation ran inside the pump
        }
    };
    Pause(2000, hooks);
    EXPECT_EQ(clock.now - 0xFFFFFF00u, 5001u);
}

TEST(Pause, RealPauseSleepsInsteadOfSpinning) {
    FILETIME c0, e0, k0, u0, c1, e1, k1, u1;
    ::GetProcessTimes(::GetCurrentProcess(), &c0, &e0, &k0, &u0);
    const DWORD start = ::GetTickCount();
    Pause(300);
    const DWORD elapsed = ::GetTickCount() - start;
    ::GetProcessTimes(::GetCurrentProcess(), &c1, &e1, &k1, &u1);
    auto ms = [](const FILETIME& a, const FILETIME& b) {
        auto v = [](const FILETIME& f) { return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
        return static_cast<double>(v(b) - v(a)) / 10000.0;
    };
    EXPECT_GT(elapsed, 300u);
    EXPECT_LT(ms(u0, u1) + ms(k0, k1), 0.25 * elapsed) << "a pause must not keep a processor busy";
}
