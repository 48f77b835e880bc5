/*
 * Converts Automation values to text, integers and dates. Each public function first passes its
 * input through Plain, which yields an owned value that is neither a reference nor an object, then
 * through ChangeType for the system's conversion under the user's locale. The caller's VARIANT is
 * left unchanged.
 */
#include "Convert.h"
#include "ComErrorText.h"

#include "base/Com.h"

namespace {

// An object converts through its default value, which may be an object again; the system would
// follow a value whose default is itself until the stack overflows, so a few levels are taken here.
constexpr int kDefaultValueLevels = 8;

base::Variant Plain(const VARIANT& v) {
    base::Variant value;
    // VariantCopyInd also follows VT_BYREF, so the code below sees only direct values.
    HRESULT hr = ::VariantCopyInd(value.get(), const_cast<VARIANT*>(&v));
    if (FAILED(hr)) throw ComError(hr);
    for (int level = 0; value.type() == VT_DISPATCH || value.type() == VT_UNKNOWN; ++level) {
        // The check precedes the fetch: levels 0 to 7 allow eight fetches, and a value that is
        // still an object after the eighth raises.
        if (level == kDefaultValueLevels)
            throw ComError(DISP_E_TYPEMISMATCH, L"Невозможно получить значение объекта: его значение по умолчанию "
                                                L"вложено глубже " + std::to_wstring(kDefaultValueLevels) +
                                                    L" уровней");
        base::ComPtr<IDispatch> object;
        IUnknown* unknown = value.get()->punkVal; // pdispVal shares the slot
        if (!unknown || FAILED(unknown->QueryInterface(IID_IDispatch, object.put_void())))
            throw ComError(DISP_E_TYPEMISMATCH);
        DISPPARAMS none{};
        base::Variant next;
        hr = object->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none,
                            next.put(), nullptr, nullptr);
        if (FAILED(hr)) throw ComError(hr);
        // The old value, and its reference to the object, is released only here, after the call
        // has finished.
        value = std::move(next);
    }
    return value;
}

base::Variant ChangeType(const VARIANT& v, VARTYPE type) {
    base::Variant out;
    HRESULT hr = ::VariantChangeTypeEx(out.get(), const_cast<VARIANT*>(&v), LOCALE_USER_DEFAULT, 0, type);
    if (FAILED(hr)) throw ComError(hr);
    return out;
}

} // namespace

std::wstring VariantText(const VARIANT& original) {
    // plain must stay in scope while v is used, because v refers into it.
    const base::Variant plain = Plain(original);
    const VARIANT& v = *plain.get();
    switch (v.vt) {
    case VT_EMPTY: return {};
    case VT_NULL:
        throw ComError(DISP_E_TYPEMISMATCH, L"Невозможно преобразовать значение типа (Null) в тип (OleStr)");
    default: break;
    }
    base::Variant text = ChangeType(v, VT_BSTR);
    BSTR b = text.get()->bstrVal;
    // A null BSTR is a valid empty string, but std::wstring can't be built from a null pointer.
    return b ? std::wstring(b, ::SysStringLen(b)) : std::wstring();
}

int VariantInt(const VARIANT& v) {
    // The temporaries live until the end of the full expression, so lVal is copied out in time.
    // For example, 2.5 gives 2 and 3.5 gives 4.
    return ChangeType(*Plain(v).get(), VT_I4).get()->lVal;
}

SYSTEMTIME VariantDateTime(const VARIANT& v) {
    // A DATE counts days from 30 December 1899 with the time as the fraction: 2.25 is 1 January
    // 1900, 06:00.
    DATE date = ChangeType(*Plain(v).get(), VT_DATE).get()->date;
    SYSTEMTIME t{};
    if (!::VariantTimeToSystemTime(date, &t)) throw ComError(DISP_E_OVERFLOW);
    return t;
}
