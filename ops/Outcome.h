#pragma once
// How an operation ended: the one way a failure comes back. Whatever failed has been told to the
// report already (journal line, alert) by the time the outcome is handed back; what follows is
// the caller's: the window's error box, the unattended run's exit code.
#include <windows.h>

#include <string>

#include "base/Error.h"

namespace ops {

enum class Failure {
    None,
    NotDone,          // the client ran, and the base's files say it did not happen
    ClientFailed,     // the client ran and ended with a failure code of its own; it is in the journal
    Stopped,          // the operation could not go on; the reason is in the journal
    ClientNotStarted, // the client could not be started
    ClientTimedOut,   // a client run past its time-out was ended
    Error,            // an input/output or system error, not in the journal yet
};

struct Outcome {
    Failure failure = Failure::None;
    std::wstring reason; // the error box's text; empty for None and NotDone
    DWORD code = 0;      // the system's code behind it, when there is one

    bool Done() const noexcept { return failure == Failure::None; }
};

// Raised inside an operation only; Attempt turns it into the operation's outcome.
class OperationFailure : public base::Exception {
public:
    OperationFailure(Failure failure, std::wstring reason, DWORD code = 0)
        : Exception(std::move(reason)), failure_(failure), code_(code) {}
    Outcome AsOutcome() const { return {failure_, Message(), code_}; }

private:
    Failure failure_;
    DWORD code_;
};

// Runs an operation's body (which returns its Outcome) and catches what it raised, once.
template <class Body>
Outcome Attempt(Body&& body) {
    try {
        return body();
    } catch (const OperationFailure& f) {
        return f.AsOutcome();
    } catch (const base::InOutError& e) {
        return {Failure::Error, e.Message(), e.Code()};
    } catch (const base::SystemError& e) {
        return {Failure::Error, e.Message(), e.Code()};
    } catch (const base::Exception& e) {
        return {Failure::Error, e.Message()};
    }
}

} // namespace ops
