#pragma once
// The step a test is in, as far as it says: printed by the watchdog when the test runs past its
// time, so a hang names where it hangs.
#include <string>

namespace e2e {

void Step(const std::wstring& what);
std::wstring CurrentStep();

// A step for the length of a scope; the one before it comes back at the end.
class ScopedStep {
public:
    explicit ScopedStep(const std::wstring& what) : before_(CurrentStep()) { Step(what); }
    ScopedStep(const ScopedStep&) = delete;
    ScopedStep& operator=(const ScopedStep&) = delete;
    ~ScopedStep() { Step(before_); }

private:
    std::wstring before_;
};

} // namespace e2e
