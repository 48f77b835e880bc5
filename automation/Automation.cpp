/*
 * Calls COM objects by member name and turns failures into ComError. Arg wraps each C++ value in a
 * VARIANT, and Get and Call both pass through Invoke, which resolves the name, reverses the
 * arguments and makes the call. The result comes back as an owning Variant; AsObject turns one
 * that holds an object into another Automation, so calls can be chained. Each Automation holds its
 * own reference to the object.
 */
#include "Automation.h"

#include <new>
#include <vector>

namespace {

// The server's EXCEPINFO; its texts are ours to free.
struct ExceptionInfo {
    EXCEPINFO info{};
    ExceptionInfo() = default;
    // Copying is barred because two copies would free the same three strings.
    ExceptionInfo(const ExceptionInfo&) = delete;
    ExceptionInfo& operator=(const ExceptionInfo&) = delete;
    ~ExceptionInfo() {
        ::SysFreeString(info.bstrSource);
        ::SysFreeString(info.bstrDescription);
        ::SysFreeString(info.bstrHelpFile);
    }

    // A server may postpone its texts and leave a callback instead, so that runs before the
    // description is read. The pointer is cleared first, so a second call of Message doesn't run
    // it again.
    std::wstring Message() {
        if (info.pfnDeferredFillIn) {
            auto fill = info.pfnDeferredFillIn;
            info.pfnDeferredFillIn = nullptr;
            fill(&info);
        }
        if (info.bstrDescription && *info.bstrDescription)
            return std::wstring(info.bstrDescription, ::SysStringLen(info.bstrDescription));
        // A server may fill wCode and leave scode 0, which is no failure code; the text for
        // DISP_E_EXCEPTION then stands in.
        return ComErrorText(FAILED(info.scode) ? info.scode : DISP_E_EXCEPTION);
    }
};

[[noreturn]] void ThrowNotObject() {
    throw ComError(DISP_E_TYPEMISMATCH, L"Значение не является объектом");
}

} // namespace

// This error value is the Automation convention for an optional parameter left out; VT_EMPTY would
// count as a supplied value.
Arg::Arg(Omitted) noexcept {
    VARIANT* v = own_.get();
    v->vt = VT_ERROR;
    v->scode = DISP_E_PARAMNOTFOUND;
}

Arg::Arg(int value) noexcept {
    VARIANT* v = own_.get();
    v->vt = VT_I4;
    v->lVal = value;
}

Arg::Arg(std::wstring_view value) {
    base::Bstr text(value);
    // A null BSTR reads as an empty string, so without this check a failed allocation would
    // silently pass empty text.
    if (!text.get()) throw std::bad_alloc();
    VARIANT* v = own_.get();
    v->vt = VT_BSTR;
    // Ownership moves to own_, whose VariantClear frees the string; without detach it would be
    // freed twice.
    v->bstrVal = text.detach();
}

Arg::Arg(ByRefString value) {
    // The slot inside referenced_: an Arg is never moved, so the address holds for the call.
    BSTR* slot = referenced_.put();
    *slot = ::SysAllocStringLen(value.text.data(), static_cast<UINT>(value.text.size()));
    if (!*slot) throw std::bad_alloc();
    VARIANT* v = own_.get();
    // VariantClear doesn't free what a VT_BYREF value points to, so referenced_ remains the sole
    // owner of the string.
    v->vt = VT_BYREF | VT_BSTR;
    v->pbstrVal = slot;
}

Automation Automation::CreateObject(const std::wstring& progId) {
    CLSID clsid;
    HRESULT hr = ::CLSIDFromProgID(progId.c_str(), &clsid);
    if (FAILED(hr)) throw ComError(hr);
    base::ComPtr<IDispatch> object;
    // The server may be a DLL loaded into this process or a separate program on the same machine.
    hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                            object.put_void());
    if (FAILED(hr)) throw ComError(hr);
    return Automation(std::move(object));
}

base::Variant Automation::Get(const std::wstring& name) const {
    // Both flags go together because a late-bound caller can't know whether the name is a method
    // or a property.
    return Invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr, 0);
}

base::Variant Automation::ToVariant() const {
    base::Variant value;
    if (object_) {
        // The returned Variant releases its pointer when cleared, so it needs a reference of its
        // own. Without an object the result stays VT_EMPTY.
        object_->AddRef();
        value.get()->vt = VT_DISPATCH;
        value.get()->pdispVal = object_.get();
    }
    return value;
}

base::Variant Automation::Invoke(const std::wstring& name, WORD flags, const Arg* args, size_t count) const {
    if (!object_) ThrowNotObject();

    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (hr == DISP_E_UNKNOWNNAME) throw ComError(hr, L"Метод объекта не обнаружен (" + name + L")");
    if (FAILED(hr)) throw ComError(hr);

    // DISPPARAMS lists the arguments last first. The entries only borrow the Args' values.
    std::vector<VARIANT> reversed(count);
    // With three arguments, args[0] lands in reversed[2] and args[2] in reversed[0]. These are
    // bitwise copies that must not be cleared, since the Args still own the contents.
    for (size_t i = 0; i < count; ++i) reversed[count - 1 - i] = args[i].Value();
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(count), 0};

    base::Variant result;
    ExceptionInfo exception;
    UINT argError = 0;
    hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.put(), &exception.info,
                         &argError);
    // Only this code means the server filled the exception record; other failures take the text
    // for the code itself.
    if (hr == DISP_E_EXCEPTION) throw ComError(hr, exception.Message());
    if (FAILED(hr)) throw ComError(hr);
    return result;
}

Automation AsObject(const base::Variant& value) {
    const VARIANT* v = value.get();
    // Unwraps one level of reference to another VARIANT; the switch then handles both direct and
    // by-reference object pointers.
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    IDispatch* dispatch = nullptr;
    IUnknown* unknown = nullptr;
    switch (v->vt) {
    case VT_DISPATCH: dispatch = v->pdispVal; break;
    case VT_DISPATCH | VT_BYREF: dispatch = v->ppdispVal ? *v->ppdispVal : nullptr; break;
    case VT_UNKNOWN: unknown = v->punkVal; break;
    case VT_UNKNOWN | VT_BYREF: unknown = v->ppunkVal ? *v->ppunkVal : nullptr; break;
    default: break;
    }
    base::ComPtr<IDispatch> object;
    if (dispatch) {
        // The pointer is only borrowed from value, while Attach takes over a reference without
        // adding one. QueryInterface below already returns a new reference.
        dispatch->AddRef();
        object = base::ComPtr<IDispatch>::Attach(dispatch);
    } else if (!unknown || FAILED(unknown->QueryInterface(IID_IDispatch, object.put_void()))) {
        ThrowNotObject();
    }
    return Automation(std::move(object));
}
