#pragma once
// A fresh base, COM for the test's thread, and Connect as the tool calls it.
#include "Automation.h"
#include "TempBase.h"
#include "base/Text.h"

#include <gtest/gtest.h>

namespace connector_test {

class ConnectorTest : public ::testing::Test {
protected:
    // The string goes by reference, as the tool passes it.
    static CallResult Connect(const std::wstring& connectionString) {
        base::Bstr text(connectionString);
        BSTR raw = text.get();
        return Call(NewConnector().get(), L"Connect", {TextByRef(&raw)}, DISPATCH_METHOD);
    }

    base::ComPtr<IDispatch> ConnectAs(const std::wstring& user, const std::wstring& password) const {
        CallResult r = Connect(base_.ConnectionString(user, password));
        if (r.hr != S_OK || r.value.type() != VT_DISPATCH)
            throw std::runtime_error("Connect failed: " + std::to_string(r.hr));
        auto connection = base::ComPtr<IDispatch>::Attach(r.value.get()->pdispVal);
        r.value.get()->vt = VT_EMPTY;
        return connection;
    }

    std::vector<standin::Session> Sessions() const { return standin::ReadSessions(base_.Folder()); }

    base::ComApartment apartment_;
    TempBase base_;
};

} // namespace connector_test
