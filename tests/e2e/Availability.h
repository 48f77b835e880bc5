#pragma once
// The four buttons whose availability changes, read together and compared as one state.
#include <gtest/gtest.h>

#include <ostream>

#include "BdAdminRun.h"

struct Availability {
    bool launch = false;
    bool block = false;
    bool deblock = false;
    bool arh = false;
    bool operator==(const Availability&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Availability& a) {
    return out << "{launch " << a.launch << ", block " << a.block << ", deblock " << a.deblock << ", arh " << a.arh
               << "}";
}

inline Availability ReadAvailability(const BdAdminRun& run) {
    return {run.IsEnabled(ids::bLaunch), run.IsEnabled(ids::bBlock), run.IsEnabled(ids::bDeBlock),
            run.IsEnabled(ids::bArh)};
}

// The handler that changes the buttons may still be running when the driver looks: wait for the
// expected state, and show the last one seen when it does not come.
inline ::testing::AssertionResult Becomes(const BdAdminRun& run, const Availability& expected) {
    Availability seen;
    if (e2e::WaitUntil([&] { return (seen = ReadAvailability(run)) == expected; }, 3000)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "availability " << seen << ", expected " << expected;
}

constexpr Availability kNothing{};
constexpr Availability kUnlocked{true, true, false, false};
constexpr Availability kLocked{true, false, true, false};
