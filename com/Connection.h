#pragma once
// The live connection through the COM connector.
#include <string>

#include "ui/Com.h"

// Connects with the given string; returns the connection object, or Null after a failure,
// which it reports in the journal itself.
ui::Variant ConnectBD(const std::wstring& connectionString);
// Drops the connection and resets the information area and the grid.
void DisconnectBD();
// Fills the sessions grid from the collection GetInfoBaseConnections returned.
void FillUsersGrid(const ui::Variant& collection);

// Null, the value Connection holds after a failed attempt or a disconnect.
void SetNull(ui::Variant& value);
