#pragma once
// Locking the infobase against the users' sessions, and lifting the lock.
#include "ClientRun.h"

// Done when the marker file says it took: present after the lock, gone after the unlock;
// NotDone when the client ran and the marker says otherwise.
Outcome LockBase(const ClientSetup& client, const Login& login, ClientReport& report);
Outcome UnlockBase(const ClientSetup& client, const Login& login, ClientReport& report);
