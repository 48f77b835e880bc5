// The lamp button (connect, or disconnect when connected) and the refresh of the sessions list.
#include "Unit1.h"
#include "WindowReport.h"
#include "automation/ConnectionString.h"
#include "ops/Connection.h"

void TForm1::RzBitBtn3Click() {
    WindowReport view;
    if (IsConnected) {
        DisconnectBD(Connection, view);
        return;
    }
    Connection = ConnectBD(ConnectionString(BDFolder, UsrName, UsrPwd), view);
    if (IsConnected) ShowSessions(Connection, view);
}

void TForm1::RzBitBtn4Click() {
    if (!IsConnected) return;
    WindowReport view;
    ShowSessions(Connection, view);
}
