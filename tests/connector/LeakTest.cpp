/*
 * Repeats the tool's connect-and-read round a thousand times in one process, then checks that the
 * connector's count of live objects is back at its starting value and that no session is left.
 */
#include "Fixture.h"

namespace connector_test {
namespace {

TEST_F(ConnectorTest, ThousandConnectionsLeaveNoObjectsAndNoSessions) {
    ConnectorModule module;
    const LONG start = module.LiveObjects();
    const std::wstring connectionString = base_.ConnectionString(L"Иванов", L"секрет");
    base::Bstr text(connectionString);
    BSTR raw = text.get();
    for (int i = 0; i < 1000; ++i) {
        CallResult r = Call(NewConnector().get(), L"Connect", {TextByRef(&raw)}, DISPATCH_METHOD);
        ASSERT_EQ(r.hr, S_OK) << i << " " << base::WideToUtf8(r.description);
        // Borrowed from r without a reference of its own, so it is good only while r lives, which
        // is to the end of this pass.
        IDispatch* connection = r.value.get()->pdispVal;
        // A round as the tool makes it, every object released at once.
        CallText(CallObject(connection, L"Метаданные").get(), L"Версия");
        auto list = CallObject(connection, L"GetInfoBaseConnections", {Omitted()});
        // Takes the last element: a count of 1 gives index 0.
        auto element = CallObject(list.get(), L"Get", {Int(CallCount(list.get()) - 1)});
        CallText(CallObject(element.get(), L"User").get(), L"Name");
        Call(element.get(), L"SessionStarted");
        // Every 100th round a refused attempt as well.
        if (i % 100 == 0) {
            EXPECT_EQ(Connect(base_.ConnectionString(L"Иванов", L"")).hr, DISP_E_EXCEPTION);
        }
    }
    EXPECT_EQ(module.LiveObjects(), start);
    EXPECT_TRUE(module.CanUnloadNow());
    EXPECT_TRUE(Sessions().empty());
}

} // namespace
} // namespace connector_test
