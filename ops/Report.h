#pragma once
// How an operation tells whoever runs it what is happening to the base: the main window, or the
// unattended run. It speaks of the base (a step starts and ends, a client run, the lock's marker,
// the configuration read, the sessions); each front end turns that into what it shows.
#include <windows.h>

#include <string>
#include <vector>

// Where an operation's journal messages go. A journal line is the time stamp of now, a blank and
// the message: the blank is added here, for every front end, and nowhere else.
class JournalSink {
public:
    void Journal(const std::wstring& message) { Line(L" " + message); }
    // Many lines at once, the client's log.
    void JournalLines(const std::vector<std::wstring>& messages) {
        std::vector<std::wstring> lines;
        lines.reserve(messages.size());
        for (const auto& m : messages) lines.push_back(L" " + m);
        Lines(lines);
    }

protected:
    ~JournalSink() = default;
    // One line after its time stamp, as it is written.
    virtual void Line(const std::wstring& text) = 0;
    virtual void Lines(const std::vector<std::wstring>& texts) {
        for (const auto& t : texts) Line(t);
    }
};

namespace ops {

// The steps of the operations through the 1C client.
enum class Step { Lock, Unlock, Dump, Launch, Trial };

} // namespace ops

// The operations through the 1C client: lock, unlock, dump, launch, the trial restore.
class ClientReport : public JournalSink {
public:
    virtual void StepStarts(ops::Step step) = 0;
    // The client is about to run for this step, and it is done, however it ended.
    virtual void ClientRunStarts(ops::Step step) = 0;
    virtual void ClientRunEnds() = 0;
    // A step changed the lock of the base in this folder: its marker file is there now (true) or gone.
    virtual void LockSeen(const std::wstring& folder, bool present) = 0;
    // The step is over: it did what it was for (done), or not, its reason in the journal.
    virtual void StepEnds(ops::Step step, bool done) = 0;

protected:
    ~ClientReport() = default;
};

// A front end nobody watches: there is no window to step aside or buttons to follow the lock, so
// the steps' events show nothing; the journal lines the operations write tell it all.
class UnwatchedClientReport : public ClientReport {
public:
    void StepStarts(ops::Step) final {}
    void ClientRunStarts(ops::Step) final {}
    void ClientRunEnds() final {}
    void LockSeen(const std::wstring&, bool) final {}
    void StepEnds(ops::Step, bool) final {}

protected:
    ~UnwatchedClientReport() = default;
};

// What is read of one active session.
enum class SessionField { User, Application, Started };

// The live connection through the COM connector.
class ConnectionReport : public JournalSink {
public:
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
