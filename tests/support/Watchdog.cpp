// Compiled into every test program: a test that runs past its time says which one it is and the
// step it was in, then ends the program. CTest's own time-out would end it without a word (and
// under Wine a program stuck in a system call may outlive a kill of its wrapper).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "Step.h"
#include "base/Handle.h"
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

// The watching thread is ended and waited for when the tests end, so no thread of ours is
// left running while the program's static objects go (a detached one crashed there at times).
class Watchdog final : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        stop_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        thread_.reset(::CreateThread(nullptr, 0, &Watchdog::Watch, this, 0, nullptr));
    }
    void OnTestStart(const ::testing::TestInfo& test) override {
        e2e::Step(L"");
        ::AcquireSRWLockExclusive(&guard_);
        running_ = Running{std::string(test.test_suite_name()) + "." + test.name(), ::GetTickCount64()};
        ::ReleaseSRWLockExclusive(&guard_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        ::AcquireSRWLockExclusive(&guard_);
        running_.reset();
        ::ReleaseSRWLockExclusive(&guard_);
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        if (!thread_) return;
        ::SetEvent(stop_.get());
        ::WaitForSingleObject(thread_.get(), INFINITE);
        thread_.reset();
    }

private:
    static DWORD WINAPI Watch(void* self) {
        auto& dog = *static_cast<Watchdog*>(self);
        while (::WaitForSingleObject(dog.stop_.get(), 500) == WAIT_TIMEOUT) {
            std::optional<std::string> late;
            ::AcquireSRWLockShared(&dog.guard_);
            if (dog.running_ && ::GetTickCount64() - dog.running_->since > kBudgetMs) late = dog.running_->name;
            ::ReleaseSRWLockShared(&dog.guard_);
            if (late) Expire(*late);
        }
        return 0;
    }

    [[noreturn]] static void Expire(const std::string& name) {
        const std::wstring step = e2e::CurrentStep();
        std::fprintf(stderr, "\nTIMEOUT: %s ran past %llu s; last step: %s\n", name.c_str(), kBudgetMs / 1000,
                     step.empty() ? "(none named)" : base::WideToUtf8(step).c_str());
        std::fflush(stderr);
        std::fflush(stdout);
        ::TerminateProcess(::GetCurrentProcess(), 124);
        for (;;) ::Sleep(INFINITE);
    }

    SRWLOCK guard_ = SRWLOCK_INIT;
    std::optional<Running> running_;
    base::UniqueHandle stop_;
    base::UniqueHandle thread_;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
    return true;
}();

} // namespace
