// Compiled into every test program: a test that runs past its time says which one it is and the
// step it was in, then ends the program. CTest's own time-out would end it without a word (and
// under Wine a program stuck in a system call may outlive a kill of its wrapper).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Step.h"
#include "base/Text.h"

#ifndef BD_TEST_TIMEOUT_S
#error BD_TEST_TIMEOUT_S, the time of each test as CTest is given it, is not defined
#endif

namespace {

// A few seconds before CTest's own time-out, so that the words get out.
constexpr ULONGLONG kBudgetMs = (BD_TEST_TIMEOUT_S > 10 ? BD_TEST_TIMEOUT_S - 5 : BD_TEST_TIMEOUT_S) * 1000ULL;

struct Running {
    std::string name;
    ULONGLONG since;
};

// Never destroyed: the watching thread outlives the program's static objects at its end.
struct State {
    std::mutex guard;
    std::optional<Running> running;
    bool watching = false;
};
State& state = *new State;

[[noreturn]] void Expire(const std::string& name) {
    const std::wstring step = e2e::CurrentStep();
    std::fprintf(stderr, "\nTIMEOUT: %s ran past %llu s; last step: %s\n", name.c_str(), kBudgetMs / 1000,
                 step.empty() ? "(none named)" : base::WideToUtf8(step).c_str());
    std::fflush(stderr);
    std::fflush(stdout);
    ::TerminateProcess(::GetCurrentProcess(), 124);
    for (;;) ::Sleep(INFINITE);
}

[[noreturn]] void Watch() {
    for (;;) {
        ::Sleep(500);
        std::optional<std::string> late;
        {
            std::lock_guard lock(state.guard);
            if (state.running && ::GetTickCount64() - state.running->since > kBudgetMs) late = state.running->name;
        }
        if (late) Expire(*late);
    }
}

class Watchdog final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override {
        e2e::Step(L"");
        std::lock_guard lock(state.guard);
        state.running = Running{std::string(test.test_suite_name()) + "." + test.name(), ::GetTickCount64()};
        if (!state.watching) std::thread(Watch).detach(); // never joined: it lives as long as the program
        state.watching = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard lock(state.guard);
        state.running.reset();
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
    return true;
}();

} // namespace
