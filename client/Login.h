#pragma once
// The base and the user of one client run, as every argument list and operation takes them.
#include <string>

struct Login {
    std::wstring folder, user, password;
};
