// The list of the infobase's active sessions.
#include "Connection.h"
#include "automation/Automation.h"
#include "automation/Convert.h"
#include "base/DateTimeText.h"

namespace {

constexpr int kMaxSessions = 10000;

// SessionStarted as asked first; connection objects of this platform family call it
// ConnectionStarted (НачалоСоединения), and only an unknown name sends the call on to them.
base::Variant SessionStart(const Automation& session) {
    try {
        return session.Get(L"SessionStarted");
    } catch (const ComError& first) {
        if (first.Code() != DISP_E_UNKNOWNNAME) throw;
        for (const wchar_t* name : {L"ConnectionStarted", L"НачалоСоединения"}) {
            try {
                return session.Get(name);
            } catch (const ComError& e) {
                if (e.Code() != DISP_E_UNKNOWNNAME) throw;
            }
        }
        throw;
    }
}

} // namespace

void FillUsersGrid(const base::Variant& collection, const base::Variant& connectionValue, ConnectionReport& report) {
    const Automation list = AsObject(collection);
    const Automation connection = AsObject(connectionValue);
    const int count = VariantInt(*list.Call(L"Count", Omitted{}).get());
    // A file infobase has a handful of sessions; a count beyond any would grow the grid for hours.
    if (count > kMaxSessions)
        throw ComError(DISP_E_OVERFLOW, L"Недопустимое число сеансов: " + std::to_wstring(count));
    const int last = count - 1;
    for (int i = 0; i <= last; ++i) {
        report.SessionListed(i);
        const Automation session = AsObject(list.Call(L"Get", i));
        report.SessionRead(i, SessionField::User, VariantText(*AsObject(session.Get(L"User")).Get(L"Name").get()));
        const base::Variant application = session.Get(L"ApplicationName");
        report.SessionRead(i, SessionField::Application,
                           VariantText(*connection.Call(L"ApplicationPresentation", application).get()));
        report.SessionRead(i, SessionField::Started, DateTimeText(VariantDateTime(*SessionStart(session).get())));
    }
}

ops::Outcome ShowSessions(const base::Variant& connection, ConnectionReport& report) {
    return ops::Attempt([&] {
        FillUsersGrid(AsObject(connection).Call(L"GetInfoBaseConnections", Omitted{}), connection, report);
        return ops::Outcome{};
    });
}
