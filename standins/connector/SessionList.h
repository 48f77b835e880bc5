#pragma once
// The sessions of the base as they were when GetInfoBaseConnections was called.
#include "Dispatch.h"

#include <vector>

namespace connector {

class SessionList final : public DispatchObject {
public:
    SessionList(std::shared_ptr<const OpenBase> base, std::vector<standin::Session> sessions) noexcept;

private:
    void Call(size_t member, const Args& args, VARIANT& result) override;

    std::vector<standin::Session> sessions_;
};

} // namespace connector
