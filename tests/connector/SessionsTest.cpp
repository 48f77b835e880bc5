#include "Fixture.h"

namespace connector_test {
namespace {

SYSTEMTIME AsSystemTime(const VARIANT& v) {
    SYSTEMTIME t{};
    if (v.vt != VT_DATE || !::VariantTimeToSystemTime(v.date, &t)) throw std::runtime_error("not a date");
    return t;
}

// Milliseconds are not compared, so two times that differ only within one second count as equal.
bool SameSecond(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

// Every element read as the tool reads it, against the sessions file.
void ExpectListMatches(IDispatch* list, const std::vector<standin::Session>& expected) {
    // The sizes must agree before expected is used to index the list. A failed ASSERT leaves only
    // this function, not the test that called it.
    ASSERT_EQ(CallCount(list), static_cast<LONG>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        auto element = CallObject(list, L"Get", {Int(static_cast<LONG>(i))});
        EXPECT_EQ(CallText(CallObject(element.get(), L"User").get(), L"Name"), expected[i].user);
        CallResult application = Call(element.get(), L"ApplicationName");
        // The type is checked first because bstrVal is one member of a union and means nothing for
        // another type.
        ASSERT_EQ(application.value.type(), VT_BSTR);
        EXPECT_EQ(std::wstring(application.value.get()->bstrVal), expected[i].application);
        CallResult started = Call(element.get(), L"SessionStarted");
        EXPECT_TRUE(SameSecond(AsSystemTime(*started.value.get()), expected[i].started)) << i;
    }
}

TEST_F(ConnectorTest, ListsItsOwnAndOtherProcessesSessions) {
    const struct { const wchar_t* user; const wchar_t* application; } kOthers[] = {
        {L"Петров", L"1CV8"}, {L"Иванов", L"Designer"}, {L"Сидоров", L"BackgroundJob"}};
    for (size_t others : {0u, 1u, 3u}) {
        SCOPED_TRACE(others);
        // Sessions of other processes that are alive: pid 0 is never taken for dead.
        for (size_t i = 0; i < others; ++i) standin::AddSession(base_.Folder(), kOthers[i].user, kOthers[i].application, 0);
        auto connection = ConnectAs(L"Иванов", L"секрет");
        auto list = CallObject(connection.get(), L"GetInfoBaseConnections", {Omitted()});
        auto expected = Sessions();
        // The connection's own session is the extra one, and it comes last because the others were
        // added before connecting.
        ASSERT_EQ(expected.size(), others + 1);
        EXPECT_EQ(expected.back().application, L"COMConnection");
        ExpectListMatches(list.get(), expected);
        list.reset();
        connection.reset();
        // The added sessions outlive the connection. Left in place, the one from the second pass
        // would make the third count 1 + 3 + 1 = 5 instead of 4.
        for (const auto& s : Sessions()) standin::RemoveSession(base_.Folder(), s.id);
    }
}

TEST_F(ConnectorTest, EachCallReadsTheSessionsAfreshAndKeepsItsSnapshot) {
    auto connection = ConnectAs(L"Иванов", L"секрет");
    auto before = CallObject(connection.get(), L"GetInfoBaseConnections", {Omitted()});
    standin::AddSession(base_.Folder(), L"Петров", L"1CV8", 0);
    auto after = CallObject(connection.get(), L"GetInfoBaseConnections", {Omitted()});
    // The first list was taken when only our own session existed and still says 1 after the second
    // session was added.
    EXPECT_EQ(CallCount(before.get()), 1);
    EXPECT_EQ(CallCount(after.get()), 2);

    // Our session ended behind our back (the users were thrown out): the list is empty.
    for (const auto& s : Sessions()) standin::RemoveSession(base_.Folder(), s.id);
    auto empty = CallObject(connection.get(), L"GetInfoBaseConnections", {Omitted()});
    EXPECT_EQ(CallCount(empty.get()), 0);
    CallResult r = Call(empty.get(), L"Get", {Int(0)}, DISPATCH_METHOD);
    EXPECT_EQ(r.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(r.description, L"Индекс за границами диапазона");
}

TEST_F(ConnectorTest, GetTakesAnyIntegerTypeAndRefusesIndexesOutOfRange) {
    // Added before connecting, so it holds index 0 and our own COMConnection session index 1,
    // which is the index every variant below asks for.
    standin::AddSession(base_.Folder(), L"Петров", L"1CV8", 0);
    auto connection = ConnectAs(L"Иванов", L"секрет");
    auto list = CallObject(connection.get(), L"GetInfoBaseConnections", {Omitted()});

    LONG one = 1;
    VARIANT byRef{};
    byRef.vt = VT_BYREF | VT_I4;
    byRef.plVal = &one;
    VARIANT small{};
    small.vt = VT_I2;
    small.iVal = 1;
    VARIANT byte{};
    byte.vt = VT_UI1;
    byte.bVal = 1;
    for (const VARIANT& index : {Int(1), byRef, small, byte}) {
        auto element = CallObject(list.get(), L"Get", {index});
        EXPECT_EQ(CallText(element.get(), L"ApplicationName"), L"COMConnection") << index.vt;
    }

    // With two sessions only 0 and 1 are valid, so 2 is the first index past the end. The last
    // value is the lowest LONG, which a careless change of sign or width could let through.
    for (LONG index : {LONG(-1), LONG(2), LONG(1000), LONG(0x80000000)}) {
        CallResult r = Call(list.get(), L"Get", {Int(index)}, DISPATCH_METHOD);
        EXPECT_EQ(r.hr, DISP_E_EXCEPTION) << index;
        EXPECT_EQ(r.scode, DISP_E_BADINDEX);
        EXPECT_EQ(r.source, L"V81.COMConnector");
        EXPECT_EQ(r.description, L"Индекс за границами диапазона");
    }

    base::Bstr text(L"1");
    // Text is refused even when it reads as a number, while an omitted argument gets the same
    // answer as no argument at all.
    EXPECT_EQ(Call(list.get(), L"Get", {TextByValue(text.get())}).hr, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(list.get(), L"Get", {Omitted()}).hr, DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(list.get(), L"Get").hr, DISP_E_BADPARAMCOUNT);
}

} // namespace
} // namespace connector_test
