#pragma once
// The configuration's metadata: its brief information and version, as read at Connect.
#include "Dispatch.h"

namespace connector {

class Metadata final : public DispatchObject {
public:
    explicit Metadata(std::shared_ptr<const OpenBase> base) noexcept;

private:
    void Call(size_t member, const Args& args, VARIANT& result) override;
};

} // namespace connector
