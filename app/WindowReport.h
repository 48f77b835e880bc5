#pragma once
// The main window as the operations report to it: the journal, the alerts of each step, the window
// stepping aside while the client runs after its pause, the lock buttons, the connection's labels,
// lamp and grid.
#include "ops/Outcome.h"
#include "ops/Report.h"

class WindowReport final : public ClientReport, public ConnectionReport {
public:
    using ClientReport::Journal;

    void StepStarts(ops::Step step) override;
    // The window steps aside, and waits its pause before each run.
    void ClientRunStarts(ops::Step step) override;
    void ClientRunEnds() override;
    // The buttons belong to the base chosen now: a base chosen inside the operation's pause keeps its own.
    void LockSeen(const std::wstring& folder, bool present) override;
    void StepEnds(ops::Step step, bool done) override;

    void Pause(DWORD ms) override;

    void Connecting() override;
    void Connected(const std::wstring& configuration, const std::wstring& version) override;
    void NotConnected() override;
    void Disconnected() override;
    void SessionListed(int index) override;
    void SessionRead(int index, SessionField field, const std::wstring& text) override;

    // What the handler does with an operation's outcome: a failure with a reason goes to the
    // error box (raised, for the window's thunk to show); a NotDone has been told in full already.
    static void Conclude(const ops::Outcome& outcome);

private:
    void Line(const std::wstring& text) override;
    void Lines(const std::vector<std::wstring>& texts) override;
};
