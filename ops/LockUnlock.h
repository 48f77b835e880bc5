#pragma once
// Locking the infobase against the users' sessions, and lifting the lock.
#include "ClientRun.h"

#include "clientrun/RunLogFolder.h"

// Done when the client ended well and the marker file says it took: present after the lock, gone
// after the unlock; NotDone when the marker says otherwise, ClientFailed when the client ended with
// a failure code. With outLogs (the unattended run) the client is asked to write its messages into
// a new log there, and what it wrote in this run goes into the journal: its reason, when it failed.
ops::Outcome LockBase(const ClientSetup& client, const client::Login& login, ClientReport& report,
                 RunLogFolder* outLogs = nullptr);
ops::Outcome UnlockBase(const ClientSetup& client, const client::Login& login, ClientReport& report,
                   RunLogFolder* outLogs = nullptr);
