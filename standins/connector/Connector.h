#pragma once
// The object created from "V81.COMConnector": Connect opens a connection.
#include "Dispatch.h"

namespace connector {

class Connector final : public DispatchObject {
public:
    Connector() noexcept;

private:
    void Call(size_t member, const Args& args, VARIANT& result) override;
};

} // namespace connector
