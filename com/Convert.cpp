/*
 * Reads COM variants as text, a number or a date by letting the system convert them in the user's
 * locale; a failed conversion is raised as ComError.
 */
#include "Convert.h"
#include "ComErrorText.h"

#include "ui/Com.h"

namespace {

ui::Variant ChangeType(const VARIANT& v, VARTYPE type) {
    ui::Variant out;
    HRESULT hr = ::VariantChangeTypeEx(out.get(), const_cast<VARIANT*>(&v), LOCALE_USER_DEFAULT, 0, type);
    if (FAILED(hr)) throw ComError(hr);
    return out;
}

// Looks through references, so that VariantText recognises an empty or Null value whether it is
// held directly or pointed to.
VARTYPE BaseType(const VARIANT& v) {
    return v.vt == (VT_BYREF | VT_VARIANT) ? v.pvarVal->vt : static_cast<VARTYPE>(v.vt & ~VT_BYREF);
}

} // namespace

std::wstring VariantText(const VARIANT& v) {
    switch (BaseType(v)) {
    case VT_EMPTY: return {};
    case VT_NULL:
        throw ComError(DISP_E_TYPEMISMATCH, L"Невозможно преобразовать значение типа (Null) в тип (OleStr)");
    default: break;
    }
    ui::Variant text = ChangeType(v, VT_BSTR);
    BSTR b = text.get()->bstrVal;
    // A null BSTR counts as an empty string, and SysStringLen keeps text after an embedded zero.
    return b ? std::wstring(b, ::SysStringLen(b)) : std::wstring();
}

int VariantInt(const VARIANT& v) {
    return ChangeType(v, VT_I4).get()->lVal;
}

SYSTEMTIME VariantDateTime(const VARIANT& v) {
    DATE date = ChangeType(v, VT_DATE).get()->date;
    SYSTEMTIME t{};
    if (!::VariantTimeToSystemTime(date, &t)) throw ComError(DISP_E_OVERFLOW);
    return t;
}
