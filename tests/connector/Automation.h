#pragma once
// Late-bound calls as the tool makes them: a member by name, arguments in caller order.
#include "base/Com.h"
#include "base/Handle.h"

#include <oleauto.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace connector_test {

constexpr WORD kRead = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

struct CallResult {
    HRESULT hr = E_FAIL;
    base::Variant value;
    SCODE scode = S_OK; // from EXCEPINFO
    std::wstring source;
    std::wstring description;
    UINT argError = static_cast<UINT>(-1);
};

// A call that had to succeed did not.
class CallFailed : public std::runtime_error {
public:
    CallFailed(const std::wstring& member, HRESULT hr, std::wstring description);
    HRESULT Code() const noexcept { return hr_; }
    const std::wstring& Description() const noexcept { return description_; }

private:
    HRESULT hr_;
    std::wstring description_;
};

// args are not owned: the caller keeps whatever they point to alive.
CallResult Call(IDispatch* object, const std::wstring& name, std::vector<VARIANT> args = {}, WORD flags = kRead);

// The same for calls that must succeed with a value of the expected type; otherwise CallFailed.
base::ComPtr<IDispatch> CallObject(IDispatch* object, const std::wstring& name, std::vector<VARIANT> args = {});
std::wstring CallText(IDispatch* object, const std::wstring& name, std::vector<VARIANT> args = {});
LONG CallCount(IDispatch* object);

VARIANT Omitted();
VARIANT Int(LONG value);
VARIANT TextByValue(BSTR text);
VARIANT TextByRef(BSTR* text);

// V81.COMConnector created by its ProgID, asked for IDispatch.
base::ComPtr<IDispatch> NewConnector();

// The connector's DLL once loaded, pinned for the caller's scope, with its test entry point.
class ConnectorModule {
public:
    ConnectorModule();
    ConnectorModule(const ConnectorModule&) = delete;
    ConnectorModule& operator=(const ConnectorModule&) = delete;
    LONG LiveObjects() const;
    bool CanUnloadNow() const;

private:
    base::UniqueModule module_;
};

} // namespace connector_test
