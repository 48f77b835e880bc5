/*
 * Makes C++ objects callable by name through IDispatch. GetIDsOfNames turns a name into an id, and
 * Invoke checks the call, lets Injected step in for objects with a base, and otherwise passes the
 * member's index to the derived class's Call. Args converts the arguments on the way in, and the
 * Set functions fill the result on the way out. Exceptions from that work end in Invoke, which
 * turns them into an HRESULT or a filled EXCEPINFO.
 */
#include "Dispatch.h"

#include "base/Com.h"

#include <new>

namespace connector {
namespace {

constexpr wchar_t kSource[] = L"V81.COMConnector";

// Thrown for an argument of the wrong type: the caller learns which one through puArgErr.
struct ArgumentError {
    HRESULT code;
    unsigned position; // index into rgvarg
};

// Automation passes this error value in place of an optional argument the caller left out.
bool IsOmitted(const VARIANT& v) noexcept { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

BSTR AllocText(const std::wstring& text) {
    BSTR b = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!b) throw std::bad_alloc();
    return b;
}

// Runs inside a catch, so it must not throw: if a string cannot be allocated, its field just stays
// null.
void FillException(EXCEPINFO* exception, HRESULT code, const std::wstring& text) noexcept {
    if (!exception) return;
    *exception = {};
    exception->scode = code;
    exception->bstrSource = ::SysAllocString(kSource);
    exception->bstrDescription = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

} // namespace

// A null b stands for a member without an alias and matches nothing. The ordinal comparison
// ignores case without depending on the user's locale.
bool SameName(const std::wstring& a, const wchar_t* b) noexcept {
    return b && ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

std::wstring Args::Text(unsigned i) const {
    // Arguments are stored last first: with two of them, argument 0 is at position 1. The index
    // must be below the member's arity, which Invoke has already compared with what was given.
    unsigned position = params_.cArgs - 1 - i;
    base::Variant value;
    HRESULT hr = ::VariantCopyInd(value.get(), &params_.rgvarg[position]);
    if (SUCCEEDED(hr)) hr = ::VariantChangeType(value.get(), value.get(), 0, VT_BSTR);
    if (FAILED(hr)) throw ArgumentError{hr, position};
    const VARIANT& v = *value.get();
    return v.bstrVal ? std::wstring(v.bstrVal, ::SysStringLen(v.bstrVal)) : std::wstring();
}

long long Args::Integer(unsigned i) const {
    unsigned position = params_.cArgs - 1 - i;
    base::Variant value;
    HRESULT hr = ::VariantCopyInd(value.get(), &params_.rgvarg[position]);
    if (FAILED(hr)) throw ArgumentError{hr, position};
    // The type is tested before converting, because VariantChangeType would also take the text
    // "12" or round 2.5 to a whole number.
    switch (value.type()) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
        break;
    default:
        throw ArgumentError{DISP_E_TYPEMISMATCH, position};
    }
    hr = ::VariantChangeType(value.get(), value.get(), 0, VT_I8);
    if (FAILED(hr)) throw ArgumentError{hr, position};
    return value.get()->llVal;
}

void SetText(VARIANT& out, const std::wstring& text) {
    // Allocated before the old value is cleared, so a failed allocation leaves the variant as it
    // was.
    BSTR b = AllocText(text);
    ::VariantClear(&out);
    out.vt = VT_BSTR;
    out.bstrVal = b;
}

void SetInteger(VARIANT& out, LONG value) {
    ::VariantClear(&out);
    out.vt = VT_I4;
    out.lVal = value;
}

void SetDate(VARIANT& out, const SYSTEMTIME& localTime) {
    // A copy, because the conversion takes a pointer to a SYSTEMTIME that is not const.
    SYSTEMTIME time = localTime;
    DATE date = 0;
    if (!::SystemTimeToVariantTime(&time, &date))
        throw Fault(DISP_E_OVERFLOW, L"Неверная дата");
    ::VariantClear(&out);
    out.vt = VT_DATE;
    out.date = date;
}

// Takes over the reference the caller holds and adds none, so a new object can be passed straight
// in. A caller that wants to keep its own reference must call AddRef first.
void SetObject(VARIANT& out, IDispatch* object) noexcept {
    ::VariantClear(&out);
    out.vt = VT_DISPATCH;
    out.pdispVal = object;
}

DispatchObject::DispatchObject(std::span<const Member> members, std::shared_ptr<const OpenBase> base) noexcept
    : members_(members), base_(std::move(base)) {}

HRESULT DispatchObject::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG DispatchObject::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }

ULONG DispatchObject::Release() {
    LONG left = ::InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0) return E_INVALIDARG;
    ids[0] = DISPID_UNKNOWN;
    const std::wstring name = names[0] ? names[0] : L"";
    // An id is the table index plus one, because 0 is DISPID_VALUE, the default member; Invoke
    // refuses 0 and subtracts the one again.
    for (size_t i = 0; i < members_.size(); ++i)
        if (SameName(name, members_[i].name) || SameName(name, members_[i].alias)) ids[0] = static_cast<DISPID>(i + 1);
    // No member takes named arguments.
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // Names after the first are argument names. They fail the lookup even when the member itself
    // was found and its id stored.
    return ids[0] != DISPID_UNKNOWN && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT* argError) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    // A script may ask for a method and a property read in the same call, so either flag is
    // enough; an attempt to assign is refused.
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) || (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)))
        return DISP_E_MEMBERNOTFOUND;
    if (!params) return E_INVALIDARG;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (params->cArgs != 0 && !params->rgvarg) return E_INVALIDARG;

    const Member& member = members_[static_cast<size_t>(id) - 1];
    // Counts without the omitted trailing arguments, which stand at the front of the reversed
    // array. For a call with two arguments whose last is omitted, rgvarg[0] is skipped and one
    // remains.
    UINT given = params->cArgs;
    while (given > 0 && IsOmitted(params->rgvarg[params->cArgs - given])) --given;
    if (given != member.arity) return DISP_E_BADPARAMCOUNT;

    // Initialized and not cleared, because the caller's variant may hold no valid value yet.
    if (result) ::VariantInit(result);
    try {
        // The result is built in a local, so a call that throws leaves the caller's variant empty.
        base::Variant value;
        if (!base_ || !Injected(base_->Folder(), member, *value.get()))
            Call(static_cast<size_t>(id) - 1, Args(*params), *value.get());
        if (result) {
            *result = *value.get();
            ::VariantInit(value.get()); // ownership went to the caller
        }
        return S_OK;
    } catch (const ArgumentError& e) {
        // The position already counts in rgvarg order, which is what the caller expects here.
        if (argError) *argError = e.position;
        return e.code;
    } catch (const Fault& e) {
        FillException(exception, e.Code(), e.Text());
    } catch (const standin::Error& e) {
        FillException(exception, E_FAIL, e.Text());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
    // Reached from the two branches that filled EXCEPINFO; this code tells the caller to look
    // there for the text.
    return DISP_E_EXCEPTION;
}

namespace {

// A control may name a member by either of its two names, in any case.
bool Listed(const std::vector<std::wstring>& list, const Member& member) {
    for (const auto& listed : list)
        if (SameName(listed, member.name) || SameName(listed, member.alias)) return true;
    return false;
}

// A hostile value: its default member hands back the object itself, for ever.
class SelfValued final : public DispatchObject {
public:
    // It has no members and no base, so the lookup by name finds nothing and Injected is not
    // consulted.
    SelfValued() noexcept : DispatchObject({}, nullptr) {}
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        // The base class refuses DISPID_VALUE, so the default member has to be answered in this
        // override.
        if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
        if (result) {
            // SetObject takes over a reference, so one is added for the caller before the object
            // hands itself out.
            AddRef();
            SetObject(*result, this);
        }
        return S_OK;
    }

private:
    void Call(size_t, const Args&, VARIANT&) override {}
};

} // namespace

bool DispatchObject::Injected(const std::wstring& folder, const Member& member, VARIANT& result) const {
    // Read anew at each call, so changed controls also reach connections that are already open.
    const standin::Controls controls = standin::ReadControls(folder);
    // Tested first, so a member named in both lists fails.
    if (Listed(controls.failMembers, member))
        throw Fault(E_FAIL, L"Ошибка при вызове метода контекста (" + std::wstring(member.name) + L")");
    // False tells the caller that nothing was put in result and the real call should go ahead.
    if (!Listed(controls.selfValued, member)) return false;
    SetObject(result, new SelfValued());
    return true;
}

} // namespace connector
