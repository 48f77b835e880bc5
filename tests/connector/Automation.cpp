/*
 * Drives COM objects by member name through IDispatch and creates the connector under test. Call
 * looks the name up, invokes it and reports a failure in its result; CallObject, CallText and
 * CallCount go through Succeeded, which throws CallFailed instead. The VARIANT builders only
 * borrow their strings, so the caller frees them.
 */
#include "Automation.h"

#include "standins/connector/Exports.h"
#include "base/Text.h"

namespace connector_test {
namespace {

// The type must match exactly, with no coercion: a VT_I2 count would fail where VT_I4 is expected.
CallResult Succeeded(IDispatch* object, const std::wstring& name, std::vector<VARIANT> args, VARTYPE type) {
    CallResult r = Call(object, name, std::move(args));
    if (FAILED(r.hr)) throw CallFailed(name, r.hr, r.description);
    if (r.value.type() != type) throw CallFailed(name, E_FAIL, L"VARTYPE " + std::to_wstring(r.value.type()));
    return r;
}

} // namespace

// The base class is initialized before the members, so the lambda reads description before it is
// moved into description_.
CallFailed::CallFailed(const std::wstring& member, HRESULT hr, std::wstring description)
    : std::runtime_error([&] {
          char code[16];
          snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
          return base::WideToUtf8(member) + " failed: " + code + " " + base::WideToUtf8(description);
      }()),
      hr_(hr), description_(std::move(description)) {}

// A failed name lookup returns early with its HRESULT, so tests can check for DISP_E_UNKNOWNNAME.
CallResult Call(IDispatch* object, const std::wstring& name, std::vector<VARIANT> args, WORD flags) {
    CallResult r;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    DISPID id = DISPID_UNKNOWN;
    r.hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(r.hr)) return r;
    // DISPPARAMS wants the last argument first: {a, b} goes in as {b, a}. These are shallow copies
    // and are not cleared afterwards.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    EXCEPINFO exception{};
    r.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, r.value.put(), &exception, &r.argError);
    if (r.hr == DISP_E_EXCEPTION) {
        // A server may postpone filling in the strings, so this has to run before they are read.
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        base::Bstr source, description, help;
        // The caller must free all three strings, including the help file that is not reported.
        source.reset(exception.bstrSource);
        description.reset(exception.bstrDescription);
        help.reset(exception.bstrHelpFile);
        r.scode = exception.scode;
        r.source = source.str();
        r.description = description.str();
    }
    return r;
}

base::ComPtr<IDispatch> CallObject(IDispatch* object, const std::wstring& name, std::vector<VARIANT> args) {
    CallResult r = Succeeded(object, name, std::move(args), VT_DISPATCH);
    // Attach takes the reference over without adding one, so the variant must forget the pointer
    // before r is destroyed, or it would be released twice.
    auto result = base::ComPtr<IDispatch>::Attach(r.value.get()->pdispVal);
    r.value.get()->vt = VT_EMPTY; // the reference moved to result
    return result;
}

std::wstring CallText(IDispatch* object, const std::wstring& name, std::vector<VARIANT> args) {
    CallResult r = Succeeded(object, name, std::move(args), VT_BSTR);
    // The stored length is used, so a zero character inside the text does not cut it short.
    return std::wstring(r.value.get()->bstrVal, ::SysStringLen(r.value.get()->bstrVal));
}

LONG CallCount(IDispatch* object) { return Succeeded(object, L"Count", {Omitted()}, VT_I4).value.get()->lVal; }

// Automation's convention for an optional argument left out.
VARIANT Omitted() {
    VARIANT v{};
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

VARIANT Int(LONG value) {
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT TextByValue(BSTR text) {
    VARIANT v{};
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

// The callee can replace the string through this pointer, so the BSTR variable must outlive the
// call.
VARIANT TextByRef(BSTR* text) {
    VARIANT v{};
    v.vt = VT_BYREF | VT_BSTR;
    v.pbstrVal = text;
    return v;
}

base::ComPtr<IDispatch> NewConnector() {
    CLSID clsid{};
    HRESULT hr = ::CLSIDFromProgID(L"V81.COMConnector", &clsid);
    if (FAILED(hr)) throw std::runtime_error("V81.COMConnector is not registered");
    base::ComPtr<IDispatch> connector;
    // In-process only, so the objects live in a DLL that ConnectorModule can find in this process.
    hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, connector.put_void());
    if (FAILED(hr)) throw std::runtime_error("CoCreateInstance failed: " + std::to_string(hr));
    return connector;
}

ConnectorModule::ConnectorModule() {
    auto connector = NewConnector(); // loads the DLL
    // Finds only a module already loaded, and adds a reference to it. The local connector is still
    // alive here, so the DLL cannot have gone yet.
    if (!::GetModuleHandleExW(0, L"comcntr.dll", module_.put())) throw std::runtime_error("comcntr.dll is not loaded");
}

LONG ConnectorModule::LiveObjects() const {
    auto live = reinterpret_cast<decltype(&StandinLiveObjects)>(::GetProcAddress(module_.get(), "StandinLiveObjects"));
    if (!live) throw std::runtime_error("StandinLiveObjects is not exported");
    return live();
}

bool ConnectorModule::CanUnloadNow() const {
    auto canUnload = reinterpret_cast<HRESULT(WINAPI*)()>(::GetProcAddress(module_.get(), "DllCanUnloadNow"));
    if (!canUnload) throw std::runtime_error("DllCanUnloadNow is not exported");
    return canUnload() == S_OK;
}

} // namespace connector_test
