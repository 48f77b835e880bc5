// The list of the infobase's active sessions.
#include "Automation.h"
#include "Connection.h"
#include "Convert.h"
#include "app/DateTimeText.h"
#include "app/Unit1.h"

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

void FillUsersGrid(const ui::Variant& collection) {
    const Automation list = AsObject(collection);
    const Automation connection = AsObject(Connection);
    const int count = VariantInt(*list.Call(L"Count", Omitted{}).get());
    // A file infobase has a handful of sessions; a count beyond any would grow the grid for hours.
    if (count > kMaxSessions)
        throw ComError(DISP_E_OVERFLOW, L"Недопустимое число сеансов: " + std::to_wstring(count));
    const int last = count - 1;
    ui::StringGrid& grid = *Form1->StringGrid1;
    for (int i = 0; i <= last; ++i) {
        grid.SetRowCount(i + 2);
        const Automation session = AsObject(list.Call(L"Get", i));
        grid.SetCell(0, i + 1, VariantText(*AsObject(session.Get(L"User")).Get(L"Name").get()));
        const ui::Variant application = session.Get(L"ApplicationName");
        grid.SetCell(1, i + 1, VariantText(*connection.Call(L"ApplicationPresentation", application).get()));
        grid.SetCell(2, i + 1, DateTimeText(VariantDateTime(*SessionStart(session).get())));
    }
}

void TForm1::RzBitBtn4Click() {
    if (!IsConnected) return;
    FillUsersGrid(AsObject(Connection).Call(L"GetInfoBaseConnections", Omitted{}));
}
