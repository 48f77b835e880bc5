/*
 * Turns wide text into UTF-8 for the exception's message.
 */
#include "DriverError.h"

#include "base/Text.h"

namespace e2e {

DriverError::DriverError(const std::wstring& what) : std::runtime_error(base::WideToUtf8(what)) {}

} // namespace e2e
