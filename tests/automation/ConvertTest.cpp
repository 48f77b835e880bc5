/*
 * Checks the conversion of COM variants to text, integers and date-times, along with the messages
 * raised when a value doesn't fit. Small helpers build a variant of a given type by filling its
 * raw fields. Valued supplies objects whose default value leads to another object, to show how
 * deep the conversion follows such a chain.
 */
#include <gtest/gtest.h>

#include "automation/ComErrorText.h"
#include "automation/Convert.h"
#include "base/Com.h"

namespace {

base::Variant I4(LONG value) {
    base::Variant v;
    v.get()->vt = VT_I4;
    v.get()->lVal = value;
    return v;
}

base::Variant R8(double value) {
    base::Variant v;
    v.get()->vt = VT_R8;
    v.get()->dblVal = value;
    return v;
}

base::Variant Text(const wchar_t* value) {
    base::Variant v;
    v.get()->vt = VT_BSTR;
    // The variant owns this string, so it has to come from the COM allocator.
    v.get()->bstrVal = ::SysAllocString(value);
    return v;
}

base::Variant Date(DATE value) {
    base::Variant v;
    v.get()->vt = VT_DATE;
    v.get()->date = value;
    return v;
}

// Sets the type and no value, so it suits only types that carry none, such as VT_EMPTY and
// VT_NULL.
base::Variant OfType(VARTYPE type) {
    base::Variant v;
    v.get()->vt = type;
    return v;
}

// Asks for the current user's separator, so the expected text is right under any regional
// settings.
std::wstring DecimalSeparator() {
    wchar_t s[8] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, s, 8);
    return s;
}

// Catches ComError alone, so a failure reported through an unrelated exception type fails the
// test.
template <class F>
std::wstring FailureOf(F f) {
    try {
        f();
    } catch (const ComError& e) {
        return e.Message();
    }
    return L"(no failure)";
}

// An object whose default value (DISPID_VALUE) is the next object of a chain, the last giving 42;
// or, with no end, itself.
class Valued final : public IDispatch {
public:
    explicit Valued(int depth) : depth_(depth) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid != IID_IUnknown && riid != IID_IDispatch) return *out = nullptr, E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return *n = 0, S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
        // Counts over all instances, so a whole chain can be measured; a test has to reset it
        // first.
        ++calls;
        if (depth_ == 0) {
            result->vt = VT_I4;
            result->lVal = 42;
            return S_OK;
        }
        result->vt = VT_DISPATCH;
        // A negative depth returns the object itself, with a reference added for the result.
        // Otherwise the new object's first reference passes to the caller, and its depth is one
        // less.
        result->pdispVal = depth_ < 0 ? (AddRef(), this) : new Valued(depth_ - 1);
        return S_OK;
    }
    static inline int calls = 0;

private:
    int depth_; // < 0: endless
    ULONG refs_ = 1;
};

base::Variant ObjectValue(int depth) {
    base::Variant v;
    v.get()->vt = VT_DISPATCH;
    v.get()->pdispVal = new Valued(depth);
    return v;
}

} // namespace

TEST(VariantText, ObjectsGiveTheirDefaultValueThroughAFewLevelsThenFail) {
    EXPECT_EQ(VariantText(*ObjectValue(0).get()), L"42");
    // Depth 7 takes eight reads, from 7 down to 0, and is the deepest chain that still works.
    EXPECT_EQ(VariantText(*ObjectValue(7).get()), L"42");
    EXPECT_EQ(VariantInt(*ObjectValue(3).get()), 42);
    // The chains above have already raised the counter.
    Valued::calls = 0;
    const std::wstring failure = FailureOf([] { VariantText(*ObjectValue(-1).get()); });
    EXPECT_EQ(failure, L"Невозможно получить значение объекта: его значение по умолчанию вложено глубже 8 уровней");
    // The endless object is given up after exactly eight reads, so a cycle can't hang the
    // conversion.
    EXPECT_EQ(Valued::calls, 8);
    EXPECT_NE(FailureOf([] { VariantDateTime(*ObjectValue(-1).get()); }), L"(no failure)");
    // A chain that does end, but beyond the limit, fails as well.
    EXPECT_NE(FailureOf([] { VariantInt(*ObjectValue(100).get()); }), L"(no failure)");
}

TEST(VariantText, ValuesAsTheUserLocaleWritesThem) {
    EXPECT_EQ(VariantText(*Text(L"Бухгалтерия предприятия").get()), L"Бухгалтерия предприятия");
    EXPECT_EQ(VariantText(*Text(L"").get()), L"");
    EXPECT_EQ(VariantText(*I4(-42).get()), L"-42");
    EXPECT_EQ(VariantText(*R8(2.5).get()), L"2" + DecimalSeparator() + L"5");
    EXPECT_EQ(VariantText(*OfType(VT_EMPTY).get()), L"");
}

// Null has a message of its own here, while VariantInt reports the general type mismatch for it.
// An empty value, by contrast, becomes an empty text.
TEST(VariantText, NullRaises) {
    EXPECT_EQ(FailureOf([] { VariantText(*OfType(VT_NULL).get()); }),
              L"Невозможно преобразовать значение типа (Null) в тип (OleStr)");
}

TEST(VariantInt, NumbersAndDigits) {
    struct Case { base::Variant v; int out; } cases[] = {
        {I4(7), 7}, {I4(-1), -1}, {R8(3.7), 4}, {R8(2.5), 2}, {R8(-2147483648.0), INT_MIN},
        {Text(L"123"), 123}, {Text(L"-5"), -5}, {OfType(VT_EMPTY), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VariantInt(*c.v.get()), c.out) << c.out;
}

TEST(VariantInt, OutOfRangeAndNonNumbersRaiseWithText) {
    const std::wstring overflow = ComErrorText(DISP_E_OVERFLOW);
    // 3e9 is above 2147483647, the largest int. The digits in the next check are a valid number
    // too, so they also overflow instead of being a type mismatch.
    EXPECT_EQ(FailureOf([] { VariantInt(*R8(3e9).get()); }), overflow);
    EXPECT_EQ(FailureOf([] { VariantInt(*Text(L"99999999999").get()); }), overflow);
    EXPECT_EQ(FailureOf([] { VariantInt(*Text(L"abc").get()); }), ComErrorText(DISP_E_TYPEMISMATCH));
    EXPECT_EQ(FailureOf([] { VariantInt(*OfType(VT_NULL).get()); }), ComErrorText(DISP_E_TYPEMISMATCH));
}

TEST(VariantDateTime, KeepsEverySecond) {
    // A DATE counts days, with the time of day as the fraction. For example 45296 / 86400 is
    // 12:34:56, as 12 * 3600 + 34 * 60 + 56 = 45296.
    constexpr DATE day = 45356; // 2024-03-05, a Tuesday
    struct Case { base::Variant v; WORD hour, minute, second; } cases[] = {
        {Date(day), 0, 0, 0},
        {Date(day + 86399.0 / 86400), 23, 59, 59},
        {Date(day + 1.0 / 86400), 0, 0, 1},
        {Date(day + 45296.0 / 86400), 12, 34, 56},
        {R8(day + 0.5), 12, 0, 0}, // other types are taken as dates first
    };
    for (const auto& c : cases) {
        // Most such fractions have no exact binary form, so cutting off instead of rounding could
        // lose a second. These cases would show that.
        const SYSTEMTIME t = VariantDateTime(*c.v.get());
        EXPECT_EQ(t.wYear, 2024);
        EXPECT_EQ(t.wMonth, 3);
        EXPECT_EQ(t.wDay, 5);
        // SYSTEMTIME counts weekdays from Sunday as 0, so Tuesday is 2.
        EXPECT_EQ(t.wDayOfWeek, 2);
        EXPECT_EQ(t.wHour, c.hour);
        EXPECT_EQ(t.wMinute, c.minute);
        EXPECT_EQ(t.wSecond, c.second) << c.hour << ':' << c.minute;
        EXPECT_EQ(t.wMilliseconds, 0);
    }
}

// Null and text that can't be read as a date both give the type mismatch message.
TEST(VariantDateTime, NonDatesRaise) {
    EXPECT_EQ(FailureOf([] { VariantDateTime(*OfType(VT_NULL).get()); }), ComErrorText(DISP_E_TYPEMISMATCH));
    EXPECT_EQ(FailureOf([] { VariantDateTime(*Text(L"не дата").get()); }), ComErrorText(DISP_E_TYPEMISMATCH));
}
