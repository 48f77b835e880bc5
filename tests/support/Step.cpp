#include "Step.h"

#include <mutex>

namespace e2e {

namespace {

std::mutex guard;
std::wstring current;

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
