#pragma once
// The connection object that Connect returns; its release ends the session.
#include "Dispatch.h"

namespace connector {

class Connection final : public DispatchObject {
public:
    explicit Connection(std::shared_ptr<const OpenBase> base) noexcept;

private:
    void Call(size_t member, const Args& args, VARIANT& result) override;
};

// The display name of a kind of application; an unknown name stands for itself.
std::wstring ApplicationPresentation(const std::wstring& application);

} // namespace connector
