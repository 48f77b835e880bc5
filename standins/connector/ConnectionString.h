#pragma once
// The connection string: Key="value" fields joined by ";", a quote inside a value doubled.
#include <string>
#include <string_view>

namespace connector {

struct ConnectionFields {
    std::wstring file;
    std::wstring user;
    std::wstring password;
};

// Keys in any case; unknown keys are ignored; a value may also stand unquoted up to the next ";".
ConnectionFields ParseConnectionString(std::wstring_view text);

} // namespace connector
