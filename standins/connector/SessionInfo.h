#pragma once
// One element of the sessions list, and the infobase user who runs it.
#include "Dispatch.h"

namespace connector {

class SessionInfo final : public DispatchObject {
public:
    SessionInfo(std::shared_ptr<const OpenBase> base, standin::Session session);

private:
    void Call(size_t member, const Args& args, VARIANT& result) override;

    standin::Session session_;
};

class SessionUser final : public DispatchObject {
public:
    SessionUser(std::shared_ptr<const OpenBase> base, std::wstring name) noexcept;

private:
    void Call(size_t member, const Args& args, VARIANT& result) override;

    std::wstring name_;
};

} // namespace connector
