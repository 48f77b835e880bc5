#pragma once
// The live connection through the COM connector, and the list of the infobase's sessions.
#include <string>

#include "Report.h"
#include "ui/Com.h"

// Connects with the given string; returns the connection object, or Null after a failure,
// which it reports in the journal itself.
ui::Variant ConnectBD(const std::wstring& connectionString, ConnectionView& view);
// Drops the connection (connection becomes Null; no member of the connector is called) and
// resets the information area and the grid.
void DisconnectBD(ui::Variant& connection, ConnectionView& view);
// Fills the sessions grid from the collection GetInfoBaseConnections returned.
void FillUsersGrid(const ui::Variant& collection, const ui::Variant& connection, ConnectionView& view);
// GetInfoBaseConnections on the connection, and the grid filled from what it returns.
void ShowSessions(const ui::Variant& connection, ConnectionView& view);

// Null, the value a connection holds after a failed attempt or a disconnect.
void SetNull(ui::Variant& value);
