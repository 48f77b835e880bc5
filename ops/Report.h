#pragma once
// How an operation tells whoever runs it what is happening: the main window, or the unattended
// run. It speaks of the operation (a client run, the lock of a base, the configuration read, the
// sessions); each front end turns that into what it shows.
#include <windows.h>

#include <string>
#include <vector>

// The operations through the 1C client: lock, unlock, dump, launch.
class ClientReport {
public:
    // One journal line: the time stamp of now followed directly by the message.
    virtual void Journal(const std::wstring& message) = 0;
    // Many lines at once, the client's log.
    virtual void JournalLines(const std::vector<std::wstring>& messages) {
        for (const auto& m : messages) Journal(m);
    }
    // Where the operation stands, in a few words for whoever watches it.
    virtual void Status(const std::wstring& text) = 0;
    // The operation hands over to the 1C client (the wait before the run is part of it), and the
    // client is done, however it ended.
    virtual void ClientRunStarts() = 0;
    virtual void ClientRunEnds() = 0;
    // The wait before each client run.
    virtual void Pause(DWORD ms) = 0;
    // The lock of the base in this folder was set (true) or lifted, as its marker file shows.
    virtual void LockChanged(const std::wstring& folder, bool locked) = 0;

protected:
    ~ClientReport() = default;
};

// What is read of one active session.
enum class SessionField { User, Application, Started };

// The live connection through the COM connector.
class ConnectionReport {
public:
    virtual void Journal(const std::wstring& message) = 0;
    virtual void Pause(DWORD ms) = 0;
    // An attempt begins: nothing is read of the configuration yet.
    virtual void Connecting() = 0;
    // The connection is up, with the configuration's brief information and version.
    virtual void Connected(const std::wstring& configuration, const std::wstring& version) = 0;
    // The attempt failed, or the connection was dropped: nothing is known of the configuration.
    virtual void NotConnected() = 0;
    virtual void Disconnected() = 0;
    // The session of this place in the infobase's list is there; then what is read of it, one
    // value at a time (a value that cannot be read ends the list there).
    virtual void SessionListed(int index) = 0;
    virtual void SessionRead(int index, SessionField field, const std::wstring& text) = 0;

protected:
    ~ConnectionReport() = default;
};
