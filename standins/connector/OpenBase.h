#pragma once
// An infobase opened by Connect: what was read at the start and the connection's own session,
// which stays in the sessions file for as long as any object of the connection lives.
#include "standins/infobase/Infobase.h"

#include <string>

namespace connector {

struct ConnectionFields;

class OpenBase {
public:
    // Checks the base, the user and the lock, then starts the session.
    explicit OpenBase(const ConnectionFields& fields);
    ~OpenBase();
    OpenBase(const OpenBase&) = delete;
    OpenBase& operator=(const OpenBase&) = delete;

    const std::wstring& Folder() const noexcept { return folder_; }
    const standin::Infobase& Infobase() const noexcept { return base_; }

private:
    std::wstring folder_;
    standin::Infobase base_;
    int sessionId_ = 0;
};

} // namespace connector
