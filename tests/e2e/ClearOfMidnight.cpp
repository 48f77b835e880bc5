// The tool names each dump and counts its age by its own clock, and the tests say what they
// expect by theirs ("today's dump", "a dump of three days ago"): a test that runs across
// midnight would expect the wrong day. So a test that begins in the day's last half minute
// waits for the next day first; no acceptance test takes half as long as its time-out, which
// leaves room for the wait.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "Step.h"

namespace {

constexpr int kMarginS = 30;

int SecondsToMidnight() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return 24 * 3600 - (now.wHour * 3600 + now.wMinute * 60 + now.wSecond);
}

class ClearOfMidnight final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        const int left = SecondsToMidnight();
        if (left > kMarginS) return;
        e2e::ScopedStep step(L"waiting for midnight to pass before the test begins");
        std::fprintf(stderr, "The day ends in %d s: the test waits for the next one.\n", left);
        std::fflush(stderr);
        // A second past midnight, and on until the clock says so (the sleep may end early).
        ::Sleep(static_cast<DWORD>(left + 1) * 1000);
        while (SecondsToMidnight() <= kMarginS) ::Sleep(200);
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearOfMidnight);
    return true;
}();

} // namespace
