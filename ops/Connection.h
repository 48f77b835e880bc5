#pragma once
// The live connection through the COM connector, and the list of the infobase's sessions.
#include <string>

#include "Outcome.h"
#include "Report.h"
#include "base/Com.h"

// Connects with the given string; returns the connection object, or Null after a failure, which
// it reports in the journal itself.
base::Variant ConnectBD(const std::wstring& connectionString, ConnectionReport& report);
// Whether a value ConnectBD returned holds a connection.
bool IsConnection(const base::Variant& value);
// Drops the connection (connection becomes Null; no member of the connector is called).
void DisconnectBD(base::Variant& connection, ConnectionReport& report);
// Reports the sessions of the collection GetInfoBaseConnections returned; raises the connector's
// error for a value that cannot be read.
void FillUsersGrid(const base::Variant& collection, const base::Variant& connection, ConnectionReport& report);
// GetInfoBaseConnections on the connection, and its sessions reported; a failure is the outcome's
// Error, with the connector's text.
ops::Outcome ShowSessions(const base::Variant& connection, ConnectionReport& report);

// Null, the value a connection holds after a failed attempt or a disconnect.
void SetNull(base::Variant& value);
