#pragma once
// Locking the infobase against the users' sessions, and lifting the lock.
#include "ClientRun.h"

// Each returns whether the marker file says it took: present after the lock, gone after the unlock.
bool LockBase(const ClientSetup& client, const Login& login, ClientReport& report);
bool UnlockBase(const ClientSetup& client, const Login& login, ClientReport& report);
