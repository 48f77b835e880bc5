// Sessions: FillUsersGrid over 1,000 sessions of the stand-in connector, against the floor of the
// same six calls per session made as raw IDispatch::Invoke with the member ids looked up once,
// their texts put into a bare report list view (Floors.h). Both end with the list painted.
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "Floors.h"
#include "Measure.h"
#include "ScratchBase.h"
#include "Tool.h"
#include "automation/Automation.h"
#include "app/WindowReport.h"
#include "automation/ConnectionString.h"
#include "ops/Connection.h"

namespace {

// GetIDsOfNames takes a non-const array of names, hence the cast. wmain looks each member up once
// and reuses its id for every session, so the lookups stay outside the timed part.
DISPID IdOf(IDispatch* object, const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
        throw std::runtime_error("no member");
    return id;
}

// One call with at most one argument; the result replaces whatever value held.
void Invoke(IDispatch* object, DISPID id, VARIANT* arg, base::Variant& value) {
    // A null arg gives an argument count of 0, as a plain property read needs. Both dispatch flags
    // are set so that one function serves methods and properties alike.
    DISPPARAMS params{arg, nullptr, arg ? 1u : 0u, 0};
    if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                              value.put(), nullptr, nullptr)))
        throw std::runtime_error("call failed");
}

std::wstring TextOf(base::Variant& value) {
    if (value.type() != VT_BSTR) ::VariantChangeType(value.get(), value.get(), 0, VT_BSTR);
    // A null BSTR is a valid empty string; SysStringLen takes the stored length, so the copy does
    // not stop at an embedded null.
    return value.get()->bstrVal ? std::wstring(value.get()->bstrVal, ::SysStringLen(value.get()->bstrVal)) : L"";
}

struct Ids {
    DISPID count, get, user, name, applicationName, sessionStarted, presentation;
};

void RawFill(IDispatch* list, IDispatch* connection, const Ids& ids, bench::RawListView& view) {
    // element and user own the objects whose bare pdispVal pointers are used below, so they must
    // not be overwritten while those pointers are in use. value is the scratch variant that each
    // text or number replaces.
    base::Variant value, element, user, application;
    VARIANT omitted;
    // VT_ERROR with DISP_E_PARAMNOTFOUND is the Automation convention for an optional argument
    // left out.
    omitted.vt = VT_ERROR;
    omitted.scode = DISP_E_PARAMNOTFOUND;
    Invoke(list, ids.count, &omitted, value);
    const LONG count = value.get()->lVal;
    view.BeginFill(count);
    for (LONG i = 0; i < count; ++i) {
        VARIANT index;
        index.vt = VT_I4;
        index.lVal = i;
        Invoke(list, ids.get, &index, element);
        // Borrowed without AddRef: it lives until the next Get replaces element.
        IDispatch* session = element.get()->pdispVal;
        Invoke(session, ids.user, nullptr, user);
        Invoke(user.get()->pdispVal, ids.name, nullptr, value);
        const std::wstring name = TextOf(value);
        Invoke(session, ids.applicationName, nullptr, application);
        // The application code goes in as the argument while value takes the result, so the two
        // need separate variants.
        Invoke(connection, ids.presentation, application.get(), value);
        const std::wstring presentation = TextOf(value);
        Invoke(session, ids.sessionStarted, nullptr, value);
        SYSTEMTIME t{};
        ::VariantTimeToSystemTime(value.get()->date, &t);
        wchar_t started[32];
        // Day and month are padded but the hour is not: 5 March 2024 at 9:07:02 becomes
        // "05.03.2024 9:07:02".
        swprintf(started, 32, L"%02u.%02u.%04u %u:%02u:%02u", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond);
        view.AddRow(i, name, presentation, started);
    }
    view.EndFill();
}

} // namespace

int wmain() {
    using namespace bench;
    // Declared first and so destroyed last: its COM apartment must outlive the connection and the
    // lists held below.
    InProcessTool tool;
    ScratchBase base;
    const int sessions = EnvInt(L"BENCH_SESSIONS", 1000);
    base.WriteSessions(sessions - 1); // the connection's own session is the last one
    BDFolder = base.Folder();
    UsrName = kUser;
    UsrPwd = kPassword;
    WindowReport window;
    Connection = ConnectBD(ConnectionString(BDFolder, UsrName, UsrPwd), window);
    if (!IsConnection(Connection)) {
        Note("sessions: no connection; is the stand-in connector registered?");
        return 1;
    }
    const Automation connection = AsObject(Connection);
    HWND grid = tool.Grid().Handle();
    // Each call asks for a new list. Both fills get theirs before their clock starts, so fetching
    // it counts for neither.
    const auto sessionList = [&] { return connection.Call(L"GetInfoBaseConnections", Omitted{}); };

    Ids ids{};
    {
        // Element 0 exists even with BENCH_SESSIONS=1, when no sessions are written, because the
        // connection's own session is in the list.
        const base::Variant list = sessionList();
        const Automation element = AsObject(AsObject(list).Call(L"Get", 0));
        ids = Ids{IdOf(AsObject(list).get(), L"Count"), IdOf(AsObject(list).get(), L"Get"), IdOf(element.get(), L"User"),
                  IdOf(AsObject(element.Get(L"User")).get(), L"Name"), IdOf(element.get(), L"ApplicationName"),
                  IdOf(element.get(), L"SessionStarted"), IdOf(connection.get(), L"ApplicationPresentation")};
    }

    std::vector<double> ours, floor;
    for (int run = 0; run <= Runs(); ++run) { // run 0 warms both up
        {
            const base::Variant list = sessionList();
            const double start = Now();
            FillUsersGrid(list, Connection, window);
            ::UpdateWindow(grid);
            if (run) ours.push_back(Now() - start);
            // One row more than the sessions is expected, 1,001 for 1,000. A mismatch is only
            // noted; the run still counts.
            if (tool.Grid().RowCount() != sessions + 1) Note("sessions: the grid has a wrong row count");
        }
        {
            const base::Variant list = sessionList();
            RawListView view;
            const double start = Now();
            RawFill(AsObject(list).get(), connection.get(), ids, view);
            if (run) floor.push_back(Now() - start);
        }
        Settle(200);
    }
    PrintFigure("sessions." + std::to_string(sessions), Median(ours) * 1000, Median(floor) * 1000, "ms", 1.5, "<=1.5x");
    return 0;
}
