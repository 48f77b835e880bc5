#pragma once
// Opening the infobase in the client for the administrator to work in.
#include "ClientRun.h"

// mode: "enterprise" or "config". Returns when the user has closed the client.
ops::Outcome LaunchBase(const ClientSetup& client, const client::Login& login, const std::wstring& mode, ClientReport& report);
