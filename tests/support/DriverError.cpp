#include "DriverError.h"

#include "ui/Text.h"

namespace e2e {

DriverError::DriverError(const std::wstring& what) : std::runtime_error(ui::WideToUtf8(what)) {}

} // namespace e2e
