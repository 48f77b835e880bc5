#pragma once
// The base and the user of one client run, as every argument list and operation takes them.
#include <string>

namespace client {

struct Login {
    std::wstring folder, user, password;
};

} // namespace client
