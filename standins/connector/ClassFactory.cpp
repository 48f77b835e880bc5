/*
 * Leads COM callers to the connector: DllGetClassObject makes a factory for the one known class
 * id, and the factory's CreateInstance makes a Connector. Both hold the new object in a ComPtr
 * while asking it for the wanted interface, so it is released again if that interface is refused.
 */
#include "Connector.h"
#include "Exports.h"
#include "Module.h"

#include "base/Com.h"

#include <new>

namespace connector {
namespace {

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ is gone after the delete.
        LONG left = ::InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // With nothrow a failed allocation gives null and becomes an HRESULT, as a C++ exception
        // must not cross the COM boundary.
        auto connector = base::ComPtr<IDispatch>::Attach(new (std::nothrow) Connector());
        if (!connector) return E_OUTOFMEMORY;
        return connector->QueryInterface(riid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        LockModule(lock != FALSE);
        return S_OK;
    }

private:
    LiveObject live_;
    // The creator's own reference; DllGetClassObject hands it to the ComPtr through Attach without
    // an AddRef.
    LONG refs_ = 1;
};

} // namespace
} // namespace connector

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != connector::kConnectorClsid) return CLASS_E_CLASSNOTAVAILABLE;
    auto factory = base::ComPtr<IClassFactory>::Attach(new (std::nothrow) connector::ClassFactory());
    if (!factory) return E_OUTOFMEMORY;
    return factory->QueryInterface(riid, out);
}

STDAPI DllCanUnloadNow() { return connector::ModuleInUse() ? S_FALSE : S_OK; }
