/*
 * Checks how Automation calls members of an IDispatch object, passes arguments, hands on results
 * and turns failures into text. The calls go to FakeObject, a COM object in the same process whose
 * members each act out one kind of answer, from a plain number to a deferred error description.
 * Its recording member notes what arrived, and the tests compare that with what was passed. The
 * Dispatch fixture owns the object through an Automation and, after each test, checks that no fake
 * object is left alive.
 */
#include <gtest/gtest.h>

#include "automation/Automation.h"
#include "automation/Convert.h"

#include <cwchar>
#include <vector>

namespace {

// What one call of the fake's recording member received, in the caller's order.
struct Received {
    WORD flags = 0;
    std::vector<VARTYPE> types;
    std::vector<SCODE> errorCodes;
    std::vector<std::wstring> texts;
    // Bare pointers without a reference of their own, fit for comparing only while the caller
    // keeps the objects alive.
    std::vector<IDispatch*> objects;
};

// COM lets a server postpone filling EXCEPINFO. The text and code appear only if the caller runs
// this function through pfnDeferredFillIn.
HRESULT STDMETHODCALLTYPE FillLater(EXCEPINFO* info) {
    info->bstrDescription = ::SysAllocString(L"Начало сеанса с информационной базой запрещено");
    info->scode = E_FAIL;
    return S_OK;
}

class FakeObject final : public IDispatch {
public:
    // Counts the objects in existence, so that a missing Release shows up in TearDown.
    static inline int live = 0;
    Received last;

    FakeObject() { ++live; }
    FakeObject(const FakeObject&) = delete;
    FakeObject& operator=(const FakeObject&) = delete;

    // Any interface besides these two is refused, as COM requires, with the out pointer set to
    // null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid != IID_IUnknown && riid != IID_IDispatch) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        // A member's id is its index in memberNames. Only names[0] is looked up, since names of
        // arguments aren't used here.
        for (DISPID id = 0; id < static_cast<DISPID>(std::size(memberNames)); ++id)
            if (std::wcscmp(names[0], memberNames[id]) == 0) { ids[0] = id; return S_OK; }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override {
        switch (id) {
        case value:
            // Reading needs the property flag, so a call made purely as a method fails on this
            // member.
            if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
            result->vt = VT_I4;
            result->lVal = 42;
            return S_OK;
        case twice:
            if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
            result->vt = VT_I4;
            // Reads lVal without checking the type, so tests must pass a 32-bit integer.
            result->lVal = 2 * params->rgvarg[0].lVal;
            return S_OK;
        case record: Record(flags, *params); return S_OK;
        case fail:
            // Both strings become the caller's to free. The tests expect the description alone in
            // the message, not the source.
            exception->bstrSource = ::SysAllocString(L"V81.COMConnector");
            exception->bstrDescription = ::SysAllocString(L"Идентификация пользователя не выполнена");
            exception->scode = E_FAIL;
            return DISP_E_EXCEPTION;
        case failLater: exception->pfnDeferredFillIn = &FillLater; return DISP_E_EXCEPTION;
        // There is no description here, so the message has to come from this scode rather than
        // from DISP_E_EXCEPTION.
        case failBare: exception->scode = E_ACCESSDENIED; return DISP_E_EXCEPTION;
        // Fails without touching the exception details, leaving the caller just the returned code.
        case broken: return E_FAIL;
        case child:
            result->vt = VT_DISPATCH;
            // A new object starts with one reference, which passes to the caller along with the
            // result.
            result->pdispVal = new FakeObject;
            return S_OK;
        case childUnknown:
            // Handed over as IUnknown, so the receiver must get to IDispatch before it can call
            // members.
            result->vt = VT_UNKNOWN;
            result->punkVal = new FakeObject;
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    // The order must match memberNames, because GetIDsOfNames returns the index and Invoke
    // switches on these values.
    enum : DISPID { value, twice, record, fail, failLater, failBare, broken, child, childUnknown };
    static constexpr const wchar_t* memberNames[] = {L"Значение", L"Удвоить", L"Запомнить", L"Сбой", L"СбойПозже",
                                                     L"СбойБезТекста", L"Сломан", L"Метаданные", L"Ребёнок"};

    // Private, so the object can't live on the stack or be deleted from outside; Release is the
    // way to end it.
    ~FakeObject() { --live; }

    void Record(WORD flags, const DISPPARAMS& params) {
        // Starts a fresh record, so nothing from an earlier call remains in the lists.
        last = Received{flags};
        // DISPPARAMS holds arguments last to first: for (7, "two"), rgvarg[0] is "two" and
        // rgvarg[1] is 7. Walking down restores the caller's order, and testing before the
        // decrement stops the unsigned index at 0.
        for (UINT i = params.cArgs; i-- > 0;) {
            VARIANT& v = params.rgvarg[i];
            last.types.push_back(v.vt);
            if (v.vt == VT_ERROR) last.errorCodes.push_back(v.scode);
            if (v.vt == VT_BSTR) last.texts.push_back(v.bstrVal);
            if (v.vt == (VT_BYREF | VT_BSTR)) {
                // The text is copied before the replacement below, so the record shows what the
                // caller sent.
                last.texts.push_back(*v.pbstrVal);
                // By reference the callee may replace the caller's string.
                ::SysReAllocString(v.pbstrVal, L"заменено сервером");
            }
            if (v.vt == VT_DISPATCH) last.objects.push_back(v.pdispVal);
        }
    }

    ULONG refs_ = 1;
};

// Gives the message of the exception f raises, or a fixed marker when it returns normally.
// Exceptions of other types pass through and fail the test.
template <class F>
std::wstring FailureOf(F f) {
    try {
        f();
    } catch (const base::Exception& e) {
        return e.Message();
    }
    return L"(no failure)";
}

class Dispatch : public ::testing::Test {
protected:
    void TearDown() override {
        // Drops the fixture's reference first. Variables of the test body are gone by now, so any
        // object still counted has lost a Release.
        object = Automation();
        EXPECT_EQ(FakeObject::live, 0) << "objects leaked";
    }

    // Stays valid only as long as object holds its reference. It must be declared before object,
    // whose initializer takes over the reference made by new.
    FakeObject* fake = new FakeObject;
    Automation object{base::ComPtr<IDispatch>::Attach(fake)};
};

} // namespace

TEST_F(Dispatch, GetReadsAsMethodAndPropertyAtOnce) {
    EXPECT_EQ(VariantInt(*object.Get(L"Значение").get()), 42);
    object.Get(L"Запомнить");
    // Late-bound callers can't tell a property from a method without arguments, so Get sends both
    // flags and lets the server choose.
    EXPECT_EQ(fake->last.flags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_TRUE(fake->last.types.empty());
}

TEST_F(Dispatch, CallPassesArgumentsInOrderAsAMethod) {
    EXPECT_EQ(VariantInt(*object.Call(L"Удвоить", 21).get()), 42);

    // One argument of each kind: an integer, a string, an omitted one, which COM passes as
    // VT_ERROR with DISP_E_PARAMNOTFOUND, and a string by reference. The fake replaces the last
    // one during the call.
    object.Call(L"Запомнить", 7, L"два", Omitted{}, ByRefString{LR"(File="C:\";Usr="";Pwd="")"});
    const Received& r = fake->last;
    EXPECT_EQ(r.flags, DISPATCH_METHOD);
    EXPECT_EQ(r.types, (std::vector<VARTYPE>{VT_I4, VT_BSTR, VT_ERROR, VT_BYREF | VT_BSTR}));
    EXPECT_EQ(r.errorCodes, std::vector<SCODE>{DISP_E_PARAMNOTFOUND});
    EXPECT_EQ(r.texts, (std::vector<std::wstring>{L"два", LR"(File="C:\";Usr="";Pwd="")"}));
}

TEST_F(Dispatch, ValueReadIsPassedOnUnchanged) {
    base::Variant read = object.Get(L"Метаданные");
    ASSERT_EQ(read.type(), VT_DISPATCH);
    object.Call(L"Запомнить", read);
    EXPECT_EQ(fake->last.types, std::vector<VARTYPE>{VT_DISPATCH});
    // The variant read still holds the object, so the recorded pointer can be compared.
    EXPECT_EQ(fake->last.objects, std::vector<IDispatch*>{read.get()->pdispVal});
}

TEST_F(Dispatch, ObjectResultsAreCalledInTurn) {
    // The first chain goes through a VT_DISPATCH result and doubles 5 to 10; the second goes
    // through a VT_UNKNOWN result.
    EXPECT_EQ(VariantInt(*AsObject(object.Get(L"Метаданные")).Call(L"Удвоить", 5).get()), 10);
    EXPECT_EQ(VariantInt(*AsObject(object.Get(L"Ребёнок")).Get(L"Значение").get()), 42);

    Automation held = AsObject(object.Get(L"Метаданные"));
    base::Variant stored = held.ToVariant();
    // The same pointer must come back after a trip through a variant, not a copy or a wrapper.
    EXPECT_EQ(AsObject(stored).get(), held.get());
}

TEST_F(Dispatch, FailuresCarryTheServersTextOrTheCodes) {
    // In order: a ready description, a deferred one, a code without text, a bare failing result,
    // and a name the fake doesn't know. The last fails in GetIDsOfNames before any Invoke, and its
    // message names the member.
    struct Case { const wchar_t* member; std::wstring text; } cases[] = {
        {L"Сбой", L"Идентификация пользователя не выполнена"},
        {L"СбойПозже", L"Начало сеанса с информационной базой запрещено"},
        {L"СбойБезТекста", ComErrorText(E_ACCESSDENIED)},
        {L"Сломан", ComErrorText(E_FAIL)},
        {L"Версия", L"Метод объекта не обнаружен (Версия)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureOf([&] { object.Get(c.member); }), c.text) << c.member;
        // The same text is expected whether the member is read or called with an argument.
        EXPECT_EQ(FailureOf([&] { object.Call(c.member, Omitted{}); }), c.text) << c.member;
    }
}

TEST_F(Dispatch, ValuesThatAreNotObjects) {
    const std::wstring notObject = L"Значение не является объектом";
    // A number, an empty variant and an Automation holding no object must all give the same
    // message.
    EXPECT_EQ(FailureOf([&] { AsObject(object.Get(L"Значение")); }), notObject);
    EXPECT_EQ(FailureOf([] { AsObject(base::Variant()); }), notObject);
    EXPECT_EQ(FailureOf([] { Automation().Get(L"Метаданные"); }), notObject);
}

TEST(CreateObject, UnregisteredProgIdGivesTheTablesText) {
    // COM has to be initialized on this thread first; otherwise creation would fail for that
    // reason instead.
    base::ComApartment apartment;
    const std::wstring text = FailureOf([] { Automation::CreateObject(L"Bdadmin.NoSuchObject.1"); });
    // Either code is accepted for a name that isn't registered. The check below makes sure the
    // text is a real message and not the hexadecimal fallback.
    EXPECT_TRUE(text == ComErrorText(CO_E_CLASSSTRING) || text == ComErrorText(REGDB_E_CLASSNOTREG)) << text;
    EXPECT_EQ(text.find(L"0x"), std::wstring::npos) << text;
}
