// The lamp button (connect, or disconnect when connected) and the refresh of the sessions list.
#include "Unit1.h"
#include "WindowReport.h"
#include "automation/ConnectionString.h"
#include "ops/Connection.h"

void TForm1::RzBitBtn3Click() {
    WindowReport report;
    if (IsConnected) {
        DisconnectBD(Connection, report);
        IsConnected = false;
        return;
    }
    Connection = ConnectBD(ConnectionString(BDFolder, UsrName, UsrPwd), report);
    IsConnected = IsConnection(Connection);
    if (IsConnected) WindowReport::Conclude(ShowSessions(Connection, report));
}

void TForm1::RzBitBtn4Click() {
    if (!IsConnected) return;
    WindowReport report;
    WindowReport::Conclude(ShowSessions(Connection, report));
}
