// The list of the infobase's active sessions.
#include "Connection.h"
#include "automation/Automation.h"
#include "automation/Convert.h"
#include "client/DateTimeText.h"

namespace {

constexpr int kMaxSessions = 10000;

// SessionStarted as asked first; connection objects of this platform family call it
// ConnectionStarted (НачалоСоединения), and only an unknown name sends the call on to them.
ui::Variant SessionStart(const Automation& session) {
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

void FillUsersGrid(const ui::Variant& collection, const ui::Variant& connectionValue, ConnectionView& view) {
    const Automation list = AsObject(collection);
    const Automation connection = AsObject(connectionValue);
    const int count = VariantInt(*list.Call(L"Count", Omitted{}).get());
    // A file infobase has a handful of sessions; a count beyond any would grow the grid for hours.
    if (count > kMaxSessions)
        throw ComError(DISP_E_OVERFLOW, L"Недопустимое число сеансов: " + std::to_wstring(count));
    const int last = count - 1;
    for (int i = 0; i <= last; ++i) {
        view.SetRowCount(i + 2);
        const Automation session = AsObject(list.Call(L"Get", i));
        view.SetCell(0, i + 1, VariantText(*AsObject(session.Get(L"User")).Get(L"Name").get()));
        const ui::Variant application = session.Get(L"ApplicationName");
        view.SetCell(1, i + 1, VariantText(*connection.Call(L"ApplicationPresentation", application).get()));
        view.SetCell(2, i + 1, DateTimeText(VariantDateTime(*SessionStart(session).get())));
    }
}

void ShowSessions(const ui::Variant& connection, ConnectionView& view) {
    FillUsersGrid(AsObject(connection).Call(L"GetInfoBaseConnections", Omitted{}), connection, view);
}
