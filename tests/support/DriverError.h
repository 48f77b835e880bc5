#pragma once
// The driver reports what it could not do as an exception; GoogleTest shows its text.
#include <stdexcept>
#include <string>

namespace e2e {

class DriverError : public std::runtime_error {
public:
    explicit DriverError(const std::string& what) : std::runtime_error(what) {}
    explicit DriverError(const std::wstring& what);
};

} // namespace e2e
