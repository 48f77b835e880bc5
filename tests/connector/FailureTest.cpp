/*
 * Runs the automation calls of a client tool against the connector and checks what the caller sees
 * when one member is made to fail. ToolRound does the calls in the tool's order and turns the
 * first CallFailed into its description, so a test compares one string. The members to fail are
 * set through FailMembers before the round, and each new setting takes the place of the last.
 */
#include "Fixture.h"

namespace connector_test {
namespace {

// The tool's whole round: connect, metadata, then one row of the sessions grid.
// Returns the text of the first failure, empty when everything succeeded.
std::wstring ToolRound(const std::wstring& connectionString) {
    try {
        base::Bstr text(connectionString);
        BSTR raw = text.get();
        auto connection = CallObject(NewConnector().get(), L"Connect", {TextByRef(&raw)});
        CallText(CallObject(connection.get(), L"Метаданные").get(), L"КраткаяИнформация");
        CallText(CallObject(connection.get(), L"Метаданные").get(), L"Версия");
        auto list = CallObject(connection.get(), L"GetInfoBaseConnections", {Omitted()});
        CallCount(list.get());
        auto element = CallObject(list.get(), L"Get", {Int(0)});
        CallText(CallObject(element.get(), L"User").get(), L"Name");
        base::Bstr application(CallText(element.get(), L"ApplicationName"));
        CallText(connection.get(), L"ApplicationPresentation", {TextByValue(application.get())});
        // Call hands back a failed result where CallObject and CallText are relied on to throw, so
        // the failure is thrown by hand here to reach the same catch.
        CallResult started = Call(element.get(), L"SessionStarted");
        if (FAILED(started.hr)) throw CallFailed(L"SessionStarted", started.hr, started.description);
        return {};
    } catch (const CallFailed& e) {
        return e.Description();
    }
}

TEST_F(ConnectorTest, ListedMembersFailWithTheContextMethodText) {
    const std::wstring connectionString = base_.ConnectionString(L"Иванов", L"секрет");
    // A clean round has to pass first, or the failures below could not be put down to the injected
    // names.
    ASSERT_EQ(ToolRound(connectionString), L"");
    for (const wchar_t* member : {L"Connect", L"Версия", L"КраткаяИнформация", L"Метаданные", L"GetInfoBaseConnections",
                                  L"Count", L"Get", L"User", L"Name", L"ApplicationName", L"ApplicationPresentation",
                                  L"SessionStarted"}) {
        base_.FailMembers(member);
        EXPECT_EQ(ToolRound(connectionString), L"Ошибка при вызове метода контекста (" + std::wstring(member) + L")");
    }
    // A listed name matches in any case and in the other language, reported by the name the tool calls.
    base_.FailMembers(L"version");
    EXPECT_EQ(ToolRound(connectionString), L"Ошибка при вызове метода контекста (Версия)");
    // Neither name is called in the round, so it passes again. The empty session list then shows
    // that rounds broken off halfway left no session behind.
    base_.FailMembers(L"Nothing,Other");
    EXPECT_EQ(ToolRound(connectionString), L"");
    EXPECT_TRUE(Sessions().empty());
}

TEST_F(ConnectorTest, InjectedFailureComesThroughExcepinfo) {
    auto connection = ConnectAs(L"Иванов", L"секрет");
    auto metadata = CallObject(connection.get(), L"Метаданные");
    base_.FailMembers(L"Версия");
    // The metadata object was obtained before the failure was set, yet only the listed member of
    // it may fail.
    EXPECT_EQ(CallText(metadata.get(), L"КраткаяИнформация"), kBase.brief);
    CallResult r = Call(metadata.get(), L"Версия");
    EXPECT_EQ(r.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(r.source, L"V81.COMConnector");
    EXPECT_EQ(r.description, L"Ошибка при вызове метода контекста (Версия)");
    EXPECT_EQ(r.value.type(), VT_EMPTY);
}

} // namespace
} // namespace connector_test
