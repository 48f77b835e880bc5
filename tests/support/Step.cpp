#include "Step.h"

#include <mutex>

namespace e2e {

namespace {

// Never destroyed: the watchdog's thread may read it while the program ends.
std::mutex& guard = *new std::mutex;
std::wstring& current = *new std::wstring;

} // namespace

void Step(const std::wstring& what) {
    std::lock_guard lock(guard);
    current = what;
}

std::wstring CurrentStep() {
    std::lock_guard lock(guard);
    return current;
}

} // namespace e2e
