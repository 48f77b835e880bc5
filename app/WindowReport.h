#pragma once
// The main window as the operations report to it: the journal, the alert, the window stepping
// aside while the client runs, the lock buttons, the connection's labels, lamp and grid.
#include "ops/Outcome.h"
#include "ops/Report.h"

class WindowReport final : public ClientReport, public ConnectionReport {
public:
    void Journal(const std::wstring& message) override;
    void JournalLines(const std::vector<std::wstring>& messages) override;
    void Status(const std::wstring& text) override;
    void ClientRunStarts() override;
    void ClientRunEnds() override;
    void Pause(DWORD ms) override;
    // The buttons belong to the base chosen now: a base chosen inside the operation's pause keeps its own.
    void LockChanged(const std::wstring& folder, bool locked) override;

    void Connecting() override;
    void Connected(const std::wstring& configuration, const std::wstring& version) override;
    void NotConnected() override;
    void Disconnected() override;
    void SessionListed(int index) override;
    void SessionRead(int index, SessionField field, const std::wstring& text) override;

    // What the handler does with an operation's outcome: a failure with a reason goes to the
    // error box (raised, for the window's thunk to show); a NotDone has been told in full already.
    static void Conclude(const Outcome& outcome);
};
